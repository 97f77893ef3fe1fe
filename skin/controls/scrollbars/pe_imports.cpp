/*
 * Parses a 32-bit PE image laid out as in memory to find its import descriptors and, from them,
 * the import-address-table slot that holds a given function address. The constructor checks the
 * DOS header, the PE signature and the optional header once. It records whether they are valid,
 * the stated image size and the import directory's address. imports() then walks the descriptor
 * list, and findImportSlot scans each matching module's table, using lookThroughForwarder to see
 * through stubs. Every read goes through read32 or readString, which refuse any offset that would
 * run past size_.
 */
#include "pe_imports.h"

#include <cstring>

namespace {

constexpr uint16_t kDosSignature = 0x5A4D;        // "MZ"
constexpr uint32_t kPeSignature = 0x00004550;     // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint32_t kDosNewHeaderOffset = 0x3C;
constexpr uint32_t kFileHeaderSize = 20;
constexpr uint32_t kOptionalSizeOfImage = 56;
constexpr uint32_t kOptionalRvaCount = 92;
constexpr uint32_t kOptionalDirectories = 96;
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kImportDirectoryIndex = 1;
constexpr uint32_t kImportDescriptorSize = 20;
constexpr uint32_t kDescriptorName = 12;
constexpr uint32_t kDescriptorAddressTable = 16;
constexpr uint32_t kLongestModuleName = 260;
constexpr uint32_t kMostImportSlots = 65536;
constexpr uint8_t kOpPushImmediate = 0x68;

// Folds only A to Z; any other byte, including those above 0x7F, is compared unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(const std::string &a, const char *b)
{
    // Lengths are compared first, so a prefix never matches: "user32" does not match "user32.dll".
    size_t n = std::strlen(b);
    if (a.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A null base forces size_ to 0, so every later read fails and the image stays invalid.
PeImage::PeImage(const uint8_t *base, size_t size) : base_(base), size_(base ? size : 0)
{
    uint32_t word = 0;
    // Each stage returns early on the first failed read or wrong signature, which leaves
    // headersValid_ false and imports() empty.
    if (!read32(0, word) || static_cast<uint16_t>(word) != kDosSignature) {
        return;
    }
    uint32_t pe = 0, signature = 0, magic = 0;
    // The dword at 0x3C gives the PE header's offset from the image start.
    if (!read32(kDosNewHeaderOffset, pe) || !read32(pe, signature) || signature != kPeSignature) {
        return;
    }
    // The optional header follows the 4-byte signature and the 20-byte file header; the optional <
    // pe test catches a sum that wrapped past 2^32.
    uint32_t optional = pe + 4 + kFileHeaderSize;
    if (optional < pe || !read32(optional, magic) || static_cast<uint16_t>(magic) != kPe32Magic) {
        return;
    }
    uint32_t count = 0;
    if (!read32(optional + kOptionalSizeOfImage, sizeOfImage_) || !read32(optional + kOptionalRvaCount, count)) {
        return;
    }
    headersValid_ = true;
    // An image whose directory count stops before the import entry is still valid, with no
    // imports.
    if (count <= kImportDirectoryIndex) {
        return;
    }
    uint32_t entry = optional + kOptionalDirectories + kImportDirectoryIndex * kDirectoryEntrySize;
    // An unreadable directory entry counts as no imports rather than as an invalid image.
    if (!read32(entry, importDirectory_) || !read32(entry + 4, importSize_)) {
        importDirectory_ = importSize_ = 0;
    }
}

bool PeImage::read32(uint32_t rva, uint32_t &out) const
{
    // Checking size_ >= 4 before subtracting keeps both sides from overflowing; with size_ 100,
    // rva 0 to 96 are accepted.
    if (size_ < 4 || rva > size_ - 4) {
        return false;
    }
    std::memcpy(&out, base_ + rva, 4);  // images are little-endian, as the machines that load them
    return true;
}

bool PeImage::readString(uint32_t rva, std::string &out) const
{
    out.clear();
    for (uint32_t i = 0; i < kLongestModuleName; ++i) {
        // The first test rejects a start outside the image; the second stops before byte size_
        // would be read.
        if (rva >= size_ || i > size_ - 1 - rva) {
            return false;
        }
        char c = static_cast<char>(base_[rva + i]);
        if (c == '\0') {
            return true;
        }
        out.push_back(c);
    }
    // A name with no terminator within kLongestModuleName bytes is rejected rather than cut short.
    return false;
}

std::vector<PeImage::Import> PeImage::imports() const
{
    std::vector<Import> out;
    if (!headersValid_ || importDirectory_ == 0) {
        return out;
    }
    // Descriptors are read 20 bytes apart until the one whose name and table are both zero.
    for (uint32_t at = importDirectory_;; at += kImportDescriptorSize) {
        if (at < importDirectory_) {
            break;  // wrapped around
        }
        uint32_t name = 0, table = 0;
        if (!read32(at + kDescriptorName, name) || !read32(at + kDescriptorAddressTable, table)) {
            break;  // the list runs past the image: what was read stands
        }
        if (name == 0 && table == 0) {
            break;
        }
        Import i;
        // A descriptor whose name cannot be read is skipped, and the walk goes on to the next.
        if (!readString(name, i.module)) {
            continue;
        }
        i.addressTable = table;
        out.push_back(i);
    }
    return out;
}

uint32_t lookThroughForwarder(uint32_t address, uint32_t highestApplicationAddress, const MemoryReader &read)
{
    // Addresses at or below highestApplicationAddress, or calls without a reader, are returned as
    // they are.
    if (address <= highestApplicationAddress || !read) {
        return address;
    }
    uint8_t code[5];
    if (!read(address, code, sizeof code) || code[0] != kOpPushImmediate) {
        return address;
    }
    uint32_t pushed;
    // The four bytes after the opcode are the pushed value, read in the machine's little-endian
    // order.
    std::memcpy(&pushed, code + 1, 4);
    return pushed;
}

uint32_t findImportSlot(const PeImage &image, const char *exporter, uint32_t realAddress,
                        uint32_t highestApplicationAddress, const MemoryReader &read)
{
    for (const PeImage::Import &i : image.imports()) {
        if (!sameName(i.module, exporter)) {
            continue;
        }
        // A module's table ends at its first zero slot, at an unreadable slot, on wrap-around, or
        // after kMostImportSlots entries.
        for (uint32_t n = 0; n < kMostImportSlots; ++n) {
            uint32_t slot = i.addressTable + 4 * n;
            uint32_t value = 0;
            if (slot < i.addressTable || !image.read32(slot, value) || value == 0) {
                break;
            }
            // The direct comparison comes first, so process memory is read only when the slot does
            // not already hold realAddress.
            if (value == realAddress || lookThroughForwarder(value, highestApplicationAddress, read) == realAddress) {
                return slot;
            }
        }
    }
    // 0 means no slot was found.
    return 0;
}
