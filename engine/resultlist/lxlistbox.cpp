// The result-list model: settings, searches, scroll bar, drawing, pointer and keyboard
// input and the selection. The layout itself is in lxlistlayout.cpp.
#include "resultlist/lxlistbox.h"

#include "base/lxchar.h"
#include "base/lxutilities.h"
#include "model/lxstem.h"
#include "resultlist/lxlistcells.h"
#include "resultlist/lxmarkupexpander.h"
#include "search/lxdatamanager.h"
#include <new>
#include <string>

namespace {

using lxlistcells::CellIt;
using lxlistcells::following;
using lxlistcells::previous;
using lxlistcells::sameNode;

// The first cell of the target run (a marked word) that holds cell, on cell's line: the
// cell Up and Down click.
CellIt targetRunStart(CellIt cell)
{
    // Steps back while the cell before is also a target and lies on the same y. The run on this
    // line is found even when it wraps onto the next line. The walk stops at the buffer's first
    // cell.
    while (!cell.isAtBeginning() && (previous(cell)->flags & LXLCellTarget) && previous(cell)->y == cell->y)
        --cell;
    return cell;
}

// The caption with "<SEARCHSTRING>" (or another placeholder) standing for a marked word.
lxstring withWord(const lxstring &caption, const char *placeholder, const lxstring &word)
{
    // Every occurrence of the placeholder is replaced by the word wrapped in \SW and \sW. Caption
    // "No <SEARCHSTRING>" with word "cat" gives "No \SWcat\sW". Both the caption and the word are
    // converted to UTF-8 first, so the byte-level replacement sees one encoding.
    lxstring c(caption);
    c.setEncoding(LXEncodingUtf8);
    lxstring w("\\SW", LXEncodingUtf8);
    lxstring u(word);
    u.setEncoding(LXEncodingUtf8);
    w += u;
    w += "\\sW";
    LXUtilities::replaceAll(c, placeholder, w.c_str());
    return c;
}

// The word of a text made as marker + withWord(caption, "<SEARCHSTRING>", word); false when
// the text was not made from that caption, or memory runs out on the way.
bool wordOfCaptionText(const lxstring &text, const char *marker, const lxstring &caption, lxstring &word)
try {
    // Reverses withWord for the caption's first placeholder. The prefix is marker + the caption
    // text before the placeholder + "\SW", and the suffix is "\sW" + the text after it. The word
    // is whatever lies between them. With marker "\TM", caption "Not found: <SEARCHSTRING>." and
    // text "\TMNot found: \SWcat\sW.", the word is "cat".
    const std::string c(caption.c_str(), static_cast<size_t>(caption.size()));
    const size_t at = c.find("<SEARCHSTRING>");
    if (at == std::string::npos)
        return false;
    const std::string head = std::string(marker) + c.substr(0, at) + "\\SW";
    // sizeof of the literal counts its terminating zero, so subtracting 1 gives the placeholder's
    // length in characters.
    const std::string tail = "\\sW" + c.substr(at + sizeof "<SEARCHSTRING>" - 1);
    lxstring u(text);
    u.setEncoding(LXEncodingUtf8);
    const std::string t(u.c_str(), static_cast<size_t>(u.size()));
    // The length test comes first, so the two compares have enough characters and the middle
    // length computed below cannot go negative.
    if (t.size() < head.size() + tail.size() || t.compare(0, head.size(), head) != 0 ||
        t.compare(t.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    word = lxstring(t.substr(head.size(), t.size() - head.size() - tail.size()).c_str(), LXEncodingUtf8);
    return true;
} catch (const std::bad_alloc &) {
    return false;
}

bool sameIgnoringCaseAndAccents(const lxstring &a, const lxstring &b)
{
    return a.compare(b, true, true, LXLanguageNone) == 0;
}

// Whether a term filed under the key of the term at position has the word as its headword.
// Within one key, terms are ordered by part of speech before headword, so the word itself
// may come after others filed under it: the prefix "water" + U+2010 and "water" + U+2010 +
// "colour" come before the verb "water", "abaisser" before "s'abaisser".
bool keyHoldsHeadword(LXDMIterator position, const lxstring &word)
{
    // The key is copied because position moves on. The scan covers every consecutive term whose
    // key matches it, ignoring case and accents, up to the end of the dictionary.
    const lxstring key = (*position).getSearchKey();
    for (; !position.isAtEnd() && sameIgnoringCaseAndAccents((*position).getSearchKey(), key); ++position) {
        if (sameIgnoringCaseAndAccents((*position).getHeadword(), word))
            return true;
    }
    return false;
}

// Back to the first term of the position's headword: a headword record may hold the terms
// of other headwords filed under the same key ("dog barking", "Dog Star" and "dog" under
// "dog"), and those before it are not the headword's.
void toFirstTermOfHeadword(LXDMIterator &position)
{
    // Steps back one term at a time while the iterator is not already at a headword's first term
    // and the term before has exactly the same headword. The check that the decrement moved
    // (different position or term offset) stops an endless loop at a place where stepping back
    // does not move.
    while (!position.isAtBeginning() && !position.isAtFirstTermOfHeadword()) {
        LXDMIterator before(position);
        --before;
        if (before.isAtEnd() || !lx_sameText((*before).getHeadword(), (*position).getHeadword()) ||
            (before.getPosition() == position.getPosition() && before.getTermOffset() == position.getTermOffset()))
            break;
        position = before;
    }
}

// A headword without the markup of its Unicode face, as a word to look up.
lxstring plainHeadword(const lxstring &headword)
{
    // Only the \SU and \Su markers are removed; any other markup in the headword stays.
    lxstring h(headword);
    h.setEncoding(LXEncodingUtf8);
    LXUtilities::replaceAll(h, "\\SU", "");
    LXUtilities::replaceAll(h, "\\Su", "");
    return h;
}

// Linear scan by node identity. Gives -1 for an end iterator or a node that is not in the list,
// and cellAt turns -1 back into end.
int32_t indexOf(const LXList<LXLCharInfo> &list, const LXListConstIterator<LXLCharInfo> &it)
{
    if (it.isAtEnd())
        return -1;
    int32_t i = 0;
    for (LXListConstIterator<LXLCharInfo> c = list.begin(); !c.isAtEnd(); ++c, ++i) {
        if (c.getNode() == it.getNode())
            return i;
    }
    return -1;
}

// Index 0 is the first cell. A negative index, or one past the last cell, gives end, so a missing
// cell maps to a missing cell.
CellIt cellAt(LXList<LXLCharInfo> &list, int32_t index)
{
    CellIt it = list.begin();
    if (index < 0)
        return list.end();
    for (int32_t i = 0; i < index && !it.isAtEnd(); ++i)
        ++it;
    return it;
}

} // namespace

// What hitTest found: the cell itself, the first cell of its result, the cell's index within that
// result, how the point relates to the cell, the result's index and the cell's definition number.
// The defaults (result -1) describe no hit.
struct LXListBox::Hit {
    CellIt cell;
    CellIt resultStart;
    int32_t counter = 0;
    int32_t kind = HitOnCell;
    int32_t result = -1;
    int32_t definition = 0;
};

LXListBox::LXListBox()
{
    // The expander is shared rather than owned, and every constructor takes it the same way before
    // clear() sets the other members.
    m_expander = LXMarkupExpander::shared();
    clear();
}

LXListBox::LXListBox(LXDataManager *dataManager, const LXLRectangle &rect)
{
    m_expander = LXMarkupExpander::shared();
    clear();
    m_dataManager = dataManager;
    // Records the module-set generation so positionsCurrent can later tell whether the stored
    // positions came from the current modules.
    m_moduleGeneration = dataManager ? dataManager->getModuleSetGeneration() : 0;
    m_rect = rect;
}

LXListBox::LXListBox(const LXListBox &other)
{
    m_expander = LXMarkupExpander::shared();
    clear();
    // clear() runs first so every member starts from its default before copyFrom overwrites the
    // copied ones.
    copyFrom(other);
}

LXListBox &LXListBox::operator=(const LXListBox &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

LXListBox::~LXListBox() {}

// Copies member by member but keeps this object's expander. Cell iterators are not copied as they
// stand: they are rebuilt against this object's own buffer after it has been copied.
void LXListBox::copyFrom(const LXListBox &o)
{
    m_rect = o.m_rect;
    m_lineHeight = o.m_lineHeight;
    m_style = o.m_style;
    m_color = o.m_color;
    for (int i = 0; i < kCaptionCount; ++i)
        m_captions[i] = o.m_captions[i];
    m_searchType = o.m_searchType;
    m_dataManager = o.m_dataManager;
    m_searchLanguage = o.m_searchLanguage;
    m_translationLanguage = o.m_translationLanguage;
    m_product = o.m_product;
    m_maxLinesPerTerm = o.m_maxLinesPerTerm;
    m_verbStemStrategy = o.m_verbStemStrategy;
    m_approximate = o.m_approximate;
    m_approxPrefix = o.m_approxPrefix;
    m_searchString = o.m_searchString;
    m_searchedLanguage = o.m_searchedLanguage;
    m_moduleGeneration = o.m_moduleGeneration;
    m_keptPlace = o.m_keptPlace;
    m_hasKeptPlace = o.m_hasKeptPlace;
    m_texts = o.m_texts;
    m_positions = o.m_positions;
    m_nRegexMatches = o.m_nRegexMatches;
    m_regexOptions = o.m_regexOptions;
    m_regexIterator = o.m_regexIterator;
    m_regexCancelled = o.m_regexCancelled;
    m_buffer = o.m_buffer;
    // The iterators refer to the corresponding cells of this buffer.
    m_topVisible = cellAt(m_buffer, indexOf(o.m_buffer, o.m_topVisible));
    m_lastVisible = cellAt(m_buffer, indexOf(o.m_buffer, o.m_lastVisible));
    m_pressed = cellAt(m_buffer, indexOf(o.m_buffer, o.m_pressed));
    m_scrollValue = o.m_scrollValue;
    m_scrollMin = o.m_scrollMin;
    m_scrollMax = o.m_scrollMax;
    m_scrollPage = o.m_scrollPage;
    m_selectedTerm = o.m_selectedTerm;
    m_hasSelectedTerm = o.m_hasSelectedTerm;
    m_selectedPosition = o.m_selectedPosition;
    m_selectedOffset = o.m_selectedOffset;
    m_selectedDefinition = o.m_selectedDefinition;
    m_selStart = o.m_selStart;
    m_selEnd = o.m_selEnd;
    m_pressedKind = o.m_pressedKind;
    m_penDown = o.m_penDown;
    m_indentFirst = o.m_indentFirst;
    m_indentContinuation = o.m_indentContinuation;
    m_indentTranslation = o.m_indentTranslation;
}

// Resets every setting and all state to its default. The selection range is start 0 and end -1,
// which is empty, and the selected definition is -1 for none.
void LXListBox::clear()
{
    m_rect = LXLRectangle();
    m_lineHeight = 0;
    m_style = 0;
    m_color = LXLColorText;
    for (int i = 0; i < kCaptionCount; ++i)
        m_captions[i] = lxstring(LXEncodingUtf8);
    m_searchType = StemSearch;
    m_dataManager = nullptr;
    m_searchLanguage = LXLanguageNone;
    m_translationLanguage = LXLanguageNone;
    m_product = LXDataManager::DefaultProduct;
    m_maxLinesPerTerm = 1;
    m_verbStemStrategy = LXStemOnePerVerb;
    m_approximate = true;
    m_approxPrefix = kDefaultApproxPrefix;
    m_searchString = lxstring(LXEncodingUtf8);
    m_searchedLanguage = LXLanguageNone;
    m_moduleGeneration = 0;
    m_keptPlace = BrowsePlace();
    m_hasKeptPlace = false;
    m_texts.clear();
    m_positions.clear();
    m_nRegexMatches = 0;
    m_regexOptions = LXDMRegexOptions();
    m_regexIterator.clear();
    m_regexCancelled = false;
    clearScreenBuffer();
    m_scrollValue = m_scrollMin = m_scrollMax = m_scrollPage = 0;
    m_selectedTerm.clear();
    m_hasSelectedTerm = false;
    m_selectedPosition = 0;
    m_selectedOffset = 0;
    m_selectedDefinition = -1;
    m_selStart = 0;
    m_selEnd = -1;
    m_pressedKind = HitOnCell;
    m_penDown = false;
    m_indentFirst = kDefaultIndentFirst;
    m_indentContinuation = kDefaultIndentContinuation;
    m_indentTranslation = kDefaultIndentTranslation;
}

// ---- Settings ----

void LXListBox::setLXDManager(LXDataManager *dataManager)
{
    guarded([&] {
        // Setting the same manager again leaves everything as it is. Otherwise the positions found
        // through the old manager are dropped, and the generation is taken from the new one.
        if (dataManager == m_dataManager)
            return;
        dropPositions();
        m_dataManager = dataManager;
        m_moduleGeneration = dataManager ? dataManager->getModuleSetGeneration() : 0;
        fillScreenBuffer();
    });
}

bool LXListBox::positionsCurrent() const
{
    // Without a manager there is nothing to go stale, so the positions count as current.
    return !m_dataManager || m_dataManager->getModuleSetGeneration() == m_moduleGeneration;
}

// Empties the results, their texts, the regex state, the pen, the buffer and the selection. The
// search string, the search type and the languages are kept, so followModuleSet can run the search
// again afterwards.
void LXListBox::dropPositions()
{
    m_positions.clear();
    m_texts.clear();
    m_regexIterator.clear();
    m_nRegexMatches = 0;
    m_penDown = false;
    clearScreenBuffer();
    clearSelection();
}

// Called at the start of most input and drawing entry points. When the module set has changed, it
// restores the list in one of four ways: a regex search is ended, a browse list returns to its
// place, a stem search is run again and scrolled back, and any other list is just refilled.
void LXListBox::followModuleSet()
{
    guarded([&] {
        if (positionsCurrent())
            return;
        m_moduleGeneration = m_dataManager->getModuleSetGeneration();
        // Computed before dropPositions, which clears the positions and the buffer that these
        // lines read from.
        const bool searched = !m_positions.empty() || !m_searchString.empty();
        // A browse list stays where the user scrolled it, a stem list as far down as it was.
        BrowsePlace place;
        bool browsed = browsePlace(place);
        if (!browsed && m_hasKeptPlace && m_searchType == Browse) {
            place = m_keptPlace;
            browsed = true;
        }
        m_hasKeptPlace = false;
        // Pixel distance from the buffer's first line to the top visible line, for restoring how
        // far a stem list was scrolled.
        const int32_t scrolled = !bufferEmpty() && !m_topVisible.isAtEnd() ? m_topVisible->y - m_buffer.begin()->y : 0;
        dropPositions();
        if (m_searchType == RegexSearch) {
            // The stepped search cannot go on in modules that are gone.
            m_regexCancelled = true;
            fillScreenBuffer();
        } else if (browsed) {
            browseTo(place);
            // Between the modules' closing and their loading again (a download) nothing is
            // there to show: the place waits for them.
            if (m_positions.empty()) {
                m_keptPlace = place;
                m_hasKeptPlace = true;
            }
        } else if (searched) {
            find(m_searchString, m_searchedLanguage);
            // The check comes after find because find can switch a stem search to Browse. Then no
            // pixel scroll is applied.
            if (m_searchType == StemSearch && scrolled > 0)
                scrollScreenBuffer(scrolled);
        } else {
            fillScreenBuffer();
        }
    });
}

// Finds which result holds the top visible cell by counting the cells marked as a result's first.
// The first such cell gives index 0. It then walks the positions up to that result, counting how
// many consecutive results before it share its headword. With headwords [dog, dog, dog star] and
// the top in result 1, the place is "dog", term 1 of that headword, plus the pixel offset within
// the result.
bool LXListBox::browsePlace(BrowsePlace &place)
{
    if (m_searchType != Browse || bufferEmpty() || m_topVisible.isAtEnd())
        return false;
    // The top result is the last one that starts at or before the top visible cell.
    uint32_t index = 0;
    bool started = false;
    int32_t resultTop = 0;
    for (CellIt c = m_buffer.begin(); !c.isAtEnd(); ++c) {
        if (c->flags & LXLCellFirst) {
            if (started)
                ++index;
            started = true;
            resultTop = c->y;
        }
        if (sameNode(c, m_topVisible))
            break;
    }
    // The positions' terms are copies the iterators own: read, they touch no module.
    LXListIterator<LXDMIterator> p = m_positions.begin();
    uint32_t sameHeadword = 0;
    for (uint32_t k = 0; k < index && !p.isAtEnd(); ++k, ++p) {
        LXListIterator<LXDMIterator> next = p;
        ++next;
        sameHeadword = !next.isAtEnd() && (*next)->getHeadword() == (*p)->getHeadword() ? sameHeadword + 1 : 0;
    }
    // A result past the positions, or one whose term has no headword, yields no place.
    if (p.isAtEnd() || (*p)->getHeadword().empty())
        return false;
    place.headword = (*p)->getHeadword();
    place.termOfHeadword = sameHeadword;
    place.offset = m_topVisible->y - resultTop;
    return true;
}

// Looks the headword up, then steps forward over at most termOfHeadword further terms with the
// same headword, stopping early when the headword changes. Browsing restarts there and the list is
// scrolled by the saved pixel offset.
void LXListBox::browseTo(const BrowsePlace &place)
{
    LXDMIterator it;
    m_dataManager->find(place.headword, m_searchedLanguage, getOtherLanguage(m_searchedLanguage), m_product, it);
    // The headword sorts after every term, so the dictionary's last term is used.
    if (it.isAtEnd())
        --it;
    for (uint32_t k = 0; k < place.termOfHeadword && !it.isAtEnd(); ++k) {
        LXDMIterator next = it;
        ++next;
        if (next.isAtEnd() || next->getHeadword() != place.headword)
            break;
        it = next;
    }
    browseFrom(it);
    clearScreenBuffer();
    clearSelection();
    fillScreenBuffer();
    if (place.offset > 0)
        scrollScreenBuffer(place.offset);
}

void LXListBox::setRect(const LXLRectangle &rect)
{
    guarded([&] {
        if (rect == m_rect)
            return;
        // Cell positions depend on the rectangle, so the selection cannot carry over and is
        // cleared before the refill.
        m_rect = rect;
        clearSelection();
        fillScreenBuffer();
    });
}

void LXListBox::setLineHeight(int32_t h)
{
    if (h == m_lineHeight)
        return;
    // Only the last visible cell is recomputed here, and the buffer is not refilled.
    m_lineHeight = h;
    // Cells laid out before keep their old height until the buffer is refilled.
    m_lastVisible = m_buffer.end();
    setLastVisibleChar();
}

void LXListBox::setIndents(int32_t first, int32_t continuation, int32_t translation)
{
    m_indentFirst = first;
    m_indentContinuation = continuation;
    m_indentTranslation = translation;
}

LXLanguage LXListBox::getOtherLanguage(LXLanguage language) const
{
    // A language other than the search language, or the search language itself, gives the other
    // side of the pair. With search en and translation de, en gives de and de gives en.
    return language == m_searchLanguage ? m_translationLanguage : m_searchLanguage;
}

void LXListBox::setCaption(int32_t index, const lxstring &text)
{
    guarded([&] {
        // An out-of-range index is ignored. The new caption is stored as UTF-8 and compared with
        // the old one, so setting the same words again causes no layout.
        if (index < 0 || index >= kCaptionCount)
            return;
        const lxstring old = m_captions[index];
        m_captions[index] = text;
        m_captions[index].setEncoding(LXEncodingUtf8);
        if (old == m_captions[index])
            return;
        // Caption 0 alone in an empty list, and the status line that ends a regular-expression
        // list, were laid out in the old words: laid out again, where the list was scrolled to.
        const bool regexStatus = index >= CaptionRegexFinished && m_searchType == RegexSearch;
        // Captions from CaptionRegexFinished upward are the regex status lines. This branch
        // returns whether or not the caption was shown.
        if ((index == CaptionEmpty && m_positions.empty()) || regexStatus) {
            const int32_t scrolled =
                !bufferEmpty() && !m_topVisible.isAtEnd() ? m_topVisible->y - m_buffer.begin()->y : 0;
            fillScreenBuffer();
            if (scrolled > 0)
                scrollScreenBuffer(scrolled);
            return;
        }
        // The not-found line and the suggestions are texts of the results, made from their
        // captions when the search ran: a new caption (another interface language) remakes them,
        // so that the list does not keep the old language's words beside the new.
        const char *marker = index == CaptionNotFound ? "\\TM" : index == CaptionSuggestion ? "\\TE" : nullptr;
        if (!marker || old == m_captions[index] || m_searchType != StemSearch)
            return;
        // The selection counts characters of its result's text: in a remade text it follows the
        // characters it marked.
        const CellIt selected = selectedCell();
        const int32_t selectedResult = resultIndexOf(selected);
        const bool selectedTarget = !selected.isAtEnd() && (selected->flags & LXLCellTarget);
        lxstring marked(LXEncodingUtf8);
        getSelectedString(marked);
        bool remade = false, selectionRemade = false;
        int32_t i = 0;
        // Every text that can be parsed back with the old caption is rebuilt from the new caption
        // with the same word. Other results' texts stay as they are.
        for (LXListIterator<lxstring> t = m_texts.begin(); !t.isAtEnd(); ++t, ++i) {
            lxstring word;
            if (!wordOfCaptionText(*t, marker, old, word))
                continue;
            *t = lxstring(marker, LXEncodingUtf8) + withWord(m_captions[index], "<SEARCHSTRING>", word);
            remade = true;
            selectionRemade = selectionRemade || i == selectedResult;
        }
        if (!remade)
            return;
        fillScreenBuffer();
        if (selectionRemade)
            reselect(selectedResult, marked, selectedTarget);
    });
}

// Counts the result terminators (code point 0) before the cell. In the buffer "ab\0cd\0" the cell
// 'd' has one terminator before it and belongs to result 1. An end iterator gives -1.
int32_t LXListBox::resultIndexOf(CellIt cell)
{
    if (cell.isAtEnd())
        return -1;
    int32_t index = 0;
    for (CellIt c = m_buffer.begin(); !sameNode(c, cell); ++c) {
        if (c->codePoint == 0)
            ++index;
    }
    return index;
}

// Selects the first run of cells of a result that spells the text, its first cell a click
// target or not as given; without one (or with an empty text) nothing is selected.
void LXListBox::reselect(int32_t result, const lxstring &text, bool target)
{
    // The first loop stops just after the result-th terminator, at the result's first cell. From
    // each cell of that result whose target flag matches, it tries to read the wanted code points
    // in order. The first full match is selected.
    const std::u32string wanted = LXUtilities::codePoints(text);
    CellIt it = m_buffer.begin();
    for (int32_t k = 0; k < result && !it.isAtEnd(); ++it) {
        if (it->codePoint == 0)
            ++k;
    }
    for (; !wanted.empty() && !it.isAtEnd() && it->codePoint != 0; ++it) {
        if (((it->flags & LXLCellTarget) != 0) != target)
            continue;
        CellIt last = it;
        size_t n = 0;
        for (CellIt c = it; n < wanted.size() && !c.isAtEnd() && c->codePoint == wanted[n]; ++c, ++n)
            last = c;
        if (n == wanted.size()) {
            setSelectionRange(it, last);
            return;
        }
    }
    clearSelection();
}

const lxstring &LXListBox::getCaption(int32_t index) const
{
    // A static empty string lets an out-of-range index still return a reference.
    static const lxstring none;
    return index >= 0 && index < kCaptionCount ? m_captions[index] : none;
}

// All three values are read from the regex iterator, for showing the search's progress.
void LXListBox::getRegexSearchPosition(uint32_t &min, uint32_t &max, uint32_t &position) const
{
    min = m_regexIterator.getMinPosition();
    max = m_regexIterator.getMaxPosition();
    position = m_regexIterator.getPosition();
}

void LXListBox::setLanguages(LXLanguage search, LXLanguage translation, uint32_t product, bool redraw)
{
    guarded([&] {
        if (!m_dataManager)
            return;
        // Synonyms are always kept in the translation slot. Asking for (LXSynonyms, en) stores
        // search en and translation LXSynonyms.
        if (search == LXSynonyms) {
            search = translation;
            translation = LXSynonyms;
        }
        if (search == m_searchLanguage && translation == m_translationLanguage && product == m_product)
            return;
        m_searchLanguage = search;
        m_translationLanguage = translation;
        m_product = product;
        // The new language pair starts a fresh result set, taken at the current generation. Any
        // place kept from before is dropped because it belongs to the old pair.
        m_moduleGeneration = m_dataManager->getModuleSetGeneration();
        m_hasKeptPlace = false;
        dropPositions();
        if (redraw) {
            showEmptyScrollBar();
            draw(true);
        }
    });
}

uint32_t LXListBox::getResultCount() const
{
    // The list has no stored count here, so the positions are counted one by one.
    uint32_t n = 0;
    for (LXListConstIterator<LXDMIterator> p = m_positions.begin(); !p.isAtEnd(); ++p)
        ++n;
    return n;
}

// ---- Searching ----

void LXListBox::browseFind(const lxstring &text, LXDMIterator &position)
{
    // Always searches in the search language, whichever language the last search used.
    LXLanguage lang = m_searchLanguage;
    m_dataManager->find(text, lang, getOtherLanguage(lang), m_product, position);
    if (position.isAtEnd())
        --position;
}

void LXListBox::find(const lxstring &text, LXLanguage language)
{
    guarded([&] {
        if (!m_dataManager)
            return;
        // Positions of an older module set are dropped unread.
        if (!positionsCurrent())
            dropPositions();
        m_moduleGeneration = m_dataManager->getModuleSetGeneration();
        m_hasKeptPlace = false;
        m_searchedLanguage = language;
        // The results are emptied before the branch on search type, so every kind of search starts
        // from an empty list.
        m_positions.clear();
        m_texts.clear();
        m_searchString = text;
        m_searchString.setEncoding(LXEncodingUtf8);
        const LXLanguage other = getOtherLanguage(language);

        if (m_searchType == Browse) {
            LXDMIterator it;
            // Shows one position, at or after the text, or the last term when the text sorts after
            // all of them.
            m_dataManager->find(m_searchString, language, other, m_product, it);
            if (it.isAtEnd())
                --it;
            if (!it.isAtEnd())
                appendPosition(it);
        } else if (m_searchType == RegexSearch) {
            // Starts the search only. Each later step and each match is handled by
            // continueRegexSearch.
            m_regexIterator.clear();
            m_nRegexMatches = 0;
            m_regexCancelled = false;
            // A pattern that does not compile matches nothing: the search ends at once
            // instead of stepping through the whole dictionary.
            if (!m_searchString.empty() &&
                !m_dataManager->initRegex(m_searchString, language, other, m_product, m_regexOptions, m_regexIterator))
                m_regexIterator.clear();
        } else if (!m_searchString.empty()) {
            // An empty search string finds nothing and leaves the list empty.
            LXStemResults stems;
            m_dataManager->getStems(stems, m_searchString, language, other, m_product, m_verbStemStrategy);
            if (!stems.empty()) {
                showStems(stems);
            } else if (!showNotFound(language, other)) {
                // The word is a headword after all (the stems found no module): browse there.
                m_searchType = Browse;
                // The type is now Browse, so the recursion takes the Browse branch and cannot come
                // back here. The return keeps this call from clearing and filling the buffer a
                // second time.
                find(text, language);
                return;
            }
        }
        // Runs after every branch except the early return, so the buffer always matches the new
        // positions.
        clearScreenBuffer();
        clearSelection();
        fillScreenBuffer();
        if (m_positions.empty())
            showEmptyScrollBar();
    });
}

void LXListBox::showStems(const LXStemResults &stems)
{
    // Counts headwords by comparing each result with the one before it. Results for "go" as a verb
    // and "go" as a noun count as one headword, and the list switches to browsing from the first
    // term of "go".
    uint32_t headwords = 0;
    const LXTerm *previous = nullptr;
    for (LXStemResults::const_iterator r = stems.begin(); !r.isAtEnd(); ++r) {
        const LXDMIterator &position = (*r).second;
        if (!previous || (*position).getHeadword() != previous->getHeadword())
            ++headwords;
        previous = &*position;
        appendPosition(position);
    }
    if (headwords != 1)
        return;
    // One headword: browse its entries from the first.
    m_searchType = Browse;
    LXDMIterator first = (*stems.begin()).second;
    toFirstTermOfHeadword(first);
    m_positions.clear();
    m_texts.clear();
    appendPosition(first);
}

// Appends a position to the shown ones, with its text.
void LXListBox::appendPosition(const LXDMIterator &position)
{
    // Positions and texts are appended together, so the two lists stay the same length and the
    // same index reaches a result's position and its text.
    m_positions.push_back(position);
    lxstring t;
    displayText(position, t);
    m_texts.push_back(t);
}

// Browsing starts over at one entry: it alone is shown (nothing at the end).
void LXListBox::browseFrom(const LXDMIterator &position)
{
    // An end iterator leaves the list empty, because nothing is appended for it.
    m_positions.clear();
    m_texts.clear();
    if (!position.isAtEnd())
        appendPosition(position);
}

// The position of the result that holds a cell (each result's cells end with a cell of
// code point 0); the end when there are fewer positions.
LXListIterator<LXDMIterator> LXListBox::positionOfCell(LXListIterator<LXLCharInfo> cell)
{
    // Uses the same terminator counting as resultIndexOf. A cell in the status line after the last
    // result gives end.
    uint32_t index = 0;
    for (CellIt c = m_buffer.begin(); !sameNode(c, cell); ++c) {
        if (c->codePoint == 0)
            ++index;
    }
    LXListIterator<LXDMIterator> p = m_positions.begin();
    for (uint32_t k = 0; k < index && !p.isAtEnd(); ++k)
        ++p;
    return p;
}

// True when it has built the list itself. The list is either empty because the dictionary has no
// terms, or a not-found line followed by any suggestions. False when the key's terms include the
// word as a headword, and then the caller browses there. The not-found line's position is the
// nearest term the lookup reached.
bool LXListBox::showNotFound(LXLanguage language, LXLanguage other)
{
    LXDMIterator it;
    m_dataManager->find(m_searchString, language, other, m_product, it);
    if (it.isAtEnd())
        --it;
    // Stepping back from end still gave end, so the dictionary holds no terms.
    if (it.isAtEnd())
        return true;
    if (keyHoldsHeadword(it, m_searchString))
        return false;
    m_positions.push_back(it);
    m_texts.push_back(lxstring("\\TM", LXEncodingUtf8) + withWord(m_captions[CaptionNotFound], "<SEARCHSTRING>", m_searchString));
    if (!m_approximate)
        return true;
    LXList<lxstring> matches;
    // Each suggestion is looked up separately, so clicking it reaches its own term. Its text is
    // built from the suggestion caption with a \TE marker.
    m_dataManager->getApproximateMatches(m_searchString, language, other, m_product, m_approxPrefix, matches);
    for (LXListIterator<lxstring> m = matches.begin(); !m.isAtEnd(); ++m) {
        LXDMIterator p;
        m_dataManager->find(*m, language, other, m_product, p);
        if (p.isAtEnd())
            --p;
        m_positions.push_back(p);
        m_texts.push_back(lxstring("\\TE", LXEncodingUtf8) + withWord(m_captions[CaptionSuggestion], "<SEARCHSTRING>", *m));
    }
    return true;
}

// Advances the search by one term per call, and true means call again. A match is appended and the
// list is redrawn straight away. The search stops at the end of the terms, or once
// kMaxRegexMatches matches have been shown. The final refill lays out the status line.
bool LXListBox::continueRegexSearch()
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (m_searchType != RegexSearch || m_regexIterator.isAtEnd() || m_nRegexMatches >= kMaxRegexMatches)
            return false;
        if (m_regexIterator.isRegexMatch()) {
            appendPosition(m_regexIterator);
            ++m_nRegexMatches;
            fillScreenBuffer();
            resetScrollBar();
            draw(true);
        }
        ++m_regexIterator;
        if (!m_regexIterator.isAtEnd())
            return true;
        fillScreenBuffer();
        resetScrollBar();
        draw(true);
        return false;
    });
}

void LXListBox::cancelRegexSearch()
{
    guarded([&] {
        followModuleSet();
        // The flag makes the search count as cancelled, and the refill shows this.
        m_regexCancelled = true;
        fillScreenBuffer();
    });
}

void LXListBox::closeRegexSearch()
{
    guarded([&] {
        followModuleSet();
        fillScreenBuffer();
    });
}

// ---- Scrolling ----

bool LXListBox::handleScrollEvent(int type, uint32_t position)
{
    // Types outside LXLEventLineUp..LXLEventThumb are refused. A page is one line less than the
    // rectangle holds, and at least one line: a height of 200 with lines of 20 gives 9 lines.
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (!m_dataManager || type < LXLEventLineUp || type > LXLEventThumb)
            return false;
        const int32_t lh = m_lineHeight;
        int32_t page = lh > 0 ? m_rect.height / lh - 1 : 0;
        if (page < 1)
            page = 1;
        switch (type) {
        case LXLEventLineUp:
        case LXLEventStepUp:
            scrollScreenBuffer(-lh);
            break;
        case LXLEventLineDown:
        case LXLEventStepDown:
            scrollScreenBuffer(lh);
            break;
        case LXLEventPageUp:
            scrollScreenBuffer(-lh * page);
            break;
        case LXLEventPageDown:
            scrollScreenBuffer(lh * page);
            break;
        case LXLEventThumb:
            // A browse list is not laid out as a whole. The thumb's offset and the bar's range are
            // handed to the dictionary iterator's move, and browsing restarts at the term it
            // reaches.
            if (m_searchType == Browse) {
                int32_t value = 0, min = 0, max = 0, pg = 0;
                getScrollBarInfo(value, min, max, pg);
                LXDMIterator it;
                m_dataManager->begin(m_searchLanguage, m_translationLanguage, m_product, it);
                const int64_t range = static_cast<int64_t>(max) - min + 1;
                const int64_t offset = static_cast<int64_t>(position) - min;
                if (range > 0 && offset >= 0)
                    it.move(static_cast<uint32_t>(offset), static_cast<uint32_t>(range));
                if (it.isAtEnd())
                    --it;
                browseFrom(it);
                fillScreenBuffer();
            } else if (!bufferEmpty()) {
                // Other lists are laid out whole. The thumb value counts lines: the walk counts
                // changes of y and puts the top at the first cell of line number position, or of
                // the last line when there are fewer.
                CellIt it = m_buffer.begin();
                CellIt lineStart = it;
                uint32_t line = 0;
                int32_t y = it->y;
                for (; !it.isAtEnd() && line < position; ++it) {
                    if (it->y != y) {
                        y = it->y;
                        ++line;
                        lineStart = it;
                    }
                }
                m_topVisible = lineStart;
                setLastVisibleChar();
            }
            break;
        }
        return true;
    });
}

void LXListBox::scaleScrollRange(uint32_t min, uint32_t max, uint32_t value, int32_t &scaledValue,
                                 int32_t &scaledMax, uint32_t &step)
{
    const uint32_t span = max > min ? max - min : 0;
    // The step keeps the scaled maximum at or below kMaxScrollSteps. Any span below
    // kMaxScrollSteps gives a step of 1 and unscaled values. A span of exactly kMaxScrollSteps
    // gives a step of 2.
    step = span / kMaxScrollSteps + 1;
    scaledValue = static_cast<int32_t>((value > min ? value - min : 0) / step);
    scaledMax = static_cast<int32_t>(span / step);
}

void LXListBox::resetScrollBar()
{
    guarded([&] {
        followModuleSet();
        if (!m_dataManager || m_positions.empty())
            return;
        uint32_t min = 0, max = 0, value = 0;
        // A browse list takes its range from the dictionary position of the result at the top.
        // Other lists use line numbers in the laid-out buffer.
        if (m_searchType == Browse) {
            // The result that holds the top visible cell, else the last result.
            LXListIterator<LXDMIterator> p = m_topVisible.isAtEnd() ? m_positions.end() : positionOfCell(m_topVisible);
            if (p.isAtEnd())
                p = --m_positions.end();
            max = p->getMaxPosition();
            min = p->getMinPosition();
            value = p->getPosition();
        } else if (m_lineHeight > 0 && !bufferEmpty()) {
            // The last cell's y divided by the line height gives the last line's index. A last y
            // of 380 with lines of 20 gives a maximum of 19.
            const int32_t last = (--m_buffer.end())->y;
            max = last > 0 ? static_cast<uint32_t>(last / m_lineHeight) : 0;
            min = 0;
            const int32_t top = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
            value = top > 0 ? static_cast<uint32_t>(top / m_lineHeight) : 0;
        }
        int32_t scaledValue = 0, scaledMax = 0;
        uint32_t step = 1;
        scaleScrollRange(min, max, value, scaledValue, scaledMax, step);
        // The page falls back to 8 lines while no line height is known.
        const int32_t page = m_lineHeight > 0 ? m_rect.height / m_lineHeight : 8;
        m_scrollMin = 0;
        // A scaled maximum of zero means there is nothing to scroll, and the bar is shown empty
        // instead.
        if (scaledMax > 0) {
            m_scrollValue = scaledValue;
            m_scrollMax = scaledMax;
            m_scrollPage = page;
            setScrollBarInfo(scaledValue, 0, scaledMax, page);
        } else {
            showEmptyScrollBar();
        }
    });
}

// A list whose results were emptied has nothing to scroll: the bar must not keep the place
// of the results it showed before.
void LXListBox::showEmptyScrollBar()
{
    m_scrollMin = 0;
    m_scrollValue = 0;
    m_scrollMax = 0;
    m_scrollPage = 1;
    setScrollBarInfo(0, 0, 0, 1);
}

// ---- Drawing ----

void LXListBox::draw(bool erase)
{
    guarded([&] {
        followModuleSet();
        if (erase)
            eraseBackground();
        if (!m_dataManager)
            return;
        // The selected term is highlighted before the terms are drawn.
        highlightSelectedTerm(LXLColorSelection);
        CellIt selectedResult;
        bool haveSelected = false;
        if (m_searchType == StemSearch) {
            CellIt sel = selectedCell();
            if (!sel.isAtEnd()) {
                selectedResult = resultStartOf(sel);
                haveSelected = true;
            }
        }
        const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
        CellIt it = m_topVisible;
        bool firstTerm = true;
        // The loop has no step of its own. It ends only through drawTerm moving it on, or when the
        // next term starts below the rectangle.
        while (!it.isAtEnd() && it->y - topY < m_rect.height) {
            // Only the first drawn term can start above the top visible cell, so only it needs its
            // result's first cell looked up for the highlight comparison.
            CellIt start = firstTerm ? resultStartOf(it) : it;
            firstTerm = false;
            const bool highlighted = haveSelected && sameNode(start, selectedResult);
            drawTerm(it, highlighted ? LXLColorSelection : LXLColorBackground);
        }
        // A stem list shows its selection by drawing the whole result in the selection color, so
        // only other lists redraw the selected cells.
        if (m_searchType != StemSearch)
            redrawSelection(LXLColorSelection);
        setColor(LXLColorText);
        setStyle(0);
        drawBoxes();
    });
}

void LXListBox::refresh()
{
    guarded([&] {
        resetScrollBar();
        draw(true);
    });
}

void LXListBox::rebuild()
{
    guarded([&] {
        fillScreenBuffer();
        resetScrollBar();
        draw(true);
    });
}

// ---- Hit test and pointer input ----

bool LXListBox::inRect(int32_t x, int32_t y) const
{
    // Left and top edges are inside the rectangle, right and bottom edges are not.
    return x >= m_rect.left && x < m_rect.left + m_rect.width && y >= m_rect.top && y < m_rect.top + m_rect.height;
}

bool LXListBox::hitTest(int32_t x, int32_t y, Hit &hit) const
{
    if (!m_dataManager || m_positions.empty() || m_buffer.begin().isAtEnd())
        return false;
    // Only to get mutable cell iterators for the Hit; no cell is changed here.
    LXListBox *self = const_cast<LXListBox *>(this);
    const int32_t bx = x - m_rect.left;
    // The point is turned into buffer coordinates by adding the top visible cell's y.
    const int32_t by = y - m_rect.top + (m_topVisible.isAtEnd() ? 0 : m_topVisible->y);
    int32_t result = 0, counter = 0;
    CellIt start = self->m_buffer.begin();
    CellIt prevStart = start;
    int32_t prevCount = 0;
    for (CellIt it = self->m_buffer.begin(); !it.isAtEnd(); ++it) {
        // A terminator ends a result. It bumps the result index, keeps the finished result's start
        // and count for a hit just past its end, and restarts the count at the next cell.
        if (it->codePoint == 0) {
            prevCount = counter;
            prevStart = start;
            ++result;
            counter = 0;
            start = it;
            ++start;
            continue;
        }
        // The first cell that lies below the point, or whose row contains it and whose right edge
        // is past it, decides the hit. A point to the right of a line's last cell first matches
        // the next line's first cell as HitAboveCell, and is then moved onto that last cell.
        if (by < it->y || (bx < it->x + it->width && by < it->y + it->height)) {
            const HitKind kind = bx < it->x ? HitLeftOfCell : (by >= it->y ? HitOnCell : HitAboveCell);
            hit.kind = kind;
            if (kind == HitAboveCell && !it.isAtBeginning()) {
                CellIt before = previous(it);
                hit.cell = before;
                if (before->codePoint == 0) {
                    // Past the end of the previous result's last line.
                    hit.result = result - 1;
                    hit.resultStart = prevStart;
                    hit.counter = prevCount;
                } else {
                    hit.result = result;
                    hit.resultStart = start;
                    hit.counter = counter > 0 ? counter - 1 : 0;
                }
                hit.definition = before->definition;
            } else {
                hit.cell = it;
                hit.result = result;
                hit.resultStart = start;
                hit.counter = counter;
                hit.definition = it->definition;
            }
            // Hits on the status line after the last result do not count.
            return hit.result >= 0 && static_cast<uint32_t>(hit.result) < getResultCount();
        }
        ++counter;
    }
    return false;
}

bool LXListBox::pointToCharPosition(int32_t x, int32_t y, LXDMIterator &position, int32_t &definition, CellIt &cell,
                                    CellIt &resultStart, int32_t &counter, int32_t &kind)
{
    followModuleSet();
    Hit h;
    // A miss also forgets the selected term, so a later query of the selection sees none.
    if (!hitTest(x, y, h)) {
        m_selectedTerm.clear();
        m_hasSelectedTerm = false;
        m_selectedPosition = m_selectedOffset = 0;
        position.clear();
        definition = 0;
        cell = m_buffer.end();
        resultStart = m_buffer.end();
        counter = 0;
        kind = HitOnCell;
        return false;
    }
    LXListIterator<LXDMIterator> p = m_positions.begin();
    // Steps to the hit result's position. hitTest has already checked that the index is below the
    // number of positions.
    for (int32_t k = 0; k < h.result && !p.isAtEnd(); ++k)
        ++p;
    position = *p;
    m_selectedTerm = *p;
    m_hasSelectedTerm = true;
    m_selectedPosition = p->getPosition();
    m_selectedOffset = p->getTermOffset();
    definition = h.definition;
    cell = h.cell;
    resultStart = h.resultStart;
    counter = h.counter;
    kind = h.kind;
    return true;
}

int32_t LXListBox::indexInResult(CellIt cell)
{
    int32_t n = 0;
    // The number of cells from the result's first cell up to, but not including, this one. A
    // result's first cell is 0.
    for (CellIt it = resultStartOf(cell); !it.isAtEnd() && !sameNode(it, cell); ++it)
        ++n;
    return n;
}

void LXListBox::setSelectionRange(CellIt first, CellIt last)
{
    // Every selection flag is cleared first, so only first..last end up selected.
    for (CellIt it = m_buffer.begin(); !it.isAtEnd(); ++it)
        it->flags &= ~static_cast<uint32_t>(LXLCellSelected);
    if (first.isAtEnd() || last.isAtEnd())
        return;
    // Selects first through last inclusive, skipping terminators. The indices kept are relative to
    // the result's first cell.
    for (CellIt it = first;; ++it) {
        if (it->codePoint != 0)
            it->flags |= LXLCellSelected;
        if (sameNode(it, last) || it.isAtEnd())
            break;
    }
    m_selStart = indexInResult(first);
    m_selEnd = indexInResult(last);
}

bool LXListBox::onPenDown(int32_t x, int32_t y)
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (!inRect(x, y))
            return false;
        // The old selection is drawn in the background color before it is cleared.
        redrawSelection(LXLColorBackground);
        m_penDown = true;
        clearSelection();
        LXDMIterator position;
        int32_t definition = 0, counter = 0, kind = 0;
        CellIt cell, start;
        if (!pointToCharPosition(x, y, position, definition, cell, start, counter, kind))
            return true;
        m_selectedDefinition = definition;
        m_pressed = cell;
        m_pressedKind = kind;
        // An empty range at the pressed character; a press above a cell starts at 0.
        m_selStart = kind == HitAboveCell ? 0 : counter;
        m_selEnd = m_selStart - 1;
        if (m_searchType == StemSearch) {
            // The click target at or after the hit in its result (else its first one) is
            // selected, which highlights the whole result.
            CellIt end = resultEndOf(cell);
            CellIt target = cell;
            while (!sameNode(target, end) && !(target->flags & LXLCellTarget))
                ++target;
            if (sameNode(target, end)) {
                target = start;
                while (!sameNode(target, end) && !(target->flags & LXLCellTarget))
                    ++target;
            }
            if (!sameNode(target, end)) {
                // The whole run, also when the hit lies inside it.
                while (!sameNode(target, start) && (previous(target)->flags & LXLCellTarget))
                    --target;
                CellIt last = target;
                for (CellIt it = target; !sameNode(it, end) && (it->flags & LXLCellTarget); ++it)
                    last = it;
                setSelectionRange(target, last);
                redrawSelection(LXLColorSelection);
            }
        }
        return true;
    });
}

bool LXListBox::onPenMove(int32_t x, int32_t y)
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (!inRect(x, y) || !m_penDown)
            return false;
        if (m_searchType == StemSearch || m_pressed.isAtEnd())
            return true;
        Hit h;
        if (!hitTest(x, y, h))
            return true;
        const CellIt start = resultStartOf(m_pressed);
        const CellIt end = resultEndOf(m_pressed);
        CellIt first = m_pressed, last = h.cell;
        // Forwards means a later line, or the same line at an x the same or further right. The
        // pressed cell and the hit cell are then ordered into first and last.
        const bool forwards = h.cell->y > m_pressed->y || (h.cell->y == m_pressed->y && h.cell->x >= m_pressed->x);
        if (!forwards) {
            first = h.cell;
            last = m_pressed;
        }
        if (!sameNode(resultStartOf(h.cell), start) || h.cell->codePoint == 0) {
            // Never beyond the pressed cell's result.
            if (forwards)
                last = previous(end);
            else
                first = start;
        }
        // One pass over the buffer. Only cells whose selection changes are redrawn, so moving the
        // pen by one cell redraws little.
        bool inside = false;
        for (CellIt it = m_buffer.begin(); !it.isAtEnd(); ++it) {
            if (sameNode(it, first))
                inside = true;
            const bool selected = inside && it->codePoint != 0;
            const bool was = (it->flags & LXLCellSelected) != 0;
            if (selected != was) {
                if (selected)
                    it->flags |= LXLCellSelected;
                else
                    it->flags &= ~static_cast<uint32_t>(LXLCellSelected);
                redrawCell(*it, selected);
            }
            if (sameNode(it, last))
                inside = false;
        }
        m_selStart = indexInResult(first);
        m_selEnd = indexInResult(last);
        return true;
    });
}

bool LXListBox::onPenUp(int32_t x, int32_t y)
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        // The pen is up wherever it comes up, so a later move does not drag on.
        m_penDown = false;
        if (!inRect(x, y))
            return false;
        if (m_searchType == StemSearch || m_pressed.isAtEnd())
            return true;
        Hit h;
        // A word is selected only when the pen is pressed and released on the same cell, and both
        // the press and the release fall on the cell itself.
        if (!hitTest(x, y, h) || !sameNode(h.cell, m_pressed) || h.kind != HitOnCell || m_pressedKind == HitLeftOfCell ||
            m_pressedKind == HitAboveCell)
            return true;
        // The word under the pointer, without its leading hyphens; a character that is no
        // word character is selected alone.
        const CellIt start = resultStartOf(m_pressed);
        const bool word = lx_iswordchar(m_pressed->codePoint);
        CellIt first = m_pressed;
        // A word ends with its line: the line before or after may begin with a word character
        // of another block (a definition's number after a line that ends in a letter).
        while (word && !sameNode(first, start)) {
            CellIt p = previous(first);
            if (!lx_iswordchar(p->codePoint) || p->y != first->y)
                break;
            first = p;
        }
        bool pastPressed = false;
        // Leading hyphens are skipped. When the skip passes the pressed cell and ends just after
        // the last cell, the selection would have been only hyphens, and nothing is selected:
        // clicking a lone "-" leaves the selection empty.
        while (!first.isAtEnd() && first->codePoint == '-') {
            if (sameNode(first, m_pressed))
                pastPressed = true;
            ++first;
        }
        CellIt last = m_pressed;
        // Extends right over word characters on the pressed cell's line, stopping at a result's
        // terminator.
        for (CellIt n = last; word && !n.isAtEnd();) {
            ++n;
            if (n.isAtEnd() || n->codePoint == 0 || !lx_iswordchar(n->codePoint) || n->y != last->y)
                break;
            last = n;
        }
        if (first.isAtEnd() || first->codePoint == 0 || (pastPressed && sameNode(first, following(last))))
            return true;
        redrawSelection(LXLColorBackground);
        setSelectionRange(first, last);
        redrawSelection(LXLColorSelection);
        return true;
    });
}

void LXListBox::clickAt(int32_t x, int32_t y)
{
    // A click is a press and a release at the same point, so in lists other than stem lists it
    // selects the word under it.
    onPenDown(x, y);
    onPenUp(x, y);
}

void LXListBox::selectTopResult()
{
    guarded([&] {
        followModuleSet();
        if (m_searchType == StemSearch) {
            // A stem list selects a result's target from any hit in it, so any point inside the
            // top-left corner is enough.
            clickAt(m_rect.left + 1, m_rect.top + 1);
        } else if (!m_topVisible.isAtEnd()) {
            clickAt(m_rect.left + m_topVisible->x + 3, m_rect.top + 3);
        }
    });
}

// ---- Keyboard navigation ----

bool LXListBox::scrollToCell(const LXLCharInfo &cell)
{
    bool scrolled = false;
    const LXLCharInfo *c = &cell;
    // Scrolls one line at a time until the cell lies inside the rectangle. It stops when a scroll
    // does not move, and after at most 10000 lines.
    for (int k = 0; k < 10000 && !m_topVisible.isAtEnd(); ++k) {
        const int32_t sy = c->y - m_topVisible->y;
        bool moved;
        if (sy < 0)
            moved = scrollScreenBuffer(-m_lineHeight);
        else if (sy + c->height > m_rect.height && sy > 0)
            moved = scrollScreenBuffer(m_lineHeight);
        else
            break;
        if (!moved)
            break;
        scrolled = true;
    }
    return scrolled;
}

void LXListBox::clickCell(const LXLCharInfo &cell, int32_t dx, int32_t dy)
{
    // Turns the cell's buffer position into a screen point, offset by dx and dy so the click lands
    // inside the cell.
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    clickAt(m_rect.left + cell.x + dx, m_rect.top + cell.y - topY + dy);
}

// Moving the selection by key: the cell is scrolled into view, then clicked. True when
// the list scrolled.
bool LXListBox::scrollToAndClick(const LXLCharInfo &cell)
{
    const bool scrolled = scrollToCell(cell);
    clickCell(cell, 1, 1);
    return scrolled;
}

// A move of the selection by key: find(selected, found) looks for the cell to select from
// the selected one; while it finds none and mayScroll() allows, the list scrolls by
// scrollBy and looks again. True when the list scrolled.
template <class Find, class MayScroll>
bool LXListBox::moveSelection(int32_t scrollBy, Find find, MayScroll mayScroll)
{
    followModuleSet();
    // Without a selection there is nothing to move from.
    if (selectedCell().isAtEnd())
        return false;
    bool scrolled = false;
    // At most 1000 scroll steps are tried, so a list that keeps scrolling without any target ends
    // the search.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        CellIt sel = selectedCell();
        if (sel.isAtEnd())
            return scrolled;
        CellIt found;
        if (find(sel, found))
            return scrollToAndClick(*found) || scrolled;
        if (!mayScroll() || !scrollScreenBuffer(scrollBy))
            return scrolled;
        scrolled = true;
    }
    return scrolled;
}

bool LXListBox::goRight()
{
    return guarded(false, [&]() -> bool {
        return moveSelection(
            m_lineHeight,
            [this](CellIt it, CellIt &found) {
                // Skips past the selected run. A stem list also skips the rest of its result, and
                // the next click target after that is taken.
                while (!it.isAtEnd() && (it->flags & LXLCellSelected))
                    ++it;
                if (m_searchType == StemSearch) {
                    it = resultEndOf(it);
                    if (!it.isAtEnd())
                        ++it;
                }
                while (!it.isAtEnd() && !(it->flags & LXLCellTarget))
                    ++it;
                // The list node stays put while scrolling down prunes only above it.
                found = it;
                return !it.isAtEnd();
            },
            [this] { return m_searchType == Browse; });
    });
}

bool LXListBox::goLeft()
{
    return guarded(false, [&]() -> bool {
        return moveSelection(
            -m_lineHeight,
            [this](CellIt sel, CellIt &found) {
                // A stem list moves to the first target of the previous result. The previous
                // result is found through the cell just before this result's first cell, which is
                // a terminator.
                if (m_searchType == StemSearch) {
                    CellIt start = resultStartOf(sel);
                    if (start.isAtBeginning())
                        return false;
                    for (CellIt it = resultStartOf(previous(start)); !sameNode(it, start); ++it) {
                        if (it->flags & LXLCellTarget) {
                            found = it;
                            return true;
                        }
                    }
                    return false;
                }
                // Other lists take the nearest target before the selection that is not itself
                // selected, and move it back to the start of its run.
                CellIt it = sel;
                while (!it.isAtBeginning()) {
                    --it;
                    if ((it->flags & LXLCellTarget) && !(it->flags & LXLCellSelected)) {
                        while (!it.isAtBeginning() && (previous(it)->flags & LXLCellTarget))
                            --it;
                        found = it;
                        return true;
                    }
                }
                return false;
            },
            [this] { return m_searchType == Browse; });
    });
}

bool LXListBox::goUp()
{
    return guarded(false, [&]() -> bool {
        return moveSelection(
            -m_lineHeight,
            [](CellIt sel, CellIt &found) {
                const int32_t sx = sel->x;
                // Lines above the selected one, nearest first, until one holds a click target.
                CellIt lineStart = sel;
                // Moves to the start of the selected cell's line, then works through the lines
                // above it one at a time.
                while (!lineStart.isAtBeginning() && previous(lineStart)->y == sel->y)
                    --lineStart;
                while (!lineStart.isAtBeginning()) {
                    CellIt end = lineStart;
                    CellIt it = previous(lineStart);
                    const int32_t ly = it->y;
                    // From the last cell of the line above, steps back to its first cell. That
                    // becomes the boundary for the next line up.
                    while (!it.isAtBeginning() && previous(it)->y == ly)
                        --it;
                    lineStart = it;
                    // The first target at or right of the selection's x, else the line's last one.
                    CellIt lastTarget;
                    bool haveLast = false;
                    for (; !sameNode(it, end); ++it) {
                        if (!(it->flags & LXLCellTarget))
                            continue;
                        if (it->x >= sx) {
                            found = targetRunStart(it);
                            return true;
                        }
                        lastTarget = it;
                        haveLast = true;
                    }
                    if (haveLast) {
                        found = targetRunStart(lastTarget);
                        return true;
                    }
                }
                return false;
            },
            [] { return true; });
    });
}

bool LXListBox::goDown()
{
    return guarded(false, [&]() -> bool {
        return moveSelection(
            m_lineHeight,
            [this](CellIt sel, CellIt &found) {
                const int32_t sx = sel->x;
                CellIt it = sel;
                if (m_searchType == StemSearch) {
                    // A stem list starts its search at the next result. Other lists start at the
                    // next line.
                    it = resultEndOf(it);
                } else {
                    while (!it.isAtEnd() && it->y == sel->y)
                        ++it;
                }
                // Lines below, nearest first: the last target at or left of the selection's x,
                // else the line's first one.
                while (!it.isAtEnd()) {
                    const int32_t ly = it->y;
                    CellIt firstTarget;
                    bool haveFirst = false, haveFound = false;
                    for (; !it.isAtEnd() && it->y == ly; ++it) {
                        if (!(it->flags & LXLCellTarget))
                            continue;
                        if (!haveFirst) {
                            firstTarget = it;
                            haveFirst = true;
                        }
                        if (it->x <= sx) {
                            found = it;
                            haveFound = true;
                        }
                    }
                    // Each line below is tried in turn: the last target at or left of the
                    // selection's x, else the line's first target. A line without targets is
                    // passed over.
                    if (haveFound || haveFirst) {
                        found = targetRunStart(haveFound ? found : firstTarget);
                        return true;
                    }
                }
                return false;
            },
            [this] { return m_searchType != StemSearch; });
    });
}

bool LXListBox::goToTop()
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (!m_dataManager)
            return false;
        clearSelection();
        if (m_searchType == Browse) {
            LXDMIterator it;
            // A browse list restarts at the dictionary's first term. Other lists go to their
            // laid-out top.
            m_dataManager->begin(m_searchLanguage, m_translationLanguage, m_product, it);
            browseFrom(it);
            fillScreenBuffer();
        } else {
            m_topVisible = m_buffer.begin();
            setLastVisibleChar();
        }
        if (!m_topVisible.isAtEnd())
            clickCell(*m_topVisible, 2, 2);
        return true;
    });
}

bool LXListBox::goToBottom()
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (!m_dataManager)
            return false;
        clearSelection();
        if (m_searchType == Browse) {
            LXDMIterator it;
            m_dataManager->end(m_searchLanguage, m_translationLanguage, m_product, it);
            // end is one past the last term, so stepping back reaches the last term itself.
            --it;
            browseFrom(it);
            fillScreenBuffer();
            if (!m_topVisible.isAtEnd())
                clickCell(*m_topVisible, 2, 2);
            return true;
        }
        CellIt lastResult = m_buffer.end();
        // The last cell marked as a result's first starts the bottom result. The list scrolls only
        // when that cell is not wholly on screen.
        for (CellIt it = m_buffer.begin(); !it.isAtEnd(); ++it) {
            if (it->flags & LXLCellFirst)
                lastResult = it;
        }
        if (lastResult.isAtEnd())
            return true;
        bool visible = !m_topVisible.isAtEnd() && lastResult->y >= m_topVisible->y &&
                       lastResult->y + lastResult->height <= m_topVisible->y + m_rect.height;
        if (!visible) {
            m_topVisible = lastResult;
            setLastVisibleChar();
        }
        clickCell(*lastResult, 2, 2);
        return true;
    });
}

void LXListBox::browseToSelectedStem()
{
    guarded([&] {
        followModuleSet();
        if (!m_dataManager)
            return;
        m_searchType = Browse;
        LXDMIterator position;
        bool have = false;
        CellIt sel = selectedCell();
        // The selected result's term, moved back to the first term of its headword. Without a
        // selected cell, or with one in the status line, the selected text is looked up instead.
        if (!sel.isAtEnd()) {
            LXListIterator<LXDMIterator> p = positionOfCell(sel);
            if (!p.isAtEnd()) {
                position = *p;
                toFirstTermOfHeadword(position);
                have = true;
            }
        }
        if (!have) {
            lxstring s(LXEncodingUtf8);
            getSelectedString(s);
            if (s.empty())
                return;
            m_searchString = s;
            browseFind(s, position);
        }
        browseFrom(position);
        clearScreenBuffer();
        clearSelection();
        fillScreenBuffer();
        selectTopResult();
        selectTopHeadword();
    });
}

// The headword that begins the top result, selected whole when the result shows it as it
// stands (the word under a click on it may be only its first word, or a quotation mark).
void LXListBox::selectTopHeadword()
{
    // Only when the selected term is the top result's term. The headword, without its face markup,
    // must be spelled by the buffer's first cells.
    if (m_positions.empty() || bufferEmpty() || !m_hasSelectedTerm || !isSelectedTerm(*m_positions.begin()) ||
        (*m_positions.begin()).isAtEnd())
        return;
    const std::u32string headword = LXUtilities::codePoints(plainHeadword((**m_positions.begin()).getHeadword()));
    CellIt first = m_buffer.begin(), last = first;
    size_t n = 0;
    for (CellIt c = first; n < headword.size() && !c.isAtEnd() && c->codePoint == headword[n]; ++c, ++n)
        last = c;
    if (headword.empty() || n != headword.size())
        return;
    redrawSelection(LXLColorBackground);
    setSelectionRange(first, last);
    redrawSelection(LXLColorSelection);
}

void LXListBox::getPickedString(lxstring &s)
{
    guarded([&] {
        s = lxstring(LXEncodingUtf8);
        const int32_t result = resultIndexOf(selectedCell());
        if (result < 0)
            return;
        LXListIterator<LXDMIterator> p = m_positions.begin();
        LXListIterator<lxstring> t = m_texts.begin();
        // The empty body just steps the positions and their texts together to the result's index.
        for (int32_t k = 0; k < result && !p.isAtEnd() && !t.isAtEnd(); ++k, ++p, ++t) {
        }
        if (p.isAtEnd() || t.isAtEnd() || (*p).isAtEnd())
            return;
        lxstring word;
        // A not-found line or a suggestion gives the selected text, because its term is only the
        // nearest one found. Any other result gives its term's headword.
        if (wordOfCaptionText(*t, "\\TM", m_captions[CaptionNotFound], word) ||
            wordOfCaptionText(*t, "\\TE", m_captions[CaptionSuggestion], word)) {
            getSelectedString(s);
            return;
        }
        s = plainHeadword((**p).getHeadword());
    });
}

// ---- Selection ----

void LXListBox::clearSelection()
{
    m_selStart = 0;
    m_selEnd = -1;
    m_selectedTerm.clear();
    m_hasSelectedTerm = false;
    m_selectedPosition = 0;
    m_selectedOffset = 0;
    m_selectedDefinition = -1;
    m_pressed = m_buffer.end();
    m_pressedKind = HitOnCell;
    // The flags are cleared, but nothing is redrawn here; callers that need it call
    // redrawSelection themselves.
    for (CellIt it = m_buffer.begin(); !it.isAtEnd(); ++it)
        it->flags &= ~static_cast<uint32_t>(LXLCellSelected);
}

void LXListBox::getSelectedString(lxstring &s) const
{
    s.clear();
    // Takes the selected cells in buffer order and skips terminators, so a selection across
    // results reads as one run.
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if ((it->flags & LXLCellSelected) && it->codePoint != 0)
            s += it->codePoint;
    }
}

void LXListBox::getSelectedLines(lxstring &s) const
{
    s.clear();
    bool any = false;
    int32_t y = 0;
    // The blanks that end the line so far: kept when the line was wrapped, dropped before a
    // line break.
    lxstring blanks(s.getEncoding());
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if (!(it->flags & LXLCellSelected) || it->codePoint == 0)
            continue;
        // A new line that was not wrapped adds CR LF and drops the blanks that ended the line
        // before it. A wrapped line keeps them: "ab " and "cd" give "ab\r\ncd" as separate lines
        // but "ab cd" when wrapped. Blanks at the very end are kept.
        if (any && it->y != y && !(it->flags & LXLCellWrapped)) {
            blanks.clear();
            s += static_cast<uint32_t>(13);
            s += static_cast<uint32_t>(10);
        }
        if (lx_isspace(it->codePoint)) {
            blanks += it->codePoint;
        } else {
            s += blanks;
            blanks.clear();
            s += it->codePoint;
        }
        any = true;
        y = it->y;
    }
    s += blanks;
}

lxstring LXListBox::getVisibleString() const
{
    lxstring s(LXEncodingUtf8);
    LXListConstIterator<LXLCharInfo> it = m_topVisible;
    // From the top visible cell through the last visible one inclusive, without terminators.
    for (; !it.isAtEnd(); ++it) {
        if (it->codePoint != 0)
            s += it->codePoint;
        if (it.getNode() == m_lastVisible.getNode())
            break;
    }
    return s;
}

lxstring LXListBox::getTopVisibleLine() const
{
    lxstring s(LXEncodingUtf8);
    if (m_topVisible.isAtEnd())
        return s;
    const int32_t y = m_topVisible->y;
    // Scans from the buffer start and stops at the first cell below the line, since y does not
    // decrease along the buffer.
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if (it->y == y && it->codePoint != 0)
            s += it->codePoint;
        else if (it->y > y)
            break;
    }
    return s;
}

lxstring LXListBox::getScreenBufferString(const LXListConstIterator<LXLCharInfo> &from) const
{
    lxstring s(LXEncodingUtf8);
    for (LXListConstIterator<LXLCharInfo> it = from; !it.isAtEnd(); ++it)
        s += it->codePoint == 0 ? static_cast<uint32_t>('*') : it->codePoint;
    return s;
}

void LXListBox::getSelectedRect(LXLRectangle &rect) const
{
    rect = LXLRectangle();
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The bounding box of the selected cells in buffer coordinates, then moved to screen
    // coordinates by the top visible y and the rectangle's corner.
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if (!(it->flags & LXLCellSelected) || it->codePoint == 0)
            continue;
        if (!any) {
            left = it->x;
            top = it->y;
            right = it->x + it->width;
            bottom = it->y + it->height;
            any = true;
        } else {
            left = it->x < left ? it->x : left;
            top = it->y < top ? it->y : top;
            right = it->x + it->width > right ? it->x + it->width : right;
            bottom = it->y + it->height > bottom ? it->y + it->height : bottom;
        }
    }
    if (!any)
        return;
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    rect = LXLRectangle(m_rect.top + top - topY, m_rect.left + left, right - left, bottom - top);
}

bool LXListBox::isSelectionInATranslation() const
{
    // Synonym lists have no translation side.
    if (m_searchLanguage == LXSynonyms || m_translationLanguage == LXSynonyms)
        return false;
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        // Only the first selected cell is checked.
        if (it->flags & LXLCellSelected)
            return it->textKind == LXLTextTranslation;
    }
    return false;
}

void LXListBox::getSelectedDefinition(LXDMIterator &iterator, int32_t &number) const
{
    number = -1;
    // The selected term may belong to modules that are gone, so it is not handed out.
    if (!positionsCurrent()) {
        iterator.clear();
        return;
    }
    iterator = m_selectedTerm;
    for (LXListConstIterator<LXLCharInfo> it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if (it->flags & LXLCellSelected) {
            number = it->definition;
            return;
        }
    }
}

bool LXListBox::isSelectedDefinitionModifiable() const
{
    LXDMIterator it;
    int32_t n = -1;
    getSelectedDefinition(it, n);
    // The term itself decides whether the definition numbered n can be changed; a selection with
    // no definition number gives false.
    return positionsCurrent() && m_hasSelectedTerm && n >= 0 && m_selectedTerm.isDefinitionModifiable(n);
}

bool LXListBox::deleteSelectedDefinition()
{
    return guarded(false, [&]() -> bool {
        // After a change of module set, followModuleSet clears the selection, so a deletion then
        // returns false.
        followModuleSet();
        LXDMIterator it;
        int32_t n = -1;
        getSelectedDefinition(it, n);
        if (!m_hasSelectedTerm || n < 0)
            return false;
        return m_selectedTerm.deleteDefinition(n);
    });
}
