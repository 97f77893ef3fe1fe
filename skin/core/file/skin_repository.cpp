/*
 * Holds one loaded skin: it expands a file's bytes, checks the header, reads objects, images and
 * sounds into three name-keyed maps, and can write them back. A load clears, expands, checks the
 * header, then sets the process-wide file version so the reader reads each record in that file's
 * form. It reads the objects (counted in the header) and the image and sound tables (counted in
 * the stream), builds each object's resources and restores the current version. Loads, clear and
 * lookups take the recursive lock_. sysColorTable_ points into objects_ and is kept in step by
 * keepObject and clear.
 */
#include "skin_repository.h"

#include <cstring>

#include "rasterimage.h"
#include "skin_record_io.h"
#include "skin_version.h"

SkinRepository::SkinRepository() = default;

SkinRepository::~SkinRepository() { clear(); }

// Stores the code and answers false, so callers return fail(code) in one step.
bool SkinRepository::fail(int32_t error)
{
    error_ = error;
    return false;
}

void SkinRepository::clear()
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Objects may hold resolved pictures of the images: they go first.
    sysColorTable_ = nullptr;
    objects_.clear();
    images_.clear();
    sounds_.clear();
    std::memset(header_, 0, sizeof header_);
    major_ = kSkinMajorVersion;
    minor_ = kSkinMinorVersion;
    // The process-wide version is reset too, and every reader made afterwards copies it.
    setSkinFileVersion(kSkinMajorVersion, kSkinMinorVersion);
}

bool SkinRepository::loadFromFile(const char *path)
{
    MemoryStream file;
    // An unreadable file still empties the repository, as a failed stream load does through its
    // own clear.
    if (!file.loadFile(path)) {
        clear();
        return fail(kSkinFileUnreadable);
    }
    return loadFromStream(file);
}

bool SkinRepository::checkHeader()
{
    // With a current version of 1.18, a 1.12 file with the right signature passes, while 1.19 and
    // 2.0 fail.
    return std::memcmp(header_, kSkinSignature, kSkinSignatureBytes) == 0 &&
           header_[kSkinHeaderMajorOffset] == kSkinMajorVersion && header_[kSkinHeaderMinorOffset] <= kSkinMinorVersion;
}

bool SkinRepository::loadFromStream(MemoryStream &stream)
{
    // Everything from an earlier load goes first, so a failed load leaves an empty repository
    // rather than the old skin.
    clear();
    std::lock_guard<std::recursive_mutex> hold(lock_);
    error_ = kSkinLoadOk;
    MemoryStream body(kSkinStreamGrowth);
    if (!stream.expandInto(body)) {
        return fail(kSkinExpansionFailed);
    }
    body.rewind();
    // A short header is zeroed so header() never shows part of one.
    if (body.read(header_, kSkinHeaderBytes) != kSkinHeaderBytes) {
        std::memset(header_, 0, sizeof header_);
        return fail(kSkinShortHeader);
    }
    if (!checkHeader()) {
        return fail(kSkinBadSignature);
    }
    major_ = header_[kSkinHeaderMajorOffset];
    minor_ = header_[kSkinHeaderMinorOffset];
    // This must come before the reader is made, since the reader copies the version in its
    // constructor.
    setSkinFileVersion(major_, minor_);

    SkinRecordReader reader(body, this);
    readObjects(reader);
    readTable(reader, images_);
    readTable(reader, sounds_);
    // Resources are built only after all three tables are read, so every image and sound is in
    // place by then.
    for (auto &entry : objects_) {
        entry.second->createResources();
    }
    // Later reads and writes use the current record forms again; the file's own version stays in
    // major_ and minor_.
    setSkinFileVersion(kSkinMajorVersion, kSkinMinorVersion);
    return true;
}

void SkinRepository::keepObject(std::unique_ptr<SkinObject> object)
{
    // A duplicate name replaces the earlier object; if that was the system colour table, the
    // pointer is cleared before the old object is freed.
    std::unique_ptr<SkinObject> &slot = objects_[object->name()];
    if (slot && slot.get() == sysColorTable_) {
        sysColorTable_ = nullptr;  // the table it points at is about to go
    }
    // When several system colour tables are read, the last one kept is the one used.
    if (object->type() == kSkinSysColorTable) {
        sysColorTable_ = static_cast<SysColorTableDefinition *>(object.get());
    }
    slot = std::move(object);
}

void SkinRepository::readObjects(SkinRecordReader &reader)
{
    int32_t count = 0;
    // The object count sits in the header, not the stream; memcpy reads it without alignment
    // demands, and a negative count reads nothing.
    std::memcpy(&count, header_ + kSkinHeaderCountOffset, sizeof count);
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<SkinObject> object = reader.readObject();
        // An object with no class is skipped but still counted; only the end of the stream ends
        // the loop early.
        if (object) {
            keepObject(std::move(object));
        } else if (reader.atEnd()) {
            break;
        }
    }
}

template <typename T>
void SkinRepository::readTable(SkinRecordReader &reader, Table<T> &table)
{
    const int32_t count = reader.readCount();
    for (int32_t i = 0; i < count && !reader.atEnd(); ++i) {
        // Each entry starts with a type code, which is discarded because T decides the class.
        reader.readCount();  // the type code, read and ignored
        auto entry = std::make_unique<T>();
        entry->setOwner(this);
        reader.readInto(*entry);
        std::string key = entry->name();
        // Entries are keyed by the name read; a later entry of the same name replaces the earlier
        // one.
        table[key] = std::move(entry);
    }
}

SkinObject *SkinRepository::findObject(const char *name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const auto top = objects_.find(name);
    if (top != objects_.end()) {
        return top->second.get();
    }
    for (const auto &entry : objects_) {
        if (SkinObject *child = entry.second->findChild(name)) {
            return child;
        }
    }
    const auto image = images_.find(name);
    if (image != images_.end()) {
        return image->second.get();
    }
    const auto sound = sounds_.find(name);
    return sound != sounds_.end() ? sound->second.get() : nullptr;
}

SkinObject *SkinRepository::findObjectByType(int32_t code) const
{
    // A control-bar request is served by the toolbar object.
    if (code == kSkinControlBar) {
        code = kSkinToolBar;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The object stored under the type's own name counts only if its type matches; codes outside 1
    // to kSkinTypeNameCount-1 go straight to the scan.
    if (code >= 1 && code < kSkinTypeNameCount) {
        const auto named = objects_.find(skinTypeName(code));
        if (named != objects_.end() && named->second->type() == code) {
            return named->second.get();
        }
    }
    // The scan runs in name order, so with several objects of one type the first by name is
    // returned.
    for (const auto &entry : objects_) {
        if (entry.second->type() == code) {
            return entry.second.get();
        }
    }
    return nullptr;
}

RasterImage *SkinRepository::findImage(const char *name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Only images_ is searched; an object or sound of that name does not count.
    const auto image = images_.find(name);
    return image != images_.end() ? image->second->picture() : nullptr;
}

SkinColor SkinRepository::imageKeyMask(const char *name) const
{
    if (name == nullptr) {
        return 0x00FFFFFFu;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    const auto image = images_.find(name);
    return image != images_.end() ? image->second->keyMask() : 0x00FFFFFFu;
}

const ApplicationDefinition *SkinRepository::application() const
{
    // The cast relies on findObjectByType returning only an object whose type() is
    // kSkinApplication.
    return static_cast<const ApplicationDefinition *>(findObjectByType(kSkinApplication));
}

bool SkinRepository::writeBody(MemoryStream &out) const
{
    std::lock_guard<std::recursive_mutex> hold(lock_);
    uint8_t header[kSkinHeaderBytes];
    // A copy of the stored header is written, with the count slot set to the objects kept now;
    // names dropped as duplicates at load make it smaller than the file's count.
    std::memcpy(header, header_, sizeof header);
    const int32_t count = static_cast<int32_t>(objects_.size());
    std::memcpy(header + kSkinHeaderCountOffset, &count, sizeof count);
    SkinRecordWriter writer(out);
    out.write(header, sizeof header);
    // The header write is judged by the stream's size, since out.write's result is not used.
    bool ok = out.size() >= kSkinHeaderBytes;
    for (const auto &entry : objects_) {
        // write runs before ok is combined, so one failing record does not stop the later ones.
        ok = entry.second->write(out) && ok;
    }
    // The table counts go through writer, so a short write of them shows in writer.ok().
    writer.writeCount(static_cast<int32_t>(images_.size()));
    for (const auto &entry : images_) {
        ok = entry.second->write(out) && ok;
    }
    writer.writeCount(static_cast<int32_t>(sounds_.size()));
    for (const auto &entry : sounds_) {
        ok = entry.second->write(out) && ok;
    }
    return ok && writer.ok();
}
