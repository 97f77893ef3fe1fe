// The key colour of pictures stored with 16 bits a pixel: their channels keep 5 or 6 bits, so
// the skin's key (magenta, #FF00FF) reads back as #F800F8 and matches only when compared in the
// picture's own form. Pictures made by hand (5-6-5 with bit-field masks, plain 5-5-5, 24-bit)
// go through a skin file, and the shape made by key colour must have holes where the key is.
#include <gtest/gtest.h>

#include "key_region.h"
#include "rasterimage.h"
#include "skin_test_support.h"

namespace {

constexpr SkinColor kKey = skinRgb(0xFF, 0x00, 0xFF);

// A one-row 24-bit BMP of the given colours.
Bytes bmp24(const std::vector<SkinColor> &pixels)
{
    const uint32_t row = static_cast<uint32_t>((pixels.size() * 3 + 3) & ~size_t{3});
    Bytes b{'B', 'M'};
    put32(b, 54 + row);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(pixels.size()));
    put32(b, 1);
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    for (SkinColor c : pixels) {
        b.push_back(skinBlue(c));
        b.push_back(skinGreen(c));
        b.push_back(skinRed(c));
    }
    b.resize(54 + row, 0);
    return b;
}

TEST(KeyColour, SixteenBitPicturesCompareTheKeyInTheirOwnForm)
{
    const uint32_t rgb565[3] = {0xF800, 0x07E0, 0x001F};
    // Pixels: key, red, key, blue (in each picture's own form).
    struct Case {
        const char *what;
        Bytes file;
        SkinColor mask;
    } cases[] = {
        {"5-6-5 with bit fields", bmp16({0xF81F, 0xF800, 0xF81F, 0x001F}, rgb565), skinRgb(0xF8, 0xFC, 0xF8)},
        {"plain 16-bit (5-5-5)", bmp16({0x7C1F, 0x7C00, 0x7C1F, 0x001F}, nullptr), skinRgb(0xF8, 0xF8, 0xF8)},
        {"24-bit", bmp24({kKey, skinRgb(0xFF, 0, 0), kKey, skinRgb(0, 0, 0xFF)}), 0x00FFFFFFu},
    };
    const std::vector<SkinRect> holes{makeSkinRect(1, 0, 2, 1), makeSkinRect(3, 0, 4, 1)};
    for (const Case &c : cases) {
        SkinRepository repository;
        ASSERT_TRUE(loadSkinWithFile(repository, c.file, kRasterFormatBmp)) << c.what;
        const RasterImage *picture = repository.findImage("pic");
        ASSERT_NE(picture, nullptr) << c.what;
        EXPECT_EQ(repository.imageKeyMask("pic"), c.mask) << c.what;
        EXPECT_EQ(keyColorRuns(*picture, kKey, repository.imageKeyMask("pic")), holes) << c.what;
    }
    // Compared with every bit, the 16-bit key never matches: no holes at all.
    SkinRepository sixteen;
    ASSERT_TRUE(loadSkinWithFile(sixteen, cases[0].file, kRasterFormatBmp));
    EXPECT_EQ(keyColorRuns(*sixteen.findImage("pic"), kKey), std::vector<SkinRect>{makeSkinRect(0, 0, 4, 1)});
    EXPECT_EQ(sixteen.imageKeyMask("no such picture"), 0x00FFFFFFu);
}

TEST(KeyColour, MaskOfTheFileHeaders)
{
    Bytes tga(18, 0);
    tga[2] = 2;
    tga[16] = 16;
    EXPECT_EQ(pictureKeyMask(tga, kRasterFormatTga), skinRgb(0xF8, 0xF8, 0xF8));
    tga[16] = 24;
    EXPECT_EQ(pictureKeyMask(tga, kRasterFormatTga), 0x00FFFFFFu);
    // Short or foreign bytes keep every bit.
    EXPECT_EQ(pictureKeyMask(Bytes{'B', 'M', 0, 0}, kRasterFormatBmp), 0x00FFFFFFu);
    EXPECT_EQ(pictureKeyMask(Bytes(60, 0), kRasterFormatBmp), 0x00FFFFFFu);
    const uint32_t cut[3] = {0xF800, 0x07E0, 0x001F};
    Bytes truncated = bmp16({0xF81F}, cut);
    truncated.resize(14 + 40 + 4);  // the masks cut off: read as plain 5-5-5
    EXPECT_EQ(pictureKeyMask(truncated, kRasterFormatBmp), skinRgb(0xF8, 0xF8, 0xF8));
}

}  // namespace
