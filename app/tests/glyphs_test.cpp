// Every letter of the sample dictionaries' pronunciations, and every mark the result list draws in
// its Unicode face, has a glyph in each face the program names: drawn in that face, it must not
// look like the face's missing-glyph box (its glyph 0). Under Wine the faces are the prefix's
// mapping to Debian's fonts (scripts/wine-fonts.sh), so this checks that mapping too.
#include "format/lxd.h"
#include "lxwinlistbox.h"
#include "model/lxterm.h"
#include "search/lxdatamanager.h"
#include "settings.h"
#include "test_app.h"
#include "testing/lxtest_samples.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The sample dictionaries (all their modules); pronunciations are terms' features.
const char* const kSampleDictionaries[] = {"english-french",     "english-german", "english-spanish",
                                           "english-italian",    "english-portuguese", "french-german"};

// The marks the markup expander puts into the list's Unicode face: the usage diamond before
// examples, the arrow of cross references and the sign of approximate equivalents.
const uint32_t kUnicodeFaceMarks[] = {0x22C4, 0x2192, 0x2248};

// A code point that no font maps (unassigned): it must draw the box, or the probe sees nothing.
const uint32_t kUnassigned = 0x0378;

// The result list's size, tenths of a point, as the view sets it without a stored one.
const int kListSize = 90;

// The code points of every pronunciation in the sample dictionaries; false (with the test
// failed, naming the missing module) when a dictionary is missing.
bool pronunciationLetters(std::set<uint32_t>& letters) {
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    for (const char* name : kSampleDictionaries) {
        std::vector<std::string> paths;
        if (!lx_findSampleModules(name, paths)) return false;
        for (const std::string& path : paths) {
            LXD module(dm->getCompressor(), dm->getTokenizer());
            if (!module.validate(lxstring(path.c_str(), 0))) {
                ADD_FAILURE() << "not a module: " << path;
                return false;
            }
            module.readAllTerms([&](LXTerm& term) {
                for (auto f = term.getFeatures().begin(); !f.isAtEnd(); ++f)
                    if ((*f).first == LXFeaturePronunciation)
                        for (auto c = (*f).second.begin(); !c.isAtEnd(); ++c) letters.insert(*c);
            });
        }
    }
    return true;
}

// Draws into a white 32-bit DIB and keeps the pixels of each drawing.
class GlyphCanvas {
public:
    GlyphCanvas() {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kSide;
        bi.bmiHeader.biHeight = -kSide;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~GlyphCanvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    bool ready() const { return dc_ && bitmap_ && bits_; }
    HDC dc() const { return dc_; }

    // The pixels of one character drawn as text (the font's own mapping and its linked fonts).
    std::vector<uint32_t> character(uint32_t c) {
        clear();
        std::wstring text;
        if (c > 0xFFFF) {
            text += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(c);
        }
        TextOutW(dc_, kMargin, kMargin, text.c_str(), static_cast<int>(text.size()));
        return pixels();
    }
    // The pixels of the font's glyph 0, the box it draws for a character it has no glyph of.
    std::vector<uint32_t> missingGlyph() {
        clear();
        const WORD zero = 0;
        ExtTextOutW(dc_, kMargin, kMargin, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&zero), 1, nullptr);
        return pixels();
    }

private:
    static constexpr int kSide = 64, kMargin = 8;
    void clear() {
        RECT r{0, 0, kSide, kSide};
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(0, 0, 0));
    }
    std::vector<uint32_t> pixels() {
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits_);
        return std::vector<uint32_t>(p, p + kSide * kSide);
    }
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

std::string hex(uint32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
    return b;
}

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST(Glyphs, EveryPronunciationLetterHasAGlyphInEveryFaceTheProgramNames) {
    testApp();
    std::set<uint32_t> letters;
    if (!pronunciationLetters(letters)) return;
    // The IPA the user reads in "house of ill fame /hausɔfilfeim/" is among them.
    for (uint32_t ipa : {0x0254u, 0x0259u, 0x028Cu, 0x02C8u}) ASSERT_TRUE(letters.count(ipa)) << hex(ipa);
    for (uint32_t mark : kUnicodeFaceMarks) letters.insert(mark);

    // The result list's faces (its configured default and its Unicode face) as the list builds them;
    // the view's controls and the skin's fonts (Arial), the dialogs (MS Shell Dlg), the skin's
    // default control font (MS Sans Serif) and the tooltip's preformatted text (Courier).
    const std::wstring listFace = loadRawString(8002);
    ASSERT_FALSE(listFace.empty());
    std::vector<LOGFONTW> faces = {LXWinListBox::styledFont(0, kListSize, listFace),
                                   LXWinListBox::styledFont(LXLStyleUnicode, kListSize, listFace)};
    for (const wchar_t* face : {L"Arial", L"MS Shell Dlg", L"MS Sans Serif", L"Courier"})
        faces.push_back(LXWinListBox::styledFont(0, kListSize, face));

    GlyphCanvas canvas;
    ASSERT_TRUE(canvas.ready());
    for (const LOGFONTW& lf : faces) {
        const std::string face = narrow(lf.lfFaceName);
        HFONT font = LXWinListBox::createPointFont(lf);
        ASSERT_TRUE(font) << face;
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        const std::vector<uint32_t> box = canvas.missingGlyph();
        // The probe itself: the box differs from a letter, and a character nobody has draws it.
        EXPECT_NE(canvas.character(L'a'), box) << face;
        EXPECT_EQ(canvas.character(kUnassigned), box) << face << ": an unassigned character draws the box";
        std::string boxed;
        for (uint32_t c : letters)
            if (c > 0x7F && canvas.character(c) == box) boxed += " " + hex(c);
        EXPECT_EQ(boxed, "") << face << " draws the missing-glyph box for these pronunciation letters and marks";
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

}  // namespace
