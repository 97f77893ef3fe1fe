/*
 * Keeps an owned list of modules ordered by priority and builds merged searches over the modules
 * of one sorted language pair and product. Each change to the list (insert, removeAt, and
 * therefore erase, and clear) increases the generation counter, so callers can tell that positions
 * found earlier are stale. begin, end, find and initRegex all go through setUp: it clears the
 * caller's iterator, closes the files of non-matching modules and adds one per-module iterator for
 * each matching module that attaches. The tokenizer is borrowed and is used only to derive search
 * keys.
 */
#include "search/lxdmanager.h"

#include "base/lxutilities.h"
#include "format/lxd.h"
#include "model/lxtokenizer.h"

// Only the two basic products match each other, in either order; every other product matches only
// itself. For example, (LXProductBasic, LXProductBasicToo) gives true.
bool lx_productsMatch(uint32_t a, uint32_t b)
{
    return a == b || (a == LXProductBasic && b == LXProductBasicToo) || (a == LXProductBasicToo && b == LXProductBasic);
}

LXDManager::LXDManager() : m_tokenizer(nullptr) {}

LXDManager::~LXDManager()
{
    clear();
}

bool LXDManager::insert(LXD *module)
{
    if (!module)
        return false;
    // The duplicate scan covers the whole list before the insertion point is sought, so a pointer
    // that is already held is refused and not re-inserted.
    LXList<LXD *>::iterator at = m_modules.begin();
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it) {
        if (*it == module)
            return false;
    }
    // Moves past every module whose priority is at most the new one's, so equal priorities keep
    // their insertion order. For example, inserting priority 2 into 1,2,2,5 places it before 5, at
    // index 3.
    while (!at.isAtEnd() && (*at)->getPriority() <= module->getPriority())
        ++at;
    if (!m_modules.insert(at, module))
        return false;
    // Increased only when the list really grew.
    ++m_generation;
    return true;
}

LXD *LXDManager::operator[](uint32_t index) const
{
    uint32_t i = 0;
    for (LXList<LXD *>::const_iterator it = m_modules.begin(); !it.isAtEnd(); ++it, ++i) {
        if (i == index)
            return *it;
    }
    return nullptr;
}

uint32_t LXDManager::getModuleNumber(const LXD *module) const
{
    // Numbering starts at 1 so that 0 is free to mean "not held".
    uint32_t n = 1;
    for (LXList<LXD *>::const_iterator it = m_modules.begin(); !it.isAtEnd(); ++it, ++n) {
        if (*it == module)
            return n;
    }
    return 0;
}

LXD *LXDManager::removeAt(uint32_t index)
{
    uint32_t i = 0;
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it, ++i) {
        if (i == index) {
            LXD *module = *it;
            // From here the caller owns the module; clear and the destructor no longer delete it.
            m_modules.erase(it);
            ++m_generation;
            return module;
        }
    }
    return nullptr;
}

void LXDManager::erase(uint32_t index)
{
    // An index out of range gives null, so nothing is deleted and the generation stays unchanged.
    delete removeAt(index);
}

void LXDManager::clear()
{
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it)
        delete *it;
    m_modules.clear();
    // Increased even when the list was already empty.
    ++m_generation;
}

void LXDManager::setUp(Start start, LXLanguage language1, LXLanguage language2, uint32_t product, const LXTerm *term,
                       LXDMIterator &iterator)
{
    // Clearing first drops per-module iterators, merged term and regex state left over from an
    // earlier search.
    iterator.clear();
    LXLanguage a = language1, b = language2;
    // Modules store their pair sorted, so only the copies a, b are sorted. language1 is still
    // passed unsorted to begin and end, where it selects the direction.
    LXUtilities::sortLanguages(a, b);
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it) {
        LXD *module = *it;
        if (module->getLanguage1() != a || module->getLanguage2() != b ||
            !lx_productsMatch(module->getProduct(), product)) {
            // Closing the files of every other pair or product leaves open files and block caches
            // only for the pair being searched.
            module->close();
            continue;
        }
        // A module that cannot be opened is skipped, so the iterator may hold fewer modules than
        // match.
        if (!module->open())
            continue;
        LXDIterator one;
        bool attached = false;
        switch (start) {
        case AtBegin:
            attached = one.begin(module, language1);
            break;
        case AtEnd:
            attached = one.end(module, language1);
            break;
        case AtTerm:
            attached = one.find(module, *term);
            break;
        }
        if (attached)
            iterator.addIterator(one);
    }
}

void LXDManager::begin(LXLanguage language1, LXLanguage language2, uint32_t product, LXDMIterator &iterator)
{
    setUp(AtBegin, language1, language2, product, nullptr, iterator);
    iterator.adjust();
}

void LXDManager::end(LXLanguage language1, LXLanguage language2, uint32_t product, LXDMIterator &iterator)
{
    setUp(AtEnd, language1, language2, product, nullptr, iterator);
    iterator.adjust();
}

void LXDManager::find(const lxstring &text, LXLanguage language1, LXLanguage language2, uint32_t product,
                      LXDMIterator &iterator)
{
    if (text.empty()) {
        begin(language1, language2, product, iterator);
        return;
    }
    LXTerm term;
    term.setLanguage(language1);
    term.setTranslationLanguage(language2);
    term.setHeadword(text);
    // The key under which the text's headword is indexed: the tokenizer's first key, as
    // for every stored headword (for one word, the word itself).
    term.setSearchKey(m_tokenizer ? m_tokenizer->searchKey(text, language1) : text);
    term.setPartOfSpeechCode(LXPartOfSpeechAny);   // a typed text asks for any part of speech
    find(term, product, iterator);
}

void LXDManager::find(const LXTerm &term, uint32_t product, LXDMIterator &iterator)
{
    setUp(AtTerm, term.getLanguage(), term.getTranslationLanguage(), product, &term, iterator);
    iterator.adjust();
    // A headword with a blank is indexed under a single key, so adjust lands on the first headword
    // of that key; positionOnExpression then looks further along the key for the expression
    // itself.
    if (hasBlank(term.getHeadword()))
        iterator.positionOnExpression(term);
}

bool LXDManager::initRegex(const lxstring &pattern, LXLanguage language1, LXLanguage language2, uint32_t product,
                           const LXDMRegexOptions &options, LXDMIterator &iterator)
{
    // No adjust here: initRegexSearch may first narrow each module's range, and it calls adjust
    // itself.
    setUp(AtBegin, language1, language2, product, nullptr, iterator);
    return iterator.initRegexSearch(pattern, language1, options, m_tokenizer);
}

void LXDManager::closeModules(LXLanguage language1, LXLanguage language2, uint32_t product)
{
    LXLanguage a = language1, b = language2;
    LXUtilities::sortLanguages(a, b);
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it) {
        LXD *module = *it;
        if (module->getLanguage1() == a && module->getLanguage2() == b &&
            lx_productsMatch(module->getProduct(), product))
            module->close();
    }
}

void LXDManager::closeAll()
{
    // Only the files are closed; the modules stay in the list, and a later search reopens them.
    for (LXList<LXD *>::iterator it = m_modules.begin(); !it.isAtEnd(); ++it)
        (*it)->close();
}
