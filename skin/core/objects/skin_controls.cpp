// The text-style record and the control classes' records.
#include <cstring>

#include "skin_definitions.h"
#include "skin_fields.h"
#include "system_colors.h"

namespace {
// The size given to an object read from minors 4 to 7, whose stored rectangle is discarded.
constexpr int32_t kDefaultWidth = 60;
constexpr int32_t kDefaultHeight = 30;
// The tree view's line colour until the file supplies one.
constexpr SkinColor kDefaultLineColor = 0x00808080;
constexpr int32_t kSysColorHighlight = 13;
constexpr int32_t kSysColorHighlightText = 14;
constexpr int32_t kSysColorGrayText = 17;

// Group names for each look, in the order of the matching index enum; each array is sized by that
// enum's count, so adding an index needs a name here too.
const char *const kButtonLookNames[kButtonLookCount] = {"normal", "pressed", "default", "focused", "hover", "disabled"};
const char *const kCheckLookNames[kCheckLookCount] = {"normal", "checked", "disabledBase", "disabledUnchecked",
                                                      "disabledChecked", "hotUnchecked", "hotChecked"};
const char *const kComboButtonNames[kComboButtonCount] = {"buttonNormal", "buttonHot", "buttonPressed", "buttonDisabled"};
const char *const kHorizontalGroupNames[kBarStateCount] = {"horizontalNormal", "horizontalPressed", "horizontalHot",
                                                           "horizontalDisabled"};
const char *const kVerticalGroupNames[kBarStateCount] = {"verticalNormal", "verticalPressed", "verticalHot",
                                                         "verticalDisabled"};
const char *const kTabLookNames[kTabLookCount] = {"normal", "highlighted", "selected", "disabled"};
const char *const kToolLookNames[kToolLookCount] = {"normal", "hot", "pressed", "disabled"};
const char *const kSpinNames[kSpinStateCount] = {"normal", "hot", "pressed", "disabled"};
const char *const kHorizontalSpinNames[kSpinStateCount] = {"horizontalNormal", "horizontalHot", "horizontalPressed",
                                                           "horizontalDisabled"};
const char *const kDateButtonNames[kDateButtonCount] = {"buttonNormal", "buttonPressed", "buttonDisabled"};
const char *const kCalendarButtonNames[kCalendarButtonCount] = {"previousNormal", "previousPressed", "previousDisabled",
                                                                "nextNormal",     "nextPressed",     "nextDisabled"};
// Names for the four unused pictures of a tree view and the four unused values of a slider.
const char *const kUnusedPictureNames[4] = {"unusedPicture1", "unusedPicture2", "unusedPicture3", "unusedPicture4"};
const char *const kUnusedValueNames[4] = {"unused1", "unused2", "unused3", "unused4"};

// A look with no image, the default text effect and zero margins.
SkinLook defaultLook()
{
    SkinLook look;
    look.image = unsetSkinNineGrid();
    look.text = defaultSkinTextEffect();
    look.margins = makeSkinRect(0, 0, 0, 0);
    return look;
}

SkinCheckLook defaultCheckLook()
{
    SkinCheckLook look;
    look.background = unsetSkinNineGrid();
    look.tick = unsetSkinNineGrid();
    look.text = defaultSkinTextEffect();
    return look;
}

// A scroll bar state group with every picture and the thumb unset and zero thumb margins.
SkinBarGroup defaultBarGroup()
{
    SkinBarGroup group;
    group.firstArrow = group.lastArrow = group.track = unsetSkinPicture();
    group.thumbMargins = makeSkinRect(0, 0, 0, 0);
    group.thumb = unsetSkinNineGrid();
    return group;
}

// Wraps a look's three fields in a group under the given name; every look is visited in the same
// field order.
void visitLook(SkinFieldVisitor &v, const char *name, SkinLook &look)
{
    v.beginGroup(name);
    visitNineGrid(v, "image", look.image);
    visitEffect(v, "text", look.text);
    v.rect("margins", look.margins);
    v.endGroup();
}

void visitCheckLook(SkinFieldVisitor &v, const char *name, SkinCheckLook &look)
{
    v.beginGroup(name);
    visitNineGrid(v, "background", look.background);
    visitNineGrid(v, "tick", look.tick);
    visitEffect(v, "text", look.text);
    v.endGroup();
}

void visitSpinPair(SkinFieldVisitor &v, const char *name, SkinSpinPair &pair)
{
    v.beginGroup(name);
    visitPicture(v, "first", pair.first);
    visitPicture(v, "second", pair.second);
    v.endGroup();
}

void visitBarGroup(SkinFieldVisitor &v, const char *name, SkinBarGroup &group)
{
    v.beginGroup(name);
    visitPicture(v, "firstArrow", group.firstArrow);
    visitPicture(v, "lastArrow", group.lastArrow);
    visitPicture(v, "track", group.track);
    v.rect("thumbMargins", group.thumbMargins);
    visitNineGrid(v, "thumb", group.thumb);
    v.endGroup();
}

// Visits each grid under the name at the same index; N is deduced from both arrays, so a names
// array of another length fails to compile.
template <size_t N>
void visitGrids(SkinFieldVisitor &v, const char *const (&names)[N], SkinNineGrid (&grids)[N])
{
    for (size_t i = 0; i < N; ++i) {
        visitNineGrid(v, names[i], grids[i]);
    }
}

// Marks every grid of the array as unset.
template <size_t N>
void fillUnset(SkinNineGrid (&grids)[N])
{
    for (SkinNineGrid &g : grids) {
        g = unsetSkinNineGrid();
    }
}
}  // namespace

// Starts with the default font, an unset frame and the default text effect; the other fields keep
// their in-class defaults until visited.
TextStyleObject::TextStyleObject(int32_t type)
    : SkinObject(type), font(defaultTextStyleFont()), frame(unsetSkinNineGrid()), textEffect(defaultSkinTextEffect())
{
}

// Visits the base fields, then the text-style fields in a fixed order, each later group gated on
// has(minor) so that older files lack it and its default stays.
void TextStyleObject::visitFields(SkinFieldVisitor &v)
{
    visitBase(v);
    visitFont(v, "font", font);
    visitNineGrid(v, "frame", frame);
    if (v.readingMinors(4, 7)) {
        // Older files placed a rectangle here; it is read and discarded.
        SkinRect discarded = makeSkinRect(0, 0, 0, 0);
        v.rect(nullptr, discarded);
        // Gives such objects a fixed 60 by 30 rectangle in place of the discarded one.
        rect = makeSkinRect(0, 0, kDefaultWidth, kDefaultHeight);
    }
    if (v.has(6)) {
        v.i32("style", style);
        // A style read from a minor-6 file is cleared; from minor 7 on it is kept.
        if (v.readingMinors(6, 6)) {
            style = 0;
        }
    }
    if (v.has(8)) {
        v.i32("hasPosition", hasPosition);
    }
    if (v.has(10)) {
        v.i32("unused", unused);
    }
    // The text effect and its flag arrive together from minor 18; before that hasTextEffect stays
    // 0.
    if (v.has(18)) {
        visitEffect(v, "textEffect", textEffect);
        v.i32("hasTextEffect", hasTextEffect);
    }
}

// Every look starts from defaultLook, and the unused text is zeroed so it stays an empty
// terminated string if never read.
ButtonDefinition::ButtonDefinition() : TextStyleObject(kSkinButton)
{
    for (SkinLook &look : looks) {
        look = defaultLook();
    }
    std::memset(unusedText, 0, sizeof unusedText);
}

// Text-style fields first, then the six looks by ButtonLookIndex order, then the unused text and
// the two unused values.
void ButtonDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    for (int i = 0; i < kButtonLookCount; ++i) {
        visitLook(v, kButtonLookNames[i], looks[i]);
    }
    // The buffer size bounds what the visitor may write.
    v.text("unusedText", unusedText, sizeof unusedText);
    v.i32("unused1", unused1);
    v.i32("unused2", unused2);
}

// The type is a parameter so RadioDefinition can reuse the whole record under kSkinRadio.
CheckBoxDefinition::CheckBoxDefinition(int32_t type) : TextStyleObject(type)
{
    for (SkinCheckLook &look : looks) {
        look = defaultCheckLook();
    }
    std::memset(pushLikeName, 0, sizeof pushLikeName);
    std::memset(unusedText, 0, sizeof unusedText);
}

void CheckBoxDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    for (int i = 0; i < kCheckLookCount; ++i) {
        visitCheckLook(v, kCheckLookNames[i], looks[i]);
    }
    v.text("pushLikeName", pushLikeName, sizeof pushLikeName);
    v.i32("transparent", transparent);
    // The unused text is present from minor 17; older files leave it zeroed.
    if (v.has(17)) {
        v.text("unusedText", unusedText, sizeof unusedText);
    }
}

// The four colours start from the platform's system colours at construction, and visited values
// then replace them.
ComboBoxDefinition::ComboBoxDefinition(int32_t type)
    : TextStyleObject(type),
      disabledBgColor(skinPlatformSystemColor(kSysColorBtnFace)),
      disabledTextColor(skinPlatformSystemColor(kSysColorGrayText)),
      focusedBgColor(skinPlatformSystemColor(kSysColorHighlight)),
      focusedTextColor(skinPlatformSystemColor(kSysColorHighlightText))
{
    fillUnset(buttons);
}

void ComboBoxDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    // Button grids go in kComboButtonNames order: normal, hot, pressed, disabled.
    visitGrids(v, kComboButtonNames, buttons);
    v.color("disabledBgColor", disabledBgColor);
    v.color("disabledTextColor", disabledTextColor);
    v.color("focusedBgColor", focusedBgColor);
    v.color("focusedTextColor", focusedTextColor);
}

// bgColor, textColor and thirdColor come from the base object; they start as the window, window
// text and button face system colours.
ScrollControlDefinition::ScrollControlDefinition(int32_t type) : TextStyleObject(type), unusedPicture(unsetSkinPicture())
{
    bgColor = skinPlatformSystemColor(kSysColorWindow);
    textColor = skinPlatformSystemColor(kSysColorWindowText);
    thirdColor = skinPlatformSystemColor(kSysColorBtnFace);
}

void ScrollControlDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitPicture(v, "unusedPicture", unusedPicture);
    // For minors 0 to 10 the three colours are reset to the system colours after visiting, so
    // whatever those files stored for them is ignored.
    if (v.readingMinors(0, 10)) {
        bgColor = skinPlatformSystemColor(kSysColorWindow);
        textColor = skinPlatformSystemColor(kSysColorWindowText);
        thirdColor = skinPlatformSystemColor(kSysColorBtnFace);
    }
}

TreeViewDefinition::TreeViewDefinition()
    : ScrollControlDefinition(kSkinTreeView),
      unusedGrid1(unsetSkinNineGrid()),
      unusedGrid2(unsetSkinNineGrid()),
      lineColor(kDefaultLineColor),
      unusedBlock1(makeSkinRect(0, 0, 0, 0)),
      unusedBlock2(makeSkinRect(0, 0, 0, 0))
{
    for (SkinPicture &p : unusedPictures) {
        p = unsetSkinPicture();
    }
}

// Adds the grids, line colour and blocks from minor 12 and the four pictures from minor 15; an
// older file keeps the constructor's values for them.
void TreeViewDefinition::visitFields(SkinFieldVisitor &v)
{
    ScrollControlDefinition::visitFields(v);
    if (v.has(12)) {
        visitNineGrid(v, "unusedGrid1", unusedGrid1);
        visitNineGrid(v, "unusedGrid2", unusedGrid2);
        v.color("lineColor", lineColor);
        v.i32("unused1", unused1);
        v.rect("unusedBlock1", unusedBlock1);
        v.rect("unusedBlock2", unusedBlock2);
    }
    if (v.has(15)) {
        for (int i = 0; i < 4; ++i) {
            visitPicture(v, kUnusedPictureNames[i], unusedPictures[i]);
        }
        v.i32("unused2", unused2);
    }
}

GroupBoxDefinition::GroupBoxDefinition()
    : TextStyleObject(kSkinGroupBox),
      captionImage(unsetSkinNineGrid()),
      captionColor(skinPlatformSystemColor(kSysColorBtnFace)),
      captionMargins(makeSkinRect(0, 0, 0, 0))
{
}

void GroupBoxDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitNineGrid(v, "captionImage", captionImage);
    v.color("captionColor", captionColor);
    v.rect("captionMargins", captionMargins);
    v.i32("captionTransparent", captionTransparent);
}

ProgressBarDefinition::ProgressBarDefinition()
    : TextStyleObject(kSkinProgressBar), bar(unsetSkinNineGrid()), barColor(skinPlatformSystemColor(kSysColorHighlight))
{
}

void ProgressBarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitNineGrid(v, "bar", bar);
    v.color("barColor", barColor);
    v.i32("drawMode", drawMode);
    v.i32("unused", unused);
}

// Both the horizontal and vertical state groups start from defaultBarGroup, so vertical groups
// absent from a file are still defined.
ScrollBarDefinition::ScrollBarDefinition() : TextStyleObject(kSkinScrollBar), sizeBox(unsetSkinPicture())
{
    for (int i = 0; i < kBarStateCount; ++i) {
        horizontal[i] = vertical[i] = defaultBarGroup();
    }
}

// Horizontal groups, the size box and the five preview values are always visited; the vertical
// groups follow only from minor 12.
void ScrollBarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    for (int i = 0; i < kBarStateCount; ++i) {
        visitBarGroup(v, kHorizontalGroupNames[i], horizontal[i]);
    }
    visitPicture(v, "sizeBox", sizeBox);
    v.i32("previewMin", previewMin);
    v.i32("previewMax", previewMax);
    v.i32("previewPage", previewPage);
    v.i32("previewLine", previewLine);
    v.i32("previewPos", previewPos);
    // The flag is set on every visit, so a file from before minor 12 clears the constructor's true
    // and the vertical groups keep their defaults.
    hasVertical = v.has(12);
    if (hasVertical) {
        for (int i = 0; i < kBarStateCount; ++i) {
            visitBarGroup(v, kVerticalGroupNames[i], vertical[i]);
        }
    }
}

SliderDefinition::SliderDefinition()
    : TextStyleObject(kSkinSlider), channel(unsetSkinNineGrid()), thumb(unsetSkinNineGrid()), unusedGrid(unsetSkinNineGrid())
{
}

// The channel, the unused values, the thumb and the trailing unused grid are always visited;
// unused5 sits between them only from minor 9.
void SliderDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitNineGrid(v, "channel", channel);
    v.i32("transparent", transparent);
    for (int i = 0; i < 4; ++i) {
        v.i32(kUnusedValueNames[i], unused[i]);
    }
    visitNineGrid(v, "thumb", thumb);
    if (v.has(9)) {
        v.i32("unused5", unused5);
    }
    visitNineGrid(v, "unusedGrid", unusedGrid);
}

StaticDefinition::StaticDefinition()
    : TextStyleObject(kSkinStatic), enabledText(defaultSkinTextEffect()), disabledText(defaultSkinTextEffect())
{
    std::memset(unusedText, 0, sizeof unusedText);
}

// disabledText is read from minor 16; older files keep the default effect for it.
void StaticDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    v.i32("transparent", transparent);
    visitEffect(v, "enabledText", enabledText);
    v.text("unusedText", unusedText, sizeof unusedText);
    if (v.has(16)) {
        visitEffect(v, "disabledText", disabledText);
    }
}

StatusBarDefinition::StatusBarDefinition()
    : TextStyleObject(kSkinStatusBar), panel(unsetSkinNineGrid()), unusedPicture(unsetSkinPicture())
{
}

void StatusBarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitNineGrid(v, "panel", panel);
    visitPicture(v, "unusedPicture", unusedPicture);
}

TabDefinition::TabDefinition() : TextStyleObject(kSkinTab), page(unsetSkinNineGrid())
{
    for (SkinLook &look : looks) {
        look = defaultLook();
    }
}

// Tab looks go by kTabLookNames in TabLookIndex order; transparent arrives from minor 9, else it
// stays 0.
void TabDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    for (int i = 0; i < kTabLookCount; ++i) {
        visitLook(v, kTabLookNames[i], looks[i]);
    }
    visitNineGrid(v, "page", page);
    if (v.has(9)) {
        v.i32("transparent", transparent);
    }
}

// The type is a parameter so the same record can carry another type code.
ToolBarDefinition::ToolBarDefinition(int32_t type) : TextStyleObject(type), unusedGrid(unsetSkinNineGrid())
{
    fillUnset(buttons);
}

void ToolBarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitGrids(v, kToolLookNames, buttons);
    visitNineGrid(v, "unusedGrid", unusedGrid);
}

// All sixteen pictures start unset: two per pair, in each of the four states, for both directions.
SpinDefinition::SpinDefinition() : TextStyleObject(kSkinSpin)
{
    for (int i = 0; i < kSpinStateCount; ++i) {
        vertical[i].first = vertical[i].second = horizontal[i].first = horizontal[i].second = unsetSkinPicture();
    }
}

void SpinDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    for (int i = 0; i < kSpinStateCount; ++i) {
        visitSpinPair(v, kSpinNames[i], vertical[i]);
    }
    // Set on every visit, so a file from before minor 13 clears the constructor's true and the
    // horizontal pairs stay unset.
    hasHorizontal = v.has(13);
    if (hasHorizontal) {
        for (int i = 0; i < kSpinStateCount; ++i) {
            visitSpinPair(v, kHorizontalSpinNames[i], horizontal[i]);
        }
    }
}

// The disabled background starts as the button face colour and the three buttons start unset.
DateTimeDefinition::DateTimeDefinition()
    : TextStyleObject(kSkinDateTime),
      field(unsetSkinPicture()),
      fieldText(defaultSkinTextEffect()),
      disabledField(unsetSkinPicture()),
      disabledFieldText(defaultSkinTextEffect()),
      disabledBgColor(skinPlatformSystemColor(kSysColorBtnFace))
{
    fillUnset(buttons);
}

void DateTimeDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitGrids(v, kDateButtonNames, buttons);
    visitPicture(v, "field", field);
    visitEffect(v, "fieldText", fieldText);
    visitPicture(v, "disabledField", disabledField);
    visitEffect(v, "disabledFieldText", disabledFieldText);
    v.color("disabledBgColor", disabledBgColor);
}

// Six buttons, previous then next, each normal, pressed and disabled; the four colours start from
// system colours until visited.
MonthCalendarDefinition::MonthCalendarDefinition()
    : TextStyleObject(kSkinMonthCalendar),
      monthBgColor(skinPlatformSystemColor(kSysColorWindow)),
      titleBgColor(skinPlatformSystemColor(kSysColorHighlight)),
      titleTextColor(skinPlatformSystemColor(kSysColorHighlightText)),
      trailingTextColor(skinPlatformSystemColor(kSysColorGrayText))
{
    fillUnset(buttons);
}

void MonthCalendarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitGrids(v, kCalendarButtonNames, buttons);
    v.color("monthBgColor", monthBgColor);
    v.color("titleBgColor", titleBgColor);
    v.color("titleTextColor", titleTextColor);
    v.color("trailingTextColor", trailingTextColor);
}

// Rebar, header and animate records each add one or two fields after the text-style fields, in a
// fixed order.
RebarDefinition::RebarDefinition()
    : TextStyleObject(kSkinRebar), band(unsetSkinNineGrid()), unusedBlock(makeSkinRect(0, 0, 0, 0))
{
}

void RebarDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitNineGrid(v, "band", band);
    v.rect("unusedBlock", unusedBlock);
}

HeaderDefinition::HeaderDefinition()
    : TextStyleObject(kSkinHeader), textMargins(makeSkinRect(0, 0, 0, 0)), item(unsetSkinNineGrid())
{
}

void HeaderDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    v.rect("textMargins", textMargins);
    visitNineGrid(v, "item", item);
}

AnimateDefinition::AnimateDefinition() : TextStyleObject(kSkinAnimate), background(unsetSkinPicture()) {}

void AnimateDefinition::visitFields(SkinFieldVisitor &v)
{
    TextStyleObject::visitFields(v);
    visitPicture(v, "background", background);
}
