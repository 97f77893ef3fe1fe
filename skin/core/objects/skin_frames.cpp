// Bordered definitions (frames, popup menus, tooltips), areas, caption parts and the menu bar.
#include <cstring>

#include "skin_definitions.h"
#include "skin_fields.h"
#include "system_colors.h"

namespace {
constexpr SkinColor kDefaultActiveFill = 0x00FF0000;
constexpr SkinColor kDefaultInactiveFill = 0x00727200;
constexpr SkinColor kDefaultBackgroundFill = 0x00FFFFFF;
constexpr int32_t kDefaultFontHeight = -12;
constexpr int32_t kNormalWeight = 400;

// Nine active then nine inactive names, each set running row by row from top-left to bottom-right.
// visitFields labels pictures[i] with the i-th name, so this order fixes which stored picture
// lands in which slot.
const char *const kPictureNames[kFramePictureCount] = {
    "activeTopLeft",    "activeTop",      "activeTopRight",      "activeLeft",       "activeCentre",
    "activeRight",      "activeBottomLeft", "activeBottom",      "activeBottomRight", "inactiveTopLeft",
    "inactiveTop",      "inactiveTopRight", "inactiveLeft",      "inactiveCentre",   "inactiveRight",
    "inactiveBottomLeft", "inactiveBottom", "inactiveBottomRight",
};
// The i-th name labels pieces[i] in visitFields, so reordering this list would pair names with the
// wrong rectangles.
const char *const kPieceNames[kPieceCount] = {"pieceTopLeft",    "pieceTop",    "pieceTopRight",
                                              "pieceLeft",       "pieceCentre", "pieceRight",
                                              "pieceBottomLeft", "pieceBottom", "pieceBottomRight"};
// Four buttons with three states each. They are visited into buttons[i] only when the menu bar's
// visitor has level 2.
const char *const kMenuButtonNames[kMenuButtonCount] = {
    "minimizeNormal", "minimizeHot", "minimizePressed", "restoreNormal", "restoreHot", "restorePressed",
    "closeNormal",    "closeHot",    "closePressed",    "systemNormal",  "systemHot",  "systemPressed",
};

// The nine pieces of a picture of the given size whose frame is `left`, `top`, `right` and
// `bottom` wide, with the top-left and top-right corners `cornerWidth` wide.
void layPieces(SkinRect (&pieces)[kPieceCount], int32_t width, int32_t height, int32_t topLeftWidth,
               int32_t topRightLeft, int32_t border, int32_t top, int32_t bottom)
{
    // Builds a three-by-three grid of left, top, right, bottom rectangles. The top row is `top`
    // high and is split at topLeftWidth and topRightLeft, while the lower rows use `border` for
    // both side columns, so the bottom corners need not match the top ones. With the constructor's
    // numbers (276, 160, 86, 173, 10, 30, 12), inner is 148, which gives top-left 0,0,86,30, top
    // 86,0,173,30, top-right 173,0,276,30, centre 10,30,266,148 and bottom-right 266,148,276,160.
    const int32_t inner = height - bottom;
    pieces[kPieceTopLeft] = makeSkinRect(0, 0, topLeftWidth, top);
    pieces[kPieceTop] = makeSkinRect(topLeftWidth, 0, topRightLeft, top);
    pieces[kPieceTopRight] = makeSkinRect(topRightLeft, 0, width, top);
    pieces[kPieceLeft] = makeSkinRect(0, top, border, inner);
    pieces[kPieceCentre] = makeSkinRect(border, top, width - border, inner);
    pieces[kPieceRight] = makeSkinRect(width - border, top, width, inner);
    pieces[kPieceBottomLeft] = makeSkinRect(0, inner, border, height);
    pieces[kPieceBottom] = makeSkinRect(border, inner, width - border, height);
    pieces[kPieceBottomRight] = makeSkinRect(width - border, inner, width, height);
}
}  // namespace

// Every bordered type starts from the same font, fills, text effect and unset iconic grids;
// derived constructors such as the tooltip's then override what differs.
BorderedDefinition::BorderedDefinition(int32_t type)
    : SkinObject(type),
      font(makeSkinFont("Arial", kDefaultFontHeight, kNormalWeight)),
      activeFill(kDefaultActiveFill),
      inactiveFill(kDefaultInactiveFill),
      backgroundFill(kDefaultBackgroundFill),
      effect(defaultSkinTextEffect()),
      iconicActive(unsetSkinNineGrid()),
      iconicInactive(unsetSkinNineGrid())
{
    // Pictures start unset, so a record that never stores one still leaves each slot defined
    // before createResources resolves it.
    for (SkinPicture &p : pictures) {
        p = unsetSkinPicture();
    }
    // The pieces of a 276 x 160 picture: corners 86 and 103 wide, a 30-pixel caption,
    // 10-pixel borders and a 12-pixel bottom.
    layPieces(pieces, 276, 160, 86, 173, 10, 30, 12);
}

// The qualified call runs this class's release even during destruction, dropping resolved pictures
// and then the children's resources; derived overrides are not reached from here.
BorderedDefinition::~BorderedDefinition() { BorderedDefinition::releaseResources(); }

// The same pass serves both reading and writing, so the call order is the record layout: base
// fields, all pictures, all pieces, then font and colours. Fields behind v.has(n) exist only at
// that level.
void BorderedDefinition::visitFields(SkinFieldVisitor &v)
{
    visitBase(v);
    for (int i = 0; i < kFramePictureCount; ++i) {
        visitPicture(v, kPictureNames[i], pictures[i]);
    }
    for (int i = 0; i < kPieceCount; ++i) {
        v.rect(kPieceNames[i], pieces[i]);
    }
    visitFont(v, "font", font);
    v.color("captionColor", captionColor);
    v.i32("unused", unused);
    v.color("activeFill", activeFill);
    v.color("inactiveFill", inactiveFill);
    v.color("backgroundFill", backgroundFill);
    if (v.has(3)) {
        visitEffect(v, "effect", effect);
        // When reading records in the readingMinors(3, 8) range, the effect just read is discarded
        // and replaced by the default.
        if (v.readingMinors(3, 8)) {
            effect = defaultSkinTextEffect();
        }
    }
    if (v.has(13)) {
        visitNineGrid(v, "iconicActive", iconicActive);
        visitNineGrid(v, "iconicInactive", iconicInactive);
    }
}

// Children are created first through the base, then each picture is resolved against owner(),
// which setOwner supplies.
void BorderedDefinition::createResources()
{
    SkinObject::createResources();
    for (int i = 0; i < kFramePictureCount; ++i) {
        resolved[i].resolve(owner(), pictures[i]);
    }
}

// Resolved pictures are reset before the base releases the children, the reverse of
// createResources.
void BorderedDefinition::releaseResources()
{
    for (SkinResolvedPicture &r : resolved) {
        r.reset();
    }
    SkinObject::releaseResources();
}

void stretchFramePieces(SkinRect *pieces, int32_t dx, int32_t dy)
{
    // The right column moves right; the top and bottom middles and the centre widen.
    for (int i : {kPieceTopRight, kPieceRight, kPieceBottomRight}) {
        pieces[i].left += dx;
        pieces[i].right += dx;
    }
    for (int i : {kPieceTop, kPieceCentre, kPieceBottom}) {
        pieces[i].right += dx;
    }
    // The bottom row moves down; the left and right middles and the centre grow.
    for (int i : {kPieceBottomLeft, kPieceBottom, kPieceBottomRight}) {
        pieces[i].top += dy;
        pieces[i].bottom += dy;
    }
    for (int i : {kPieceLeft, kPieceCentre, kPieceRight}) {
        pieces[i].bottom += dy;
    }
}

// Only the target's size matters. Because the delta is taken against the current centre, a second
// call with the same target gives dx and dy of 0. The default centre is 256 x 118, so a 300 x 200
// target gives dx 44 and dy 82.
void BorderedDefinition::setRect(const SkinRect &target)
{
    const SkinRect &centre = pieces[kPieceCentre];
    stretchFramePieces(pieces, target.width() - centre.width(), target.height() - centre.height());
}

// An area's default rectangle 1,1,21,21 replaces the base's 0,0,60,30, and the tooltip text starts
// empty.
AreaDefinition::AreaDefinition(int32_t type) : SkinObject(type), picture(unsetSkinPicture())
{
    rect = makeSkinRect(1, 1, 21, 21);
    std::memset(tooltip, 0, sizeof tooltip);
}

void AreaDefinition::visitFields(SkinFieldVisitor &v)
{
    visitBase(v);
    visitPicture(v, "picture", picture);
    if (!v.has(8)) {
        // Before rectangles joined the base record an area stored its own here.
        v.rect(nullptr, rect);
    }
    v.i32("anchor", anchor);
    v.i32("partId", partId);
    // Visibility and tooltip are present only from level 11; older records leave these fields as
    // they were.
    if (v.has(11)) {
        v.i32("visibility", visibility);
        v.text("tooltip", tooltip, sizeof tooltip);
    }
}

CaptionButtonDefinition::CaptionButtonDefinition()
    : AreaDefinition(kSkinCaptionButton), hover(unsetSkinPicture()), pressed(unsetSkinPicture()), disabled(unsetSkinPicture())
{
}

// Button fields follow all area fields in the record, so the area layout must stay fixed for
// buttons to read correctly.
void CaptionButtonDefinition::visitFields(SkinFieldVisitor &v)
{
    AreaDefinition::visitFields(v);
    visitPicture(v, "hover", hover);
    visitPicture(v, "pressed", pressed);
    visitPicture(v, "disabled", disabled);
    v.i32("kind", kind);
    v.i32("toggle", toggle);
}

CaptionStaticDefinition::CaptionStaticDefinition()
    : AreaDefinition(kSkinCaptionStatic), font(defaultTextStyleFont()), effect(defaultSkinTextEffect())
{
    std::memset(text, 0, sizeof text);
}

CaptionStaticDefinition::~CaptionStaticDefinition() { CaptionStaticDefinition::releaseResources(); }

void CaptionStaticDefinition::visitFields(SkinFieldVisitor &v)
{
    AreaDefinition::visitFields(v);
    v.i32("kind", kind);
    v.i32("anchorLeft", anchorLeft);
    v.i32("anchorTop", anchorTop);
    v.i32("anchorRight", anchorRight);
    v.i32("anchorBottom", anchorBottom);
    v.i32("anchorUnused", anchorUnused);
    v.i32("combine", combine);
    visitFont(v, "font", font);
    visitEffect(v, "effect", effect);
    v.text("text", text, sizeof text);
    v.i32("alignH", alignH);
    v.i32("alignV", alignV);
}

// Children are created through SkinObject first, then the inherited picture field is resolved
// against owner().
void CaptionStaticDefinition::createResources()
{
    SkinObject::createResources();
    resolvedPicture.resolve(owner(), picture);
}

void CaptionStaticDefinition::releaseResources()
{
    resolvedPicture.reset();
    SkinObject::releaseResources();
}

MenuBarDefinition::MenuBarDefinition()
    : AreaDefinition(kSkinMenuBar),
      font(makeSkinFont("Arial", kDefaultFontHeight, kNormalWeight)),
      normalText(defaultSkinTextEffect()),
      disabledText(defaultSkinTextEffect()),
      hotText(defaultSkinTextEffect()),
      hotItem(unsetSkinNineGrid()),
      openText(defaultSkinTextEffect()),
      openItem(unsetSkinNineGrid()),
      background(unsetSkinNineGrid())
{
    // Named at construction; a read through visitBase can overwrite this with the stored name.
    setName("MenuBar");
    for (SkinPicture &p : buttons) {
        p = unsetSkinPicture();
    }
}

void MenuBarDefinition::visitFields(SkinFieldVisitor &v)
{
    AreaDefinition::visitFields(v);
    visitFont(v, "font", font);
    visitEffect(v, "normalText", normalText);
    visitEffect(v, "disabledText", disabledText);
    visitEffect(v, "hotText", hotText);
    v.color("hotFill", hotFill);
    visitNineGrid(v, "hotItem", hotItem);
    visitEffect(v, "openText", openText);
    v.color("openFill", openFill);
    visitNineGrid(v, "openItem", openItem);
    // Caption buttons at level 2 and the background grid at level 3 extend the record at its end,
    // so older menu bars stop after openItem.
    if (v.has(2)) {
        for (int i = 0; i < kMenuButtonCount; ++i) {
            visitPicture(v, kMenuButtonNames[i], buttons[i]);
        }
    }
    if (v.has(3)) {
        visitNineGrid(v, "background", background);
    }
}

FrameWndDefinition::FrameWndDefinition() : BorderedDefinition(kSkinFrameWnd), mdiClient(unsetSkinPicture()) {}

void FrameWndDefinition::visitFields(SkinFieldVisitor &v)
{
    BorderedDefinition::visitFields(v);
    v.i32("menuBarType", menuBarType);
    // The stored type is visited and then forced to kSkinMenuBar, so whatever a record holds, the
    // embedded object is treated as a menu bar.
    menuBarType = kSkinMenuBar;
    // The menu bar is embedded in this record rather than held as a child, so the base class's
    // loops over children do not reach it.
    v.embedded("menuBar", menuBar);
    if (v.has(6)) {
        v.i32("paintBackground", paintBackground);
        visitPicture(v, "mdiClient", mdiClient);
    }
}

// menuBar is a member, not an entry of children_, so the base's owner propagation would miss it
// without this call.
void FrameWndDefinition::setOwner(SkinRepository *owner)
{
    BorderedDefinition::setOwner(owner);
    menuBar.setOwner(owner);
}

void FrameWndDefinition::createResources()
{
    BorderedDefinition::createResources();
    menuBar.createResources();
}

// Releases in reverse of createResources: the menu bar first, then pictures and children.
void FrameWndDefinition::releaseResources()
{
    menuBar.releaseResources();
    BorderedDefinition::releaseResources();
}

PopupMenuDefinition::PopupMenuDefinition()
    : BorderedDefinition(kSkinPopupMenu),
      normalText(defaultSkinTextEffect()),
      hotText(defaultSkinTextEffect()),
      disabledText(defaultSkinTextEffect()),
      highlight(unsetSkinNineGrid()),
      separator(unsetSkinNineGrid()),
      check(unsetSkinPicture()),
      arrow(unsetSkinPicture())
{
}

void PopupMenuDefinition::visitFields(SkinFieldVisitor &v)
{
    BorderedDefinition::visitFields(v);
    visitEffect(v, "normalText", normalText);
    visitEffect(v, "hotText", hotText);
    visitEffect(v, "disabledText", disabledText);
    v.color("hotFill", hotFill);
    v.i32("unused", unused);
    visitNineGrid(v, "highlight", highlight);
    visitNineGrid(v, "separator", separator);
    visitPicture(v, "check", check);
    // The submenu arrow joined at level 3; older popup records end with the check picture.
    if (v.has(3)) {
        visitPicture(v, "arrow", arrow);
    }
}

TooltipDefinition::TooltipDefinition() : BorderedDefinition(kSkinTooltip)
{
    // The pieces of a 278 x 152 picture with one-pixel borders.
    layPieces(pieces, 278, 152, 1, 277, 1, 1, 1);
    // Active and inactive fills become 0, and the background takes the platform's info background
    // colour at construction time.
    activeFill = 0;
    inactiveFill = 0;
    backgroundFill = skinPlatformSystemColor(kSysColorInfoBk);
}

// The tooltip's timing, placement and style sheet follow the full bordered record; the style sheet
// is stored as sized text rather than in a fixed buffer.
void TooltipDefinition::visitFields(SkinFieldVisitor &v)
{
    BorderedDefinition::visitFields(v);
    v.i32("showDelay", showDelay);
    v.i32("hideDelay", hideDelay);
    v.i32("placement", placement);
    v.sizedText("styleSheet", styleSheet);
}
