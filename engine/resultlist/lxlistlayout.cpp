// Layout of display markup into the result list's screen buffer, and the buffer's
// filling, scrolling, pruning and drawing.
#include <new>
#include <string>

#include "base/lxchar.h"
#include "base/lxutilities.h"
#include "resultlist/lxlistbox.h"
#include "resultlist/lxlistcells.h"
#include "resultlist/lxmarkupexpander.h"

namespace {

using lxlistcells::CellIt;
using lxlistcells::following;
using lxlistcells::previous;
using lxlistcells::sameNode;

bool startsWith(const lxstring &s, const char *prefix)
{
    lxstring_iterator it = s.begin();
    for (const char *p = prefix; *p; ++p, ++it) {
        if (it.isAtEnd() || *it != static_cast<uint32_t>(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

bool startsBlock(const lxstring &text)
{
    return startsWith(text, "\\TM") || startsWith(text, "\\TE");
}

} // namespace

// Clears the text first, so without an expander the result is an empty text. In stem search the
// expander is also asked for the headword block, and in every other search type only for the word
// marks.
void LXListBox::displayText(const LXDMIterator &position, lxstring &text) const
{
    text.clear();
    if (m_expander)
        m_expander->getDisplayText(position, text,
                                   m_searchType == StemSearch ? LXMarkupExpander::MarkWords | LXMarkupExpander::HeadwordBlock
                                                              : LXMarkupExpander::MarkWords);
}

// Superscript and subscript digits are turned into their Unicode forms and the style bit is
// swapped for LXLStyleUnicode. '1', '2' and '3' map to their Latin-1 superscripts, and the other
// digits add an offset: superscript '4' (0x34) becomes 0x2074, subscript '0' (0x30) becomes
// 0x2080.
bool LXListBox::addCharToScreenBuffer(CellIt &at, LXLCharInfo &cell, int32_t x, int32_t y, bool highlight)
{
    uint32_t c = cell.codePoint;
    if ((cell.style & LXLStyleSuperscript) && c >= '0' && c <= '9') {
        c = c == '1' ? 0xB9 : c == '2' ? 0xB2 : c == '3' ? 0xB3 : c + 0x2040;
        cell.style = (cell.style & ~static_cast<uint32_t>(LXLStyleSuperscript)) | LXLStyleUnicode;
    } else if ((cell.style & LXLStyleSubscript) && c >= '0' && c <= '9') {
        c += 0x2050;
        cell.style = (cell.style & ~static_cast<uint32_t>(LXLStyleSubscript)) | LXLStyleUnicode;
    }
    cell.codePoint = c;
    // Only accent and frame colours have highlighted variants. Every other colour is kept as it
    // is.
    if (highlight) {
        if (cell.color == LXLColorAccent)
            cell.color = LXLColorAccentHighlight;
        else if (cell.color == LXLColorFrame)
            cell.color = LXLColorFrameHighlight;
    }
    // The renderer's style and colour are set before measuring, because getCharWidth measures with
    // whatever style and colour are current.
    if (getStyle() != cell.style)
        setStyle(cell.style);
    if (getColor() != cell.color)
        setColor(cell.color);
    cell.width = getCharWidth(c);
    cell.height = m_lineHeight;
    cell.x = x;
    cell.y = y;
    // The cell is inserted before at, and at then steps past it, so the next cell lands after this
    // one. On a failed insert nothing is added and at stays where it was.
    if (!m_buffer.insert(at, cell))
        return false;
    ++at;
    return true;
}

bool LXListBox::addFormattedStringToScreenBuffer(CellIt &at, const lxstring &text, int32_t &x, int32_t &y,
                                                 bool selectCells, uint32_t maxLines)
{
    // The text's code points; without the memory for them nothing is laid out, as when a
    // cell cannot be added.
    std::u32string u;
    try {
        // codePoints can allocate, so its failure is caught here and reported as false, like a
        // cell that cannot be added.
        u = codePoints(text);
    } catch (const std::bad_alloc &) {
        return false;
    }
    const size_t n = u.size();

    // Where this text's cells begin: after the cell that precedes the insertion point.
    const bool fromHead = at.isAtBeginning();
    const CellIt before = previous(at);
    auto firstOfText = [&]() { return fromHead ? m_buffer.begin() : following(before); };

    LXList<uint32_t> styles;
    LXList<LXLColor> colours;
    // m_style and m_color follow the top of the style stack as the text is laid out. Callers read
    // them afterwards to style the zero end cell.
    m_style = 0;
    m_color = LXLColorText;
    // Continuation lines of a wrapped line start at lineStart + hanging. The block commands change
    // both values.
    int32_t lineStart = m_indentFirst;
    int32_t hanging = m_indentContinuation;
    uint32_t kind = LXLTextSource;
    uint32_t flags = 0;
    int32_t definition = 0;
    int32_t definitions = 0;
    // lines counts wrapped lines and every block after the first. It is compared with maxLines,
    // where 0 means no limit.
    uint32_t lines = 0;
    int32_t blocks = 0;
    bool hasBreak = false;
    // breakAt is the first cell of the last word that began on the current line (a cell that
    // follows a blank), and breakX is its x. A wrap moves the cells from breakAt onwards.
    CellIt breakAt;
    int32_t breakX = 0;
    uint32_t prev = 0;
    bool prevItalic = false;
    bool havePrev = false;
    CellIt prevCell;
    bool firstChar = true;
    int32_t charIndex = 0;
    // The next cell begins a line the width wrapped without a break position.
    bool wrapNext = false;

    // y only moves down when cells precede the insertion point, so a text laid out at the very
    // head of the buffer starts on its first line.
    auto newLine = [&]() {
        if (!at.isAtBeginning())
            y += m_lineHeight;
        hasBreak = false;
        wrapNext = false;
        prev = 0;
    };

    // Cuts the text at the line limit: the last word (at least four cells, with the
    // blanks before it) gives way to three full stops.
    auto truncate = [&]() {
        const CellIt first = firstOfText();
        int32_t count = 0;
        if (hasBreak) {
            for (CellIt it = breakAt; !sameNode(it, at); ++it)
                ++count;
        }
        if (count < 4)
            count = 4;
        CellIt start = at;
        // The walk back never passes the text's first cell. It then also takes in the blanks
        // before the word, so the dots follow the previous word directly.
        for (int32_t k = 0; k < count && !sameNode(start, first); ++k)
            --start;
        while (!sameNode(start, first)) {
            CellIt p = previous(start);
            if (!lx_isspace(p->codePoint))
                break;
            start = p;
        }
        // The dots copy the style, colour and definition of the cell before the cut, and of its
        // flags only the box flag. With nothing before the cut they take the first cut cell and
        // start at its x.
        LXLCharInfo tmpl;
        int32_t dx;
        if (!sameNode(start, first)) {
            tmpl = *previous(start);
            dx = tmpl.x + tmpl.width;
        } else {
            tmpl = *start;
            dx = tmpl.x;
        }
        // Example: the word "example" (7 cells) overflowing the last allowed line is erased
        // together with the blank before it. Then "..." is drawn right after the previous word,
        // and x and y are left behind the dots.
        m_buffer.erase(start, at);
        for (int k = 0; k < 3; ++k) {
            LXLCharInfo dot;
            dot.codePoint = '.';
            dot.style = tmpl.style;
            dot.color = tmpl.color;
            dot.flags = tmpl.flags & LXLCellBoxed;
            dot.definition = tmpl.definition;
            if (!addCharToScreenBuffer(at, dot, dx, tmpl.y, false))
                break;
            dx += previous(at)->width;
        }
        x = dx;
        y = tmpl.y;
    };

    // Lays out one ordinary code point; false when the text was cut off.
    auto put = [&](uint32_t c) -> bool {
        const uint32_t style = styles.empty() ? 0 : *--styles.end();
        const LXLColor colour = colours.empty() ? static_cast<LXLColor>(LXLColorText) : *--colours.end();
        const bool italic = (style & LXLStyleItalic) != 0;
        // At a change between italic and upright text the previous cell is widened by one pixel,
        // which leaves a gap between the two.
        if (italic != prevItalic && havePrev) {
            prevCell->width += 1;
            x += 1;
        }
        prevItalic = italic;
        LXLCharInfo cell;
        cell.codePoint = c;
        // Only word characters carry the source or translation kind. Blanks and punctuation are
        // always plain.
        cell.textKind = lx_iswordchar(c) ? kind : static_cast<uint32_t>(LXLTextPlain);
        cell.style = style;
        cell.color = colour;
        cell.flags = flags;
        if (wrapNext)
            cell.flags |= LXLCellWrapped;
        wrapNext = false;
        cell.definition = definition;
        // Characters whose index, counted from 0 over the laid-out code points, lies in the
        // inclusive range from m_selStart to m_selEnd come back selected. This is how a selection
        // kept as indexes survives every re-layout.
        if (selectCells && charIndex >= m_selStart && charIndex <= m_selEnd)
            cell.flags |= LXLCellSelected;
        ++charIndex;
        if (!addCharToScreenBuffer(at, cell, x, y, false))
            return true;
        CellIt cur = previous(at);
        // A cell is a break position when the code point before it was a blank and it is not the
        // text's first character.
        if (lx_isspace(prev) && !firstChar) {
            hasBreak = true;
            breakAt = cur;
            breakX = x;
        }
        firstChar = false;
        prev = c;
        // The check comes after the cell is added, using its measured width. A cell that would
        // reach past the rectangle's width triggers the wrap.
        if (x + cur->width > m_rect.width) {
            // With maxLines 2, the first overflow raises lines to 1. The second overflow finds 1 +
            // 1 >= 2 and cuts the text, so at most two lines are shown.
            if (maxLines && lines + 1 >= maxLines) {
                truncate();
                return false;
            }
            ++lines;
            if (hasBreak) {
                // Example: lineStart 4, hanging 16 and breakX 200 give d = -180. The word moves
                // down one line and starts at x 20, and x continues after the overflowing cell's
                // new place.
                const int32_t d = lineStart + hanging - breakX;
                breakAt->flags |= LXLCellWrapped;
                for (CellIt it = breakAt; !sameNode(it, at); ++it) {
                    it->x += d;
                    it->y += m_lineHeight;
                }
                x += d + cur->width;
            } else {
                // The overflowing cell stays, overhanging, at the end of its line.
                x = lineStart + hanging;
                wrapNext = true;
            }
            y += m_lineHeight;
            hasBreak = false;
        } else {
            x += cur->width;
        }
        havePrev = true;
        prevCell = cur;
        return true;
    };

    // Lays out an ASCII string character by character with the current style, stopping when the
    // text is cut off.
    auto putText = [&](const char *s) -> bool {
        for (const char *p = s; *p; ++p) {
            if (!put(static_cast<unsigned char>(*p)))
                return false;
        }
        return true;
    };

    // Each \S command pushes exactly one style and colour entry, even for letters that only change
    // the kind or the flags. Each \s pops one, so the pairs stay balanced.
    auto push = [&](uint32_t style, LXLColor colour) {
        styles.push_back(style);
        colours.push_back(colour);
        m_style = style;
        m_color = colour;
    };
    // Popping an empty stack leaves it empty, and the style falls back to 0 and the colour to
    // text.
    auto pop = [&]() {
        if (!styles.empty()) {
            LXListIterator<uint32_t> s = --styles.end();
            styles.erase(s);
        }
        if (!colours.empty()) {
            LXListIterator<LXLColor> c = --colours.end();
            colours.erase(c);
        }
        m_style = styles.empty() ? 0 : *--styles.end();
        m_color = colours.empty() ? static_cast<LXLColor>(LXLColorText) : *--colours.end();
    };

    for (size_t i = 0; i < n; ++i) {
        uint32_t c = u[i];
        if (c == '\\' && i + 1 < n) {
            const uint32_t k = u[i + 1];
            const uint32_t letter = i + 2 < n ? static_cast<uint32_t>(u[i + 2]) : 0;
            // \D ends a click target and writes the next definition number, such as "1." or "2.".
            // The numbering restarts at the \TM and \TE blocks.
            if (k == 'D') {
                flags &= ~static_cast<uint32_t>(LXLCellTarget);
                ++definitions;
                lxstring number(LXEncodingUtf8);
                number.appendFormat("%d.", definitions);
                for (lxstring_iterator d = number.begin(); !d.isAtEnd(); ++d) {
                    if (!put(*d))
                        return false;
                }
                ++i;
                continue;
            }
            // Commands that need an argument letter but stand at the very end of the text are
            // skipped together with their letter.
            if ((k == 'F' || k == 'S' || k == 's' || k == 'T') && i + 2 >= n) {
                ++i;       // a command without its argument at the very end
                continue;
            }
            if (k == 'F') {
                definition = lx_fieldNumber(letter);
                i += 2;
                continue;
            }
            if (k == 'S') {
                i += 2;
                if (letter == '+')
                    continue;
                // A new style entry starts from the current top of the stack, so bold inside
                // italic stays italic. \SP alone resets the style to 0.
                uint32_t style = styles.empty() ? 0 : *--styles.end();
                LXLColor colour = colours.empty() ? static_cast<LXLColor>(LXLColorText) : *--colours.end();
                switch (letter) {
                case 'k': colour = LXLColorText; break;
                case 'b': colour = LXLColorFrame; break;
                case 'r': colour = LXLColorAccent; break;
                case 'y': colour = LXLColorLabel; break;
                case 'p': colour = LXLColorAccentHighlight; break;
                case 'g': colour = LXLColorFrameHighlight; break;
                case 'l': colour = LXLColorSelection; break;
                case 'P': style = 0; break;
                case 'B': style |= LXLStyleBold; break;
                case 'I': style |= LXLStyleItalic; break;
                case 'L': style |= LXLStyleUnderline; break;
                case '^': style |= LXLStyleSuperscript; break;
                case '_': style |= LXLStyleSubscript; break;
                case '-': style |= LXLStyleSmaller; break;
                case '<': style |= LXLStyleSmallest; break;
                case 'U': style |= LXLStyleUnicode; break;
                case 'S': kind = LXLTextSource; break;
                case 'T': kind = LXLTextTranslation; break;
                case 'W':
                case 'X': flags |= LXLCellTarget; break;
                case 'x': flags |= LXLCellBoxed; break;
                default: break;
                }
                push(style, colour);
                continue;
            }
            if (k == 's') {
                i += 2;
                if (letter == '+')
                    continue;
                switch (letter) {
                case 'x': flags &= ~static_cast<uint32_t>(LXLCellBoxed); break;
                case 'S':
                case 'T': kind = LXLTextPlain; break;
                case 'W':
                case 'X': flags &= ~static_cast<uint32_t>(LXLCellTarget); break;
                default: break;
                }
                pop();
                continue;
            }
            if (k == 'T') {
                i += 2;
                if (letter != 'M' && letter != 'B' && letter != 'E' && letter != 'P' && letter != 'C')
                    continue;
                // The first block adds no line; each later one counts as a line. Once the limit is
                // reached, the rest of the text is dropped without dots and the call still reports
                // success.
                if (++blocks > 1) {
                    ++lines;
                    if (maxLines && lines >= maxLines)
                        return true;
                }
                switch (letter) {
                case 'M':
                    newLine();
                    x = lineStart = m_indentFirst;
                    hanging = m_indentContinuation;
                    definitions = 0;
                    break;
                case 'B':
                    newLine();
                    x = lineStart = m_indentTranslation;
                    hanging = 0;
                    break;
                case 'E':
                    newLine();
                    x = lineStart = m_indentTranslation;
                    hanging = m_indentContinuation;
                    definitions = 0;
                    break;
                case 'P':
                    newLine();
                    x = lineStart = m_indentTranslation;
                    hanging = m_indentContinuation;
                    break;
                // \TC starts no new line. It only sets the indents that later wraps and line
                // breaks use.
                case 'C':
                    lineStart = m_indentTranslation;
                    hanging = m_indentContinuation;
                    break;
                }
                kind = LXLTextSource;
                continue;
            }
            // Any other backslash is shown as a character; what follows is read normally.
        }
        // A line break always returns to lineStart without the hanging indent, and forgets any
        // break position.
        if (c == '\n' || c == '\r') {
            y += m_lineHeight;
            x = lineStart;
            hasBreak = false;
            wrapNext = false;
            prev = 0;
            continue;
        }
        // This code point is not drawn itself. It is laid out as the four characters "[sh]" in the
        // current style.
        if (c == 0x222B) {
            if (!putText("[sh]"))
                return false;
            continue;
        }
        if (!put(c))
            return false;
    }
    return true;
}

// Terms are matched by module position and term offset, not by iterator identity, so a freshly
// read iterator for the same term also matches.
bool LXListBox::isSelectedTerm(const LXDMIterator &term) const
{
    return m_hasSelectedTerm && term.getPosition() == m_selectedPosition && term.getTermOffset() == m_selectedOffset;
}

void LXListBox::addTermToScreenBuffer(const LXDMIterator &term, const lxstring &text, CellIt &at, int32_t &x,
                                      int32_t &y)
{
    const bool fromHead = at.isAtBeginning();
    const CellIt before = previous(at);
    // The lines-per-term limit applies only in stem search. Other search types lay out a term in
    // full.
    addFormattedStringToScreenBuffer(at, text, x, y, isSelectedTerm(term),
                                     m_searchType == StemSearch ? m_maxLinesPerTerm : 0);
    // Every result ends with a cell of code point 0. drawTerm, resultStartOf and resultEndOf use
    // it to find where results begin and end.
    LXLCharInfo end;
    end.codePoint = 0;
    end.style = m_style;
    end.color = m_color;
    addCharToScreenBuffer(at, end, x, y, false);
    // LXLCellFirst marks a result's first cell. pruneScreenBuffer counts these flags to pair cells
    // with the stored positions.
    CellIt first = fromHead ? m_buffer.begin() : following(before);
    if (!first.isAtEnd() && !sameNode(first, at))
        first->flags |= LXLCellFirst;
}

// Appended texts get an end cell but no LXLCellFirst flag, so status and caption lines are never
// counted as results.
void LXListBox::appendStringToScreenBuffer(const lxstring &text, int32_t &x, int32_t &y)
{
    guarded([&] {
        CellIt at = m_buffer.end();
        addFormattedStringToScreenBuffer(at, text, x, y, false, 0);
        LXLCharInfo end;
        end.codePoint = 0;
        end.style = m_style;
        end.color = m_color;
        addCharToScreenBuffer(at, end, x, y, false);
    });
}

void LXListBox::setString(const lxstring &text)
{
    guarded([&] {
        clearScreenBuffer();
        int32_t x = 0, y = 0;
        appendStringToScreenBuffer(text, x, y);
        m_topVisible = m_buffer.begin();
        setLastVisibleChar();
    });
}

// All cell iterators are reset to the end, so none of them is left pointing at a freed cell.
void LXListBox::clearScreenBuffer()
{
    m_buffer.clear();
    m_topVisible = m_buffer.end();
    m_lastVisible = m_buffer.end();
    m_pressed = m_buffer.end();
}

void LXListBox::layoutOne(const LXDMIterator &position, const lxstring &text, int32_t &x, int32_t &y)
{
    CellIt at = m_buffer.end();
    addTermToScreenBuffer(position, text, at, x, y);
}

void LXListBox::ensureDisplayText(LXListIterator<LXDMIterator> &position, LXListIterator<lxstring> &text)
{
    // When the text list is shorter than the position list, the position at hand has no text yet.
    // Its text is made now and appended, which keeps the two lists parallel.
    if (text.isAtEnd()) {
        lxstring t;
        displayText(*position, t);
        m_texts.push_back(t);
        text = --m_texts.end();
    }
}

void LXListBox::fillScreenBuffer()
{
    guarded([&] {
        followModuleSet();
        clearScreenBuffer();
        int32_t x = 0, y = 0;
        if (m_searchType == Browse) {
            LXListIterator<LXDMIterator> p = m_positions.begin();
            LXListIterator<lxstring> t = m_texts.begin();
            bool laidOut = false;
            // At least one result is laid out, so that a list without height keeps its results.
            while (!p.isAtEnd() && (y < m_rect.height || !laidOut)) {
                ensureDisplayText(p, t);
                layoutOne(*p, *t, x, y);
                laidOut = true;
                ++p;
                ++t;
            }
            // Without a line height (no font yet) nothing would ever fill the screen: the
            // results at hand are all that is laid out.
            if (p.isAtEnd()) {
                // The screen is not full yet: more results are read from the module after the last
                // stored one, one at a time, until the height is filled or the results end.
                if (!m_positions.empty() && y < m_rect.height && m_lineHeight > 0) {
                    LXDMIterator next = *--m_positions.end();
                    // Texts beyond the positions are dropped so the lists stay parallel.
                    if (!t.isAtEnd())
                        m_texts.erase(t, m_texts.end());
                    while (y < m_rect.height && appendResultAfter(next, x, y)) {
                    }
                }
            } else {
                m_positions.erase(p, m_positions.end());
                m_texts.erase(t, m_texts.end());
            }
        } else {
            // Stem and regular-expression results are all laid out, however tall. Only browsing
            // limits itself to the screen.
            LXListIterator<LXDMIterator> p = m_positions.begin();
            LXListIterator<lxstring> t = m_texts.begin();
            for (; !p.isAtEnd(); ++p, ++t) {
                ensureDisplayText(p, t);
                layoutOne(*p, *t, x, y);
            }
            if (m_searchType == RegexSearch) {
                // The status line is its own block in the selection colour. Finished is checked
                // first, then the match limit, then cancelled, and otherwise the search is still
                // running.
                lxstring status("\\TE\\Sl", LXEncodingUtf8);
                if (m_regexIterator.isAtEnd()) {
                    status += m_captions[CaptionRegexFinished];
                } else if (m_nRegexMatches >= kMaxRegexMatches) {
                    lxstring c = m_captions[CaptionRegexLimit];
                    lxstring limit(LXEncodingUtf8);
                    limit.appendFormat("%d", static_cast<int>(kMaxRegexMatches));
                    // Example: a limit caption with <NRESULTS> in it shows 50 there.
                    LXUtilities::replaceAll(c, "<NRESULTS>", limit.c_str());
                    status += c;
                } else if (m_regexCancelled) {
                    status += m_captions[CaptionRegexCancelled];
                } else {
                    status += m_captions[CaptionRegexRunning];
                }
                status += "\\sl";
                appendStringToScreenBuffer(status, x, y);
            }
        }
        if (bufferEmpty()) {
            lxstring empty("\\TM", LXEncodingUtf8);
            empty += m_captions[CaptionEmpty];
            appendStringToScreenBuffer(empty, x, y);
        }
        m_topVisible = m_buffer.begin();
        setLastVisibleChar();
    });
}

void LXListBox::setLastVisibleChar()
{
    if (m_topVisible.isAtEnd()) {
        m_lastVisible = m_buffer.end();
        return;
    }
    // limit is the lowest pixel that is still visible, measured in buffer coordinates from the top
    // cell's line.
    const int32_t limit = m_topVisible->y + m_rect.height;
    // Cells lie in reading order, one line high: when the last visible cell found before
    // still fits below the top, every cell from the top to it does, and the walk can
    // start there.
    CellIt from = m_topVisible;
    // The earlier last visible cell is reused only if it lies in this buffer, at or below the top,
    // and still fits.
    if (!m_lastVisible.isAtEnd() && m_lastVisible.getList() == &m_buffer && m_lastVisible->y >= m_topVisible->y &&
        m_lastVisible->y + m_lastVisible->height <= limit)
        from = m_lastVisible;
    for (CellIt it = from; !it.isAtEnd(); ++it) {
        if (it->y + it->height > limit) {
            // The last visible cell is the one before the first cell that does not fit. When even
            // the top cell does not fit, it is the top cell itself. When everything fits, it is
            // the end.
            m_lastVisible = sameNode(it, m_topVisible) ? it : previous(it);
            return;
        }
    }
    m_lastVisible = m_buffer.end();
}

bool LXListBox::scrollScreenBuffer(int32_t pixels)
{
    return guarded(false, [&]() -> bool {
        followModuleSet();
        if (m_positions.empty() || m_topVisible.isAtEnd() || bufferEmpty())
            return false;
        // The target is clamped to the line of the last cell, so the view never scrolls past the
        // last line.
        int32_t target = m_topVisible->y + pixels;
        const int32_t lastY = (--m_buffer.end())->y;
        if (target > lastY)
            target = lastY;
        if (target == m_topVisible->y)
            return false;
        const bool moved = target < m_topVisible->y ? scrollUp(target) : scrollDown(target);
        setLastVisibleChar();
        return moved;
    });
}

bool LXListBox::scrollUp(int32_t target)
{
    const CellIt start = m_topVisible;
    for (;;) {
        // Back line by line while the top lies below the target.
        while (m_topVisible->y > target && !m_topVisible.isAtBeginning()) {
            CellIt p = previous(m_topVisible);
            const int32_t ly = p->y;
            while (!p.isAtBeginning() && previous(p)->y == ly)
                --p;
            m_topVisible = p;
        }
        if (m_topVisible->y <= target || m_searchType != Browse)
            break;
        const int32_t before = m_topVisible->y;
        fetchPreceding();
        // fetchPreceding moves the old cells down by the height of the new ones. The target moves
        // by the same amount, so it still names the same place. A shift of zero means nothing
        // could be fetched.
        const int32_t shift = m_topVisible->y - before;
        if (shift <= 0)
            break;
        target += shift;
    }
    if (m_searchType == Browse) {
        setLastVisibleChar();
        // After scrolling up in browse mode, the results wholly below the view are dropped.
        pruneScreenBuffer(true);
    }
    return !sameNode(start, m_topVisible);
}

void LXListBox::fetchPreceding()
{
    if (m_positions.empty())
        return;
    LXDMIterator it = *m_positions.begin();
    LXList<LXDMIterator> positions;
    LXList<lxstring> texts;
    // The walk goes back from the first stored result until it reaches the start of a headword
    // block, so a whole block is fetched at once. It stops if stepping back does not change the
    // position, since that makes no progress.
    while (!it.isAtBeginning()) {
        const uint32_t p = it.getPosition(), o = it.getTermOffset();
        --it;
        if (it.getPosition() == p && it.getTermOffset() == o)
            break;
        lxstring text;
        displayText(it, text);
        positions.push_front(it);
        texts.push_front(text);
        if (startsBlock(text))
            break;
    }
    if (positions.empty())
        return;
    // The new results are laid out at the buffer's head from y 0. Collecting them with push_front
    // earlier put them in reading order.
    CellIt at = m_buffer.begin();
    int32_t x = 0, y = 0;
    LXListIterator<LXDMIterator> p = positions.begin();
    LXListIterator<lxstring> t = texts.begin();
    for (; !p.isAtEnd(); ++p, ++t)
        addTermToScreenBuffer(*p, *t, at, x, y);
    // The older cells continue below the last new line, as if laid out in one go.
    const int32_t shift = previous(at)->y + m_lineHeight;
    for (CellIt it = at; !it.isAtEnd(); ++it)
        it->y += shift;
    // Walking the new positions from the back while pushing each to the front keeps them in
    // reading order ahead of the stored ones.
    for (p = --positions.end(), t = --texts.end();; --p, --t) {
        m_positions.push_front(*p);
        m_texts.push_front(*t);
        if (p.isAtBeginning())
            break;
    }
}

bool LXListBox::scrollDown(int32_t target)
{
    const CellIt start = m_topVisible;
    // The top becomes the first cell at or below the target. Past the end it becomes the last
    // cell.
    while (!m_topVisible.isAtEnd() && m_topVisible->y < target)
        ++m_topVisible;
    if (m_topVisible.isAtEnd())
        m_topVisible = --m_buffer.end();
    if (m_searchType == Browse) {
        appendFollowing();
        pruneScreenBuffer(false);
    }
    return !sameNode(start, m_topVisible);
}

void LXListBox::appendFollowing()
{
    if (m_positions.empty() || bufferEmpty() || m_lineHeight <= 0)
        return;
    for (;;) {
        const LXLCharInfo &last = *--m_buffer.end();
        // New results are added until the last cell's bottom reaches below the visible height.
        if (last.y + last.height > m_topVisible->y + m_rect.height)
            break;
        LXDMIterator next = *--m_positions.end();
        // Layout continues from the end cell of the last result. The block command at the start of
        // the next text moves down to a new line.
        int32_t x = last.x, y = last.y;
        if (!appendResultAfter(next, x, y))
            break;
    }
}

// Steps next on to the following result and, when there is one, stores it with its
// display text and lays it out at x, y. False at the end of the results.
bool LXListBox::appendResultAfter(LXDMIterator &next, int32_t &x, int32_t &y)
{
    if (next.isAtEnd())
        return false;
    // next is advanced in place, so repeated calls with the same variable walk on through the
    // results.
    ++next;
    if (next.isAtEnd())
        return false;
    lxstring text;
    displayText(next, text);
    m_positions.push_back(next);
    m_texts.push_back(text);
    layoutOne(next, text, x, y);
    return true;
}

void LXListBox::pruneScreenBuffer(bool below)
{
    if (bufferEmpty())
        return;
    // Clears m_pressed and m_lastVisible when they point into a range about to be erased, so
    // neither is left on a freed cell.
    auto dropPressed = [&](CellIt from, CellIt to) {
        for (CellIt it = from; !it.isAtEnd() && !sameNode(it, to); ++it) {
            if (sameNode(it, m_pressed))
                m_pressed = m_buffer.end();
            if (sameNode(it, m_lastVisible))
                m_lastVisible = m_buffer.end();
        }
    };
    if (below) {
        if (!m_lastVisible.isAtEnd()) {
            // The cut starts at the first result that begins after the last visible cell. The
            // result that contains the last visible cell is kept whole.
            CellIt it = following(m_lastVisible);
            while (!it.isAtEnd() && !(it->flags & LXLCellFirst))
                ++it;
            if (!it.isAtEnd()) {
                uint32_t results = 0;
                // The number of LXLCellFirst flags before the cut is the number of results kept.
                // The position and text lists are trimmed to that count.
                for (CellIt c = m_buffer.begin(); !sameNode(c, it); ++c) {
                    if (c->flags & LXLCellFirst)
                        ++results;
                }
                dropPressed(it, m_buffer.end());
                m_buffer.erase(it, m_buffer.end());
                LXListIterator<LXDMIterator> p = m_positions.begin();
                LXListIterator<lxstring> t = m_texts.begin();
                for (uint32_t k = 0; k < results && !p.isAtEnd(); ++k, ++p)
                    ++t;
                if (!p.isAtEnd())
                    m_positions.erase(p, m_positions.end());
                if (!t.isAtEnd())
                    m_texts.erase(t, m_texts.end());
            }
        }
    } else if (!m_topVisible.isAtEnd()) {
        // The nearest result at or before the top that starts a headword block or a message.
        uint32_t index = 0, boundaryIndex = 0;
        CellIt boundary = m_buffer.begin();
        LXListIterator<lxstring> t = m_texts.begin();
        // The walk remembers the last result, at or before the top cell, whose text starts a
        // block. Everything before that result is dropped, so the headword block at the top stays
        // whole.
        for (CellIt c = m_buffer.begin();; ++c) {
            if (c->flags & LXLCellFirst) {
                if (!t.isAtEnd() && startsBlock(*t)) {
                    boundary = c;
                    boundaryIndex = index;
                }
                ++index;
                if (!t.isAtEnd())
                    ++t;
            }
            if (sameNode(c, m_topVisible))
                break;
        }
        if (boundaryIndex > 0) {
            dropPressed(m_buffer.begin(), boundary);
            m_buffer.erase(m_buffer.begin(), boundary);
            LXListIterator<LXDMIterator> p = m_positions.begin();
            LXListIterator<lxstring> tt = m_texts.begin();
            for (uint32_t k = 0; k < boundaryIndex; ++k) {
                if (!p.isAtEnd())
                    m_positions.erase(p);
                if (!tt.isAtEnd())
                    m_texts.erase(tt);
                p = m_positions.begin();
                tt = m_texts.begin();
            }
        }
    }
    // The buffer is shifted so that its first cell lies at y 0. Drawing subtracts the top cell's
    // y, so nothing moves on screen: with the first remaining cell at 320, every cell moves up by
    // 320.
    const int32_t dy = m_buffer.begin()->y;
    if (dy != 0) {
        for (CellIt c = m_buffer.begin(); !c.isAtEnd(); ++c)
            c->y -= dy;
    }
}

// Draws one result, from at up to its end cell, in runs of cells that share a line, a style and a
// colour. It leaves at after the end cell, so that repeated calls walk the results in order.
void LXListBox::drawTerm(CellIt &at, int background)
{
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    while (!at.isAtEnd()) {
        if (at->codePoint == 0) {
            ++at;
            return;
        }
        CellIt first = at;
        lxstring run(LXEncodingUtf8);
        run += first->codePoint;
        ++at;
        while (!at.isAtEnd() && at->codePoint != 0 && at->y == first->y && at->style == first->style &&
               at->color == first->color) {
            run += at->codePoint;
            ++at;
        }
        const int32_t sy = first->y - topY;
        // Only runs whose line starts inside the rectangle are drawn, with y taken relative to the
        // top cell's line.
        if (sy >= 0 && sy < m_rect.height) {
            if (getStyle() != first->style)
                setStyle(first->style);
            if (getColor() != first->color)
                setColor(first->color);
            drawString(run, m_rect.left + first->x, m_rect.top + sy, background);
        }
    }
}

void LXListBox::drawBoxes()
{
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    CellIt it = m_buffer.begin();
    while (!it.isAtEnd()) {
        if (!(it->flags & LXLCellBoxed)) {
            ++it;
            continue;
        }
        const LXLCharInfo &first = *it;
        CellIt last = it;
        // Consecutive boxed cells form one frame. It runs from one pixel above the first cell's
        // line to one pixel below the last cell's line, and from two pixels left of the first cell
        // to the right edge.
        while (!it.isAtEnd() && (it->flags & LXLCellBoxed)) {
            last = it;
            ++it;
        }
        const int32_t bottom = last->y + last->height;
        // Frames wholly above or below the view are skipped.
        if (bottom - topY < 0 || first.y - topY >= m_rect.height)
            continue;
        LXLRectangle r(m_rect.top + first.y - 1 - topY, m_rect.left + first.x - 2, m_rect.width - first.x,
                       bottom - first.y + 2);
        frameRect(r, LXLColorFrame);
    }
}

CellIt LXListBox::selectedCell()
{
    for (CellIt it = m_buffer.begin(); !it.isAtEnd(); ++it) {
        if (it->flags & LXLCellSelected)
            return it;
    }
    return m_buffer.end();
}

CellIt LXListBox::resultStartOf(CellIt cell)
{
    if (cell.isAtEnd())
        return cell;
    // Walks back to the cell after the previous result's end cell, or to the buffer's first cell.
    while (!cell.isAtBeginning()) {
        CellIt p = previous(cell);
        if (p->codePoint == 0)
            break;
        cell = p;
    }
    return cell;
}

CellIt LXListBox::resultEndOf(CellIt cell)
{
    // Stops on the result's end cell, or at the end of the buffer when there is none.
    while (!cell.isAtEnd() && cell->codePoint != 0)
        ++cell;
    return cell;
}

int32_t LXListBox::highlightSelectedTerm(LXLColor color)
{
    // Only stem search highlights a whole term. It answers the selected cell's buffer y, or -1
    // when there is no selection.
    if (m_searchType != StemSearch)
        return -1;
    CellIt sel = selectedCell();
    if (sel.isAtEnd())
        return -1;
    CellIt end = resultEndOf(sel);
    // The band reaches from the selected cell's line to the bottom of the term's end cell, across
    // the full width plus one pixel.
    const int32_t bottom = end.isAtEnd() ? sel->y + m_lineHeight : end->y + end->height;
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    fillRect(LXLRectangle(m_rect.top + sel->y - topY, m_rect.left, m_rect.width + 1, bottom - sel->y), color);
    return sel->y;
}

void LXListBox::redrawSelection(int background)
{
    // In stem search the whole term of the selected cell is refilled and redrawn on the given
    // background.
    if (m_searchType == StemSearch) {
        CellIt sel = selectedCell();
        if (sel.isAtEnd())
            return;
        highlightSelectedTerm(static_cast<LXLColor>(background));
        CellIt at = resultStartOf(sel);
        drawTerm(at, background);
        return;
    }
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    // Elsewhere only the selected runs from the top visible cell onward are redrawn. The walk
    // stops at the first run below the view, and runs above the view are skipped.
    CellIt it = m_topVisible;
    while (!it.isAtEnd()) {
        if (!(it->flags & LXLCellSelected) || it->codePoint == 0) {
            ++it;
            continue;
        }
        CellIt first = it;
        lxstring run(LXEncodingUtf8);
        int32_t width = 0;
        while (!it.isAtEnd() && (it->flags & LXLCellSelected) && it->codePoint != 0 && it->y == first->y &&
               it->style == first->style && it->color == first->color) {
            run += it->codePoint;
            width += it->width;
            ++it;
        }
        const int32_t sy = first->y - topY;
        if (sy >= m_rect.height)
            break;
        if (sy < 0)
            continue;
        const bool endsAtUnselected = !it.isAtEnd() && !(it->flags & LXLCellSelected);
        // The fill is one pixel wider than the run, or two when an unselected cell follows.
        fillRect(LXLRectangle(m_rect.top + sy, m_rect.left + first->x, width + (endsAtUnselected ? 2 : 1),
                              m_lineHeight),
                 static_cast<LXLColor>(background));
        if (getStyle() != first->style)
            setStyle(first->style);
        if (getColor() != first->color)
            setColor(first->color);
        drawString(run, m_rect.left + first->x, m_rect.top + sy, background);
    }
}

void LXListBox::redrawCell(const LXLCharInfo &cell, bool selected)
{
    const int32_t topY = m_topVisible.isAtEnd() ? 0 : m_topVisible->y;
    const int32_t sy = cell.y - topY;
    // End cells and cells outside the view are not drawn.
    if (sy < 0 || sy >= m_rect.height || cell.codePoint == 0)
        return;
    // The cell is refilled one pixel wider than itself in the selection or background colour, then
    // drawn on that same background.
    const int background = selected ? LXLColorSelection : LXLColorBackground;
    fillRect(LXLRectangle(m_rect.top + sy, m_rect.left + cell.x, cell.width + 1, cell.height),
             static_cast<LXLColor>(background));
    if (getStyle() != cell.style)
        setStyle(cell.style);
    if (getColor() != cell.color)
        setColor(cell.color);
    lxstring s(LXEncodingUtf8);
    s += cell.codePoint;
    drawString(s, m_rect.left + cell.x, m_rect.top + sy, background);
}
