/*
 * Carries skin records between objects and a MemoryStream through two field visitors. An object's
 * visitFields walks its fields in a fixed order and calls one visitor method per field. The reader
 * fills each field from the stream and the writer puts it out in the same layout, so one field
 * list serves both directions. The reader answers has and readingMinors from the file version it
 * copies when it is made. Child lists and embedded records recurse through readObject and
 * readRecord, with depth_ counting the nesting.
 */
#include "skin_record_io.h"

#include <algorithm>
#include <cstring>

#include "skin_definitions.h"
#include "skin_object.h"


// The version is copied once here, so setSkinFileVersion must run before the reader is made; a
// later change does not reach it.
SkinRecordReader::SkinRecordReader(MemoryStream &stream, SkinRepository *owner)
    : stream_(stream), owner_(owner), version_(skinFileVersion())
{
}

// A major of 0 answers false for every minor; otherwise, for example, a file of minor 18 has a
// field added in minor 12, and one of minor 9 does not.
bool SkinRecordReader::has(int minor) const { return version_.major != 0 && version_.minor >= minor; }

bool SkinRecordReader::readingMinors(int first, int last) const
{
    // Unlike has, the major must equal the current one, and both bounds count: readingMinors(3, 5)
    // holds for minors 3, 4 and 5.
    return version_.major == kSkinMajorVersion && version_.minor >= first && version_.minor <= last;
}

bool SkinRecordReader::take(void *destination, uint32_t n)
{
    // A short read is refused whole: the destination stays untouched and the stream jumps to its
    // end, so every later take fails as well and the rest of the record keeps its defaults.
    if (stream_.remaining() < n) {
        stream_.seek(0, kStreamFromEnd);
        return false;
    }
    return stream_.read(destination, n) == n;
}

int32_t SkinRecordReader::readCount(int32_t fallback)
{
    // A failed take leaves value untouched, so the fallback comes back.
    int32_t value = fallback;
    take(&value, sizeof value);
    return value;
}

void SkinRecordReader::text(const char *, char *field, size_t size)
{
    if (size == 0) {
        return;
    }
    // The last byte becomes a terminator whether or not take succeeded, so a 4-byte field read as
    // "abcd" holds "abc".
    take(field, static_cast<uint32_t>(size));
    field[size - 1] = '\0';
}

void SkinRecordReader::rect(const char *, SkinRect &value)
{
    SkinRect read;
    // Reading into a local leaves value as it was on a short read; 40000 is then cut to 32767 and
    // -40000 to -32767.
    if (take(&read, kSkinRectBytes)) {
        for (int32_t *c : {&read.left, &read.top, &read.right, &read.bottom}) {
            *c = std::clamp(*c, -kSkinLargestCoordinate, kSkinLargestCoordinate);
        }
        value = read;
    }
}

void SkinRecordReader::bytes(const char *, std::vector<uint8_t> &data, uint32_t length)
{
    // The length is cut to what is left rather than refused: a length of 100 with 30 bytes left
    // reads 30 and leaves the stream at its end.
    const uint32_t n = length < stream_.remaining() ? length : stream_.remaining();
    data.resize(n);
    if (n > 0) {
        stream_.read(data.data(), n);
    }
}

void SkinRecordReader::sizedText(const char *name, std::string &text)
{
    uint32_t length = 0;
    // Without its four-byte length the string stays as it was; with it, the bytes are bounded by
    // what remains, as in bytes.
    if (!take(&length, sizeof length)) {
        return;
    }
    std::vector<uint8_t> data;
    bytes(name, data, length);
    text.assign(data.begin(), data.end());
}

void SkinRecordReader::readRecord(SkinObject &object)
{
    // depth_ counts the records being read, this one included, and is what children compares with
    // kSkinMaxNesting.
    ++depth_;
    object.visitFields(*this);
    // finishRead runs after every field has been visited, so it sees the whole record, defaults
    // included when the stream ran short.
    object.finishRead();
    --depth_;
}

std::unique_ptr<SkinObject> SkinRecordReader::readObject()
{
    // An unreadable type code answers null; a code with no class also answers null, and its record
    // is not consumed, so the following bytes are read as the next object.
    int32_t type = kSkinNone;
    if (!take(&type, sizeof type)) {
        return nullptr;
    }
    std::unique_ptr<SkinObject> object = createSkinObject(type);
    if (object) {
        // The owner is set before the record is read.
        object->setOwner(owner_);
        readRecord(*object);
    }
    return object;
}

void SkinRecordReader::children(SkinObject &parent)
{
    // Zero, a negative count, or a missing one (fallback 0) reads no children.
    const int32_t count = readCount();
    if (count <= 0) {
        return;
    }
    // At the nesting limit the stream moves to its end, so this object's later fields and
    // everything after it keep their defaults.
    if (depth_ >= kSkinMaxNesting) {
        // Deeper than any skin needs: what follows is not read.
        stream_.seek(0, kStreamFromEnd);
        return;
    }
    // The end of the stream also stops the loop, so a huge count with few bytes ends quickly; a
    // child with no class is dropped but still counts.
    for (int32_t i = 0; i < count && !stream_.atEnd(); ++i) {
        std::unique_ptr<SkinObject> child = readObject();
        if (child) {
            parent.addChild(std::move(child));
        }
    }
}

void SkinRecordReader::embedded(const char *, SkinObject &record)
{
    record.setOwner(owner_);
    readRecord(record);
}

void SkinRecordReader::properties(std::vector<SkinProperty> &list)
{
    const int32_t count = readCount();
    for (int32_t i = 0; i < count && !stream_.atEnd(); ++i) {
        SkinProperty property;
        i32(nullptr, property.kind);
        text(nullptr, property.label, sizeof property.label);
        text(nullptr, property.name, sizeof property.name);
        uint32_t length = 0;
        u32(nullptr, length);
        bytes(nullptr, property.data, length);
        length = 0;
        u32(nullptr, length);
        bytes(nullptr, property.text, length);
        // The last byte of the text is forced to zero so it ends as a C string; an empty text
        // stays empty.
        if (!property.text.empty()) {
            property.text.back() = 0;
        }
        list.push_back(std::move(property));
    }
}

void SkinRecordWriter::put(const void *data, size_t size)
{
    // Any short write clears ok_ for good; a zero size writes nothing and cannot fail.
    if (size > 0 && stream_.write(data, static_cast<uint32_t>(size)) != size) {
        ok_ = false;
    }
}

void SkinRecordWriter::rect(const char *, SkinRect &value) { put(&value, kSkinRectBytes); }

void SkinRecordWriter::bytes(const char *, std::vector<uint8_t> &data, uint32_t)
{
    // The length argument is not used: exactly data.size() bytes go out, with no length of their
    // own.
    put(data.data(), data.size());
}

void SkinRecordWriter::sizedText(const char *, std::string &text)
{
    // Length first, then bytes, the order the reader's sizedText expects.
    writeCount(static_cast<int32_t>(text.size()));
    put(text.data(), text.size());
}

void SkinRecordWriter::children(SkinObject &parent)
{
    writeCount(static_cast<int32_t>(parent.children().size()));
    for (const auto &child : parent.children()) {
        // write runs before ok_ is combined, so one failing child does not stop the later ones.
        ok_ = child.second->write(stream_) && ok_;
    }
}

// An embedded record goes out with no type code, as the reader's embedded reads it into an object
// the caller made.
void SkinRecordWriter::embedded(const char *, SkinObject &record) { record.visitFields(*this); }

void SkinRecordWriter::properties(std::vector<SkinProperty> &list)
{
    writeCount(static_cast<int32_t>(list.size()));
    for (SkinProperty &property : list) {
        i32(nullptr, property.kind);
        put(property.label, sizeof property.label);
        put(property.name, sizeof property.name);
        // Each length goes out as a 32-bit count, which the reader takes back through u32.
        writeCount(static_cast<int32_t>(property.data.size()));
        put(property.data.data(), property.data.size());
        writeCount(static_cast<int32_t>(property.text.size()));
        put(property.text.data(), property.text.size());
    }
}
