// Loading skin files: the refusals with their error codes, version gating, older record
// forms, and bodies that end early, nest too deeply or repeat names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "skin_definitions.h"
#include "skin_record_io.h"
#include "skin_test_support.h"
#include "skin_version.h"

namespace {

// A body of the given version with no objects, closed by the same two zero counts that bodyOf
// writes for no images and no sounds.
Bytes emptyBody(uint8_t major, uint8_t minor) { return BodyBuilder().header(major, minor, 0).i32(0).i32(0).bytes; }

// One edge-case file and the error code the repository must report after loading it; kSkinLoadOk
// marks the files that must load.
struct Crafted {
    const char *name;
    Bytes file;
    int32_t error;
};

std::vector<Crafted> craftedFiles()
{
    // Version 1.18 is the newest accepted. The cases below refuse minor 19 and majors 0 and 2, but
    // take minor 0.
    const Bytes good = emptyBody(1, 18);
    // Bodies one byte apart, paired below with announced sizes that miss by one in either
    // direction, so the announced size must match exactly.
    Bytes body999(999, 0);
    Bytes body1000(1000, 0);
    Bytes corrupt = skinFile(good);
    // The middle byte of the whole file is flipped and three bytes are cut from its end, so the
    // stored body can no longer be expanded.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    corrupt.resize(corrupt.size() - 3);
    // The 187-byte body expands but is too short for the header. A wrong signature and a version
    // out of range share kSkinBadSignature.
    return {
        {"empty", {}, kSkinExpansionFailed},
        {"three bytes", {1, 0, 0}, kSkinExpansionFailed},
        {"four bytes announcing nothing", {0, 0, 0, 0}, kSkinExpansionFailed},
        {"announced 1000, 999 produced", skinFile(body999, 1000), kSkinExpansionFailed},
        {"announced 999, 1000 produced", skinFile(body1000, 999), kSkinExpansionFailed},
        {"announced above 64 MiB", skinFile(good, kSkinMaxExpandedBytes + 1), kSkinExpansionFailed},
        {"corrupt body", corrupt, kSkinExpansionFailed},
        {"187-byte body", skinFile(Bytes(good.begin(), good.begin() + 187)), kSkinShortHeader},
        {"bad signature", skinFile(BodyBuilder().header(1, 18, 0, "GLOSSVANE_SKIN_FILX").i32(0).i32(0).bytes),
         kSkinBadSignature},
        {"major 0", skinFile(emptyBody(0, 18)), kSkinBadSignature},
        {"major 2", skinFile(emptyBody(2, 18)), kSkinBadSignature},
        {"minor 19", skinFile(emptyBody(1, 19)), kSkinBadSignature},
        {"minor 18", skinFile(good), kSkinLoadOk},
        {"minor 0", skinFile(emptyBody(1, 0)), kSkinLoadOk},
    };
}

TEST(SkinLoad, CraftedFilesAnswerTheirErrorCodes)
{
    for (const Crafted &c : craftedFiles()) {
        SkinRepository repository;
        const bool loaded = loadBytes(repository, c.file);
        // loadBytes answers true exactly when the expected code is kSkinLoadOk. Even the good
        // empty body leaves no objects.
        EXPECT_EQ(loaded, c.error == kSkinLoadOk) << c.name;
        EXPECT_EQ(repository.errorCode(), c.error) << c.name;
        EXPECT_TRUE(repository.objects().empty()) << c.name;
        // Loading any of these files, accepted or refused, leaves the version this code writes at
        // 1.18.
        const SkinVersion v = skinFileVersion();
        EXPECT_EQ(v.major, 1) << c.name;
        EXPECT_EQ(v.minor, 18) << c.name;
    }
}

TEST(SkinLoad, AFileThatCannotBeReadIsError4)
{
    SkinRepository repository;
    // A missing path sets kSkinFileUnreadable. A null path is refused too, and its error code is
    // not checked here.
    EXPECT_FALSE(repository.loadFromFile("no/such/skin.gvf"));
    EXPECT_EQ(repository.errorCode(), kSkinFileUnreadable);
    EXPECT_FALSE(repository.loadFromFile(nullptr));
}

// A Button record in the form of minor 7: no rectangle or control id in the base record,
// the text style's own rectangle (read and discarded) and its style value, nothing later.
Bytes minor7Button(uint8_t minor)
{
    BodyBuilder b;
    // One top-level object, a Button, in a file of the given minor version.
    b.header(1, minor, 1).i32(kSkinButton);
    // The name, three colours, an empty text and the value 5; thirdColor must come from the third
    // of these colours.
    b.text("Old", kSkinNameBytes).u32(0x00010203).u32(0x00040506).u32(0x00070809).text("", kSkinNameBytes).i32(5);
    b.i32(0);                                  // no children
    b.zeros(64).zeros(88);                     // font, nine-grid
    b.rect(7, 7, 77, 77);                      // the discarded rectangle
    b.i32(42);                                 // style value
    // One zeroed 120-byte block for each button look.
    for (int i = 0; i < kButtonLookCount; ++i) {
        b.zeros(120);
    }
    // The two trailing integers must land in unused1 and unused2.
    b.text("", kSkinShortTextBytes).i32(0x1111).i32(0x2222);
    // Zero image and sound counts close the body.
    b.i32(0).i32(0);
    return b.bytes;
}

TEST(SkinLoad, AMinor7FileHasNoRectanglesNorControlIds)
{
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(minor7Button(7))));
    auto *button = dynamic_cast<ButtonDefinition *>(repository.findObject("Old"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->thirdColor, 0x00070809u);
    EXPECT_EQ(button->value, 5);
    // With no rectangle in the record, the button keeps its default 60 by 30, and the discarded
    // 7,7,77,77 never reaches it.
    EXPECT_EQ(button->rect, makeSkinRect(0, 0, 60, 30));
    EXPECT_EQ(button->controlId, 0);
    EXPECT_EQ(button->style, 42);
    EXPECT_EQ(button->hasPosition, 0);
    EXPECT_EQ(button->unused1, 0x1111);
    EXPECT_EQ(button->unused2, 0x2222);
    EXPECT_EQ(repository.minorVersion(), 7);
}

TEST(SkinLoad, AMinor6FileReadsItsStyleValueAsZero)
{
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(minor7Button(6))));
    auto *button = dynamic_cast<ButtonDefinition *>(repository.findObject("Old"));
    ASSERT_NE(button, nullptr);
    // Minor 6 has no style value, yet unused2 still reads 0x2222, so the four bytes at that place
    // are still passed over and the later fields stay aligned.
    EXPECT_EQ(button->style, 0);
    EXPECT_EQ(button->unused2, 0x2222);
}

TEST(SkinLoad, MoreObjectsPromisedThanHeldLoadWhatIsThere)
{
    BodyBuilder b;
    // The header promises a million objects, but the body holds one Voice record. Reading stops at
    // the end of the bytes and the load still succeeds.
    b.header(1, 18, 1000000).i32(kSkinVoice).base("Only");
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(b.bytes)));
    EXPECT_EQ(repository.objects().size(), 1u);
    ASSERT_NE(repository.findObject("Only"), nullptr);
    EXPECT_EQ(repository.findObject("Only")->controlId, 0);
}

TEST(SkinLoad, ACutRecordKeepsTheDefaultsOfWhatIsMissing)
{
    BodyBuilder b;
    b.header(1, 18, 1).i32(kSkinApplication).base("Application");
    // Fields read before the cut keep their values. The author stays empty and regions keeps its
    // default of 1.
    b.text("tool", kSkinNameBytes).text("desc", kSkinNameBytes).u32(0x12);  // cut inside the author
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(b.bytes)));
    auto *app = dynamic_cast<ApplicationDefinition *>(repository.findObject("Application"));
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->toolName, "tool");
    EXPECT_STREQ(app->author, "");
    EXPECT_EQ(app->regions, 1);
}

TEST(SkinLoad, HostileCountsAndLengthsStopAtTheEnd)
{
    BodyBuilder b;
    // "Many" claims 0x7FFFFFFF children. The single record that follows becomes its child, and
    // reading stops at the end of the body instead of at the count.
    b.header(1, 18, 2).i32(kSkinVoice).base("Many", 0, 0x7FFFFFFF).i32(kSkinVoice).base("Child");
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(b.bytes)));
    ASSERT_NE(repository.findObject("Child"), nullptr);

    BodyBuilder image;
    // An image count of 1, then a record with a huge length field followed by only ten bytes; the
    // image data is cut to those ten.
    image.header(1, 18, 0).i32(1).i32(kSkinImage).base("pic").u32(0xFFFFFFF0u).i32(1).zeros(10);
    SkinRepository withImage;
    ASSERT_TRUE(loadBytes(withImage, skinFile(image.bytes)));
    ASSERT_EQ(withImage.images().size(), 1u);
    EXPECT_EQ(withImage.images().begin()->second->data.size(), 10u);
    // The image is kept, yet it is not found under the name "pic".
    EXPECT_EQ(withImage.findImage("pic"), nullptr);
}

TEST(SkinLoad, NamesWithoutTerminatorAreCut)
{
    BodyBuilder b;
    b.header(1, 18, 1).i32(kSkinVoice);
    const size_t at = b.bytes.size();
    b.base("x");
    // The name field is overwritten with kSkinNameBytes of 'N' and no terminating zero.
    std::memset(b.bytes.data() + at, 'N', kSkinNameBytes);
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(b.bytes)));
    ASSERT_EQ(repository.objects().size(), 1u);
    // The loader cuts such a name, here to 50 characters.
    EXPECT_EQ(std::string(repository.objects().begin()->second->name()), std::string(50, 'N'));
}

// Counts the object itself as one level, so a childless object has depth 1.
int depthOf(const SkinObject &o)
{
    int deepest = 0;
    for (const auto &child : o.children()) {
        deepest = std::max(deepest, depthOf(*child.second));
    }
    return deepest + 1;
}

TEST(SkinLoad, ChildrenNestAtMost32Deep)
{
    BodyBuilder b;
    // Two top-level objects: the 200-level chain and "After".
    b.header(1, 18, 2).i32(kSkinVoice);
    const int levels = 200;
    for (int i = 0; i < levels; ++i) {
        // Each level claims one child, except the last.
        b.base(("level" + std::to_string(i)).c_str(), 0, i + 1 < levels ? 1 : 0);
        if (i + 1 < levels) {
            b.i32(kSkinVoice);
        }
    }
    b.i32(kSkinVoice).base("After");
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(b.bytes)));
    const SkinObject *top = repository.findObject("level0");
    ASSERT_NE(top, nullptr);
    // Only kSkinMaxNesting levels are kept. The top-level "After" that follows the chain is not
    // loaded either.
    EXPECT_EQ(depthOf(*top), kSkinMaxNesting);
    EXPECT_EQ(repository.findObject("After"), nullptr);
}

// Gives the record exactly as the object's own write produces it, so tests can build bodies from
// definitions held in memory.
Bytes recordOf(SkinObject &object)
{
    MemoryStream out;
    object.write(out);
    return Bytes(out.data(), out.data() + out.size());
}

// A body of these top-level objects (no images, no sounds).
Bytes bodyOf(std::initializer_list<SkinObject *> objects)
{
    BodyBuilder b;
    b.header(1, 18, static_cast<int32_t>(objects.size()));
    for (SkinObject *o : objects) {
        const Bytes r = recordOf(*o);
        b.bytes.insert(b.bytes.end(), r.begin(), r.end());
    }
    // Zero image and sound counts close the body.
    b.i32(0).i32(0);
    return b.bytes;
}

TEST(SkinLoad, ALaterTopLevelObjectReplacesAndTheColourTableIsRepointed)
{
    SysColorTableDefinition first;
    first.setName("Colors");
    // The colour at index 3 shows which table the repository points at after the second load.
    first.colors[3] = 0x111111;
    ButtonDefinition replacement;
    replacement.setName("Colors");
    SysColorTableDefinition second;
    second.setName("Colors");
    second.colors[3] = 0x222222;

    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(bodyOf({&first, &replacement}))));
    // The Button replaces the table of the same name, so the repository is left with no colour
    // table.
    EXPECT_EQ(repository.findObject("Colors")->type(), kSkinButton);
    EXPECT_EQ(repository.sysColorTable(), nullptr);

    // On a second load into the same repository, the second table replaces the first and the
    // colour table is pointed at it.
    ASSERT_TRUE(loadBytes(repository, skinFile(bodyOf({&first, &second}))));
    ASSERT_NE(repository.sysColorTable(), nullptr);
    EXPECT_EQ(repository.sysColorTable()->colorFor(3), 0x222222u);
    // Indices out of range, here 31 and -1, answer with entry 0's colour.
    EXPECT_EQ(repository.sysColorTable()->colorFor(31), repository.sysColorTable()->colorFor(0));
    EXPECT_EQ(repository.sysColorTable()->colorFor(-1), repository.sysColorTable()->colorFor(0));
}

// Rectangles of any size in the file: every coordinate is cut to the largest one, so the
// widths and heights computed from them (a scroll bar's button and thumb, an object's size)
// stay what they measure instead of wrapping around.
TEST(SkinLoad, RectanglesOfHostileSizeAreCutToTheLargestCoordinate)
{
    const int32_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    ButtonDefinition button;
    button.setName("Huge");
    button.rect = makeSkinRect(low, low, high, high);
    ScrollBarDefinition bar;
    bar.setName("Bar");
    // A source spanning almost the whole coordinate range, and below it a thumb whose left lies
    // past its right.
    bar.horizontal[kBarNormal].firstArrow.source = makeSkinRect(0, low + 1, 16, high - 1);
    bar.horizontal[kBarNormal].thumb.source = makeSkinRect(high, 0, low, 16);
    SkinRepository repository;
    ASSERT_TRUE(loadBytes(repository, skinFile(bodyOf({&button, &bar}))));
    const SkinObject *huge = repository.findObject("Huge");
    ASSERT_NE(huge, nullptr);
    const int32_t most = kSkinLargestCoordinate;
    EXPECT_EQ(huge->rect, makeSkinRect(-most, -most, most, most));
    EXPECT_EQ(huge->rect.width(), 2 * most);
    EXPECT_EQ(huge->rect.height(), 2 * most);
    const auto *loaded = dynamic_cast<const ScrollBarDefinition *>(repository.findObject("Bar"));
    ASSERT_NE(loaded, nullptr);
    // Once cut, the arrow spans -most to most, giving 2 * most, and the reversed thumb measures -2
    // * most, without wrapping around.
    EXPECT_EQ(loaded->buttonSize(), 2 * most);
    EXPECT_EQ(loaded->minThumbSize(), -2 * most);
    // Honest rectangles, negative ones too, are read as they stand.
    button.rect = makeSkinRect(-12, -3, most, 40);
    // Loading again into the same repository replaces "Huge" with these values.
    ASSERT_TRUE(loadBytes(repository, skinFile(bodyOf({&button}))));
    EXPECT_EQ(repository.findObject("Huge")->rect, makeSkinRect(-12, -3, most, 40));
}

TEST(SkinStream, ReadsSeeksAndGrowsInWholeSteps)
{
    // The constructor argument is the growth step, here 10 bytes.
    MemoryStream stream(10);
    const uint8_t data[25] = {1, 2, 3};
    EXPECT_EQ(stream.write(data, 3), 3u);
    EXPECT_EQ(stream.capacity(), 3u);  // the first write allocates exactly
    EXPECT_EQ(stream.write(data, 25), 25u);
    EXPECT_EQ(stream.capacity(), 33u);  // 3 + 10 x ((25 + 3 - 3) / 10 + 1)
    EXPECT_EQ(stream.size(), 28u);
    // Seeks are clamped to the stream's bounds: 100 past the current position stops at the end
    // (28), and -100 from the start stops at 0.
    stream.seek(-5, kStreamFromEnd);
    EXPECT_EQ(stream.position(), 23u);
    stream.seek(100, kStreamFromCurrent);
    EXPECT_EQ(stream.position(), 28u);
    stream.seek(-100, kStreamFromStart);
    EXPECT_EQ(stream.position(), 0u);
    uint8_t out[40];
    std::memset(out, 0xEE, sizeof out);
    // The read returns only the 28 bytes held. At the end, a further read returns 0.
    EXPECT_EQ(stream.read(out, 40), 28u);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[28], 0xEE);  // past the end the destination keeps its bytes
    EXPECT_EQ(stream.read(out, 1), 0u);
}

}  // namespace
