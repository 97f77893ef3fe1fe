/*
 * Gives a popup window a region cut from its skin frame, built by skinFrameRegion, when the skin's
 * application definition has nonzero regions. follow remembers the size and definition it last
 * used and does nothing until either changes. forget clears the remembered size so the next follow
 * builds the region again.
 */
#include "frame_shape.h"

#include "frame_part_objects.h"
#include "skin_definitions.h"
#include "skin_repository.h"

namespace {

bool keepsShapes(const BorderedDefinition *definition)
{
    const SkinRepository *skin = definition ? definition->owner() : nullptr;
    const ApplicationDefinition *application = skin ? skin->application() : nullptr;
    return application != nullptr && application->regions != 0;
}

}  // namespace

void FrameShape::follow(HWND window, const BorderedDefinition *definition)
{
    RECT r;
    if (window == nullptr || !GetWindowRect(window, &r)) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width == width_ && height == height_ && definition == definition_) return;
    width_ = width;
    height_ = height;
    definition_ = definition;
    if (keepsShapes(definition) && width > 0 && height > 0) {
        // The system owns the region it is given.
        SetWindowRgn(window, skinFrameRegion(*definition, width, height), FALSE);
        shaped_ = true;
    } else if (shaped_) {
        SetWindowRgn(window, nullptr, FALSE);
        shaped_ = false;
    }
}
