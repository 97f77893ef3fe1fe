/*
 * SkinObject holds the fields every skin definition shares, a name-keyed map of owned children and
 * a pointer to the owning repository. One visitFields pass serves both directions: write emits the
 * type code and then visits through a SkinRecordWriter, while read visits through a
 * SkinRecordReader and then calls finishRead. Setting the owner, creating resources and releasing
 * them all recurse through the children, and addChild hands each new child the current owner.
 * Properties found by name are copied out through a size-query protocol.
 */
#include "skin_object.h"

#include <cstring>

#include "skin_fields.h"
#include "skin_record_io.h"
#include "system_colors.h"

namespace {
constexpr SkinColor kDefaultThirdColor = 0x000000FF;
constexpr int32_t kDefaultWidth = 60;
constexpr int32_t kDefaultHeight = 30;
}  // namespace

uint32_t SkinProperty::readValue(void *buffer, uint32_t *size) const
{
    const uint32_t needed = static_cast<uint32_t>(data.size());
    // Acts as a size query: with no buffer, a buffer smaller than the value, or an empty value, it
    // only reports the needed size and returns 0. For example, an 8-byte value with *size 4 sets
    // *size to 8.
    if (buffer == nullptr || size == nullptr || *size < needed || data.empty()) {
        if (size != nullptr) {
            *size = needed;
        }
        return 0;
    }
    std::memcpy(buffer, data.data(), needed);
    *size = needed;
    return needed;
}

SkinObject::SkinObject(int32_t type)
    : bgColor(skinPlatformSystemColor(kSysColorBtnFace)),
      textColor(skinPlatformSystemColor(kSysColorWindowText)),
      thirdColor(kDefaultThirdColor),
      rect(makeSkinRect(0, 0, kDefaultWidth, kDefaultHeight)),
      type_(type)
{
    std::memset(secondText, 0, sizeof secondText);
    std::memset(name_, 0, sizeof name_);
}

SkinObject::~SkinObject() = default;

void SkinObject::releaseResources()
{
    for (auto &child : children_) {
        child.second->releaseResources();
    }
}

void SkinObject::createResources()
{
    for (auto &child : children_) {
        child.second->createResources();
    }
}

bool SkinObject::write(MemoryStream &stream)
{
    SkinRecordWriter writer(stream);
    writer.writeTypeCode(type_);
    visitFields(writer);
    return writer.ok();
}

bool SkinObject::read(MemoryStream &stream)
{
    SkinRecordReader reader(stream, owner_);
    // Always reports success; finishRead runs after every field, so a derived class can check what
    // was read.
    visitFields(reader);
    finishRead();
    return true;
}

void SkinObject::visitBase(SkinFieldVisitor &v)
{
    v.objectName(name_, sizeof name_);
    v.color("bgColor", bgColor);
    v.color("textColor", textColor);
    v.color("thirdColor", thirdColor);
    v.text("secondText", secondText, sizeof secondText);
    v.i32("value", value);
    // Rectangle and id joined the base record at level 8; before that they keep the constructor's
    // defaults.
    if (v.has(8)) {
        v.rect("rect", rect);
        v.i32("id", controlId);
    }
    v.children(*this);
}

void SkinObject::visitFields(SkinFieldVisitor &v) { visitBase(v); }

SkinObject *SkinObject::findChild(const char *name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto own = children_.find(name);
    if (own != children_.end()) {
        return own->second.get();
    }
    // Own children are searched before any grandchild, then each child's subtree in map order.
    for (const auto &child : children_) {
        if (SkinObject *found = child.second->findChild(name)) {
            return found;
        }
    }
    return nullptr;
}

SkinObject *SkinObject::findChildByTypeAndId(int32_t type, int32_t id) const
{
    // Unlike findChild, only direct children are checked.
    for (const auto &child : children_) {
        if (child.second->type() == type && child.second->controlId == id) {
            return child.second.get();
        }
    }
    return nullptr;
}

bool SkinObject::getProperty(const char *name, int32_t kind, void *buffer, uint32_t *size) const
{
    const SkinProperty *property = findProperty(name);
    if (property == nullptr || property->kind != kind || size == nullptr) {
        return false;
    }
    const uint32_t given = *size;
    const uint32_t copied = property->readValue(buffer, size);
    // For kSkinPropertyAny, any copied bytes count as success. Otherwise the buffer must match the
    // value's size exactly, so passing 16 for an 8-byte value fails.
    if (kind == kSkinPropertyAny) {
        return copied > 0;
    }
    return property->data.empty() || copied == given;
}

void SkinObject::setName(const char *name) { copySkinText(name_, sizeof name_, name); }

void SkinObject::setOwner(SkinRepository *owner)
{
    owner_ = owner;
    for (auto &child : children_) {
        child.second->setOwner(owner);
    }
}

bool SkinObject::addChild(std::unique_ptr<SkinObject> child)
{
    std::string key = child->name();
    // A duplicate name is refused, and the child is destroyed with its unique_ptr when this
    // returns.
    if (children_.count(key) != 0) {
        return false;
    }
    child->setOwner(owner_);
    children_.emplace(std::move(key), std::move(child));
    return true;
}
