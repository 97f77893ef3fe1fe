// Drawing resources of skin objects: resolved pictures (cut-outs and their regions) and fonts.
#include "key_region.h"
#include "rasterimage.h"
#include "skin_definitions.h"
#include "skin_repository.h"

SkinResolvedPicture::SkinResolvedPicture() = default;

SkinResolvedPicture::~SkinResolvedPicture() { reset(); }

// The handle is nulled after deletion so that a second reset, such as the destructor after
// resolve, does not pass the same region on again.
void SkinResolvedPicture::reset()
{
    skinDeleteGdiObject(region);
    region = nullptr;
    cutOut.reset();
    width = height = 0;
}

void SkinResolvedPicture::resolve(const SkinRepository *owner, const SkinPicture &reference)
{
    // Resetting first makes every early return below leave an empty picture of size 0 with no
    // region, instead of keeping the previous one.
    reset();
    if (owner == nullptr || !reference.isSet()) {
        return;
    }
    RasterImage *image = owner->findImage(reference.image);
    if (image == nullptr) {
        return;
    }
    auto piece = std::make_unique<RasterImage>();
    const SkinRect &s = reference.source;
    // A failed crop returns with the piece still owned locally, so it is freed and cutOut stays
    // empty.
    if (!image->Crop(s.left, s.top, s.right, s.bottom, piece.get())) {
        return;
    }
    width = piece->Width();
    height = piece->Height();
    const ApplicationDefinition *application = owner->application();
    // A region is built only when the application's definition asks for regions, from the
    // key-colour runs of the cut-out and the image's key mask.
    if (application != nullptr && application->regions != 0) {
        region = skinCreateRegion(keyColorRuns(*piece, application->skinKeyColor(), owner->imageKeyMask(reference.image)),
                                  width, height);
    }
    cutOut = std::move(piece);
}

// The qualified call frees the font and then, through the base, every child's resources.
TextStyleObject::~TextStyleObject() { TextStyleObject::releaseResources(); }

void TextStyleObject::createResources()
{
    SkinObject::createResources();
    // An existing font is kept, so calling createResources twice without a release builds no
    // second handle.
    if (fontHandle == nullptr) {
        fontHandle = skinCreateFont(font);
    }
}

void TextStyleObject::releaseResources()
{
    skinDeleteGdiObject(fontHandle);
    // Nulling the handle lets the next createResources build a fresh font.
    fontHandle = nullptr;
    SkinObject::releaseResources();
}
