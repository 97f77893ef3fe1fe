// Prints what the result list shows of headwords: each term of the headword expanded by the
// entry-markup expander and laid out by the result-list model on a line wide enough that
// only the markup's own blocks and line ends break it. The source oracle
// (source_oracle.py) compares this with the FreeDict data.
//
//   lxd_shown_text LANGUAGE MAX_LINES MODULE.lxd... < headwords
//
// LANGUAGE is the search language's number; MAX_LINES limits each term as the main list's
// standard search does (0: no limit). For each headword read (one a line) it prints
// "= headword", then for every term of exactly that headword "- term" and its lines.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "resultlist/lxlistbox.h"
#include "resultlist/lxmarkupexpander.h"
#include "search/lxdatamanager.h"
#include "search/lxdmiterator.h"

namespace {

std::string utf8(const lxstring &s)
{
    lxstring u(s);
    u.setEncoding(LXEncodingUtf8);
    return std::string(u.c_str(), static_cast<size_t>(u.size()));
}

// A renderer whose every character is one pixel wide: nothing wraps on its wide line.
class PlainLayout : public LXListBox {
public:
    explicit PlainLayout(LXDataManager *dm) : LXListBox(dm, LXLRectangle(0, 0, 1000000, 1000000))
    {
        setLineHeight(1);
    }
    void getScrollBarInfo(int32_t &value, int32_t &min, int32_t &max, int32_t &page) override
    {
        value = min = max = page = 0;
    }
    void setStyle(uint32_t flags) override { m_style = flags; }
    uint32_t getStyle() override { return m_style; }
    void setColor(LXLColor color) override { m_color = color; }
    LXLColor getColor() override { return m_color; }
    void setScrollBarInfo(int32_t, int32_t, int32_t, int32_t) override {}
    void eraseBackground() override {}
    void fillRect(const LXLRectangle &, LXLColor) override {}
    void frameRect(const LXLRectangle &, LXLColor) override {}
    int32_t getCharWidth(uint32_t cp) override { return cp == 0 ? 0 : 1; }
    void drawString(const lxstring &, int32_t, int32_t, int) override {}

    // The lines the display text makes, each a line of the output.
    std::string lines(const lxstring &display, uint32_t maxLines)
    {
        clearScreenBuffer();
        LXListIterator<LXLCharInfo> at = const_cast<LXList<LXLCharInfo> &>(getScreenBuffer()).end();
        int32_t x = 0, y = 0;
        addFormattedStringToScreenBuffer(at, display, x, y, false, maxLines);
        std::string out;
        lxstring line(LXEncodingUtf8);
        int32_t lineY = -1;
        for (LXListConstIterator<LXLCharInfo> c = getScreenBuffer().begin(); !c.isAtEnd(); ++c) {
            if (c->codePoint == 0)
                continue;
            if (c->y != lineY && lineY >= 0) {
                out += "  " + utf8(line) + "\n";
                line.clear();
            }
            lineY = c->y;
            line += c->codePoint;
        }
        if (lineY >= 0)
            out += "  " + utf8(line) + "\n";
        return out;
    }

private:
    uint32_t m_style = 0;
    LXLColor m_color = 1;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::cerr << "usage: lxd_shown_text LANGUAGE MAX_LINES MODULE.lxd... < headwords\n";
        return 2;
    }
    const LXLanguage language = static_cast<LXLanguage>(std::atoi(argv[1]));
    const uint32_t maxLines = static_cast<uint32_t>(std::atoi(argv[2]));
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    const LXMarkupExpander *expander = LXMarkupExpander::shared();
    if (!dm || !expander) {
        std::cerr << "lxd_shown_text: out of memory\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        int refused = dm->addDictionaryModule(lxstring(argv[i], LXEncodingUtf8));
        if (refused != 0) {
            std::cerr << "lxd_shown_text: " << argv[i] << " refused (" << refused << ")\n";
            return 1;
        }
    }
    LXList<LXModuleType> modules;
    dm->getDictionaryList(modules);
    if (modules.empty()) {
        std::cerr << "lxd_shown_text: no dictionary\n";
        return 1;
    }
    const LXModuleType &m = *modules.begin();
    const LXLanguage other = m.language1 == language ? m.language2 : m.language1;
    PlainLayout layout(dm.get());
    std::string word;
    while (std::getline(std::cin, word)) {
        std::cout << "= " << word << "\n";
        const lxstring wanted(word.c_str(), LXEncodingUtf8);
        LXDMIterator it;
        dm->find(wanted, language, other, m.product, it);
        // The headword's terms lie under the key the search found (an expression under
        // the key of one of its words, among the other terms of that key).
        lxstring firstKey;
        for (int guard = 0; !it.isAtEnd() && guard < 100000; ++it, ++guard) {
            const LXTerm &term = *it;
            if (guard == 0)
                firstKey = term.getSearchKey();
            else if (term.getSearchKey().compare(firstKey, LXLanguageNone) != 0)
                break;
            if (utf8(term.getHeadword()) != word)
                continue;
            lxstring display;
            expander->getDisplayText(it, display, LXMarkupExpander::MarkWords);
            std::cout << "- term\n" << layout.lines(display, maxLines);
        }
    }
    return 0;
}
