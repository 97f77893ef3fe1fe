/*
 * Keeps every dictionary, stemming and user-additions module a search can use, and routes
 * searches, listings, stemming and conjugation calls to the part that serves them. init builds a
 * stem finder, an optional conjugation engine, the module list, a compressor and a tokenizer, then
 * links them; destroy frees them so that borrowed parts go last. Dictionary files are checked
 * against the allowed pairs and products before they join the list. Stemming modules are recorded
 * by path and language, and the single engine is reopened on the right one before each conjugation
 * call. User additions go through addTerm/addTerms, which reset a drop watch, find or create the
 * additions module in the caller's folder and leave the reason for any refusal in
 * m_additionsResult.
 */
#include "search/lxdatamanager.h"

#include <memory>
#include <new>

#include "base/lxutilities.h"
#include "format/lxbinaryfile.h"
#include "format/lxcompressor.h"
#include "format/lxd.h"
#include "format/lxfilesystem.h"
#include "model/lxtokenizer.h"
#include "search/lxdmanager.h"
#include "search/lxstemfinder.h"

namespace {

const uint32_t kModuleMagic = 0xC0C0FFEEu;
const uint32_t kNotModuleMagic = 0x0CC0D1C0u;
// Keeps the top twelve bits of a format word; every version word this file reports is masked with
// it.
const uint32_t kVersionMask = 0xFFF00000u;
// Modules of these formats were files of their own, before the container.
const uint32_t kOldestFormat = 0x50;
// Inclusive bound: format values 0x50 through 0x53, four in all, are reported as OlderFormat.
const uint32_t kLastOlderFormat = 0x53;

// Compares in order, so each caller first sorts its pair with sortLanguages.
bool pairOf(const LXD *module, LXLanguage a, LXLanguage b)
{
    return module->getLanguage1() == a && module->getLanguage2() == b;
}

} // namespace

// Every part starts null and m_additionsResult starts as AdditionsAdded; nothing works until init
// succeeds, which create guarantees.
LXDataManager::LXDataManager()
    : m_stemFinder(nullptr), m_conjugation(nullptr), m_modules(nullptr), m_compressor(nullptr),
      m_tokenizer(nullptr), m_platform(0), m_conjugationFactory(nullptr), m_additionsResult(AdditionsAdded)
{
}

LXDataManager *LXDataManager::create(LXConjugationEngineFactory conjugationFactory)
{
    // On a failed init the half-built manager is deleted here; its destructor calls destroy again,
    // which finds every pointer already null.
    LXDataManager *manager = new (std::nothrow) LXDataManager;
    if (!manager)
        return nullptr;
    if (!manager->init(conjugationFactory)) {
        delete manager;
        return nullptr;
    }
    return manager;
}

bool LXDataManager::init(LXConjugationEngineFactory conjugationFactory)
{
    // Releasing first lets init run again on a live manager without keeping the previous parts.
    destroy();
    m_conjugationFactory = conjugationFactory;
    m_stemFinder = new (std::nothrow) LXStemFinder;
    if (!m_stemFinder) {
        destroy();
        return false;
    }
    // The conjugation engine is optional: without a factory the conjugation calls have
    // the answers of a missing engine. A factory that fails is a failure like any other.
    if (conjugationFactory) {
        m_conjugation = conjugationFactory();
        if (!m_conjugation) {
            destroy();
            return false;
        }
    }
    m_modules = new (std::nothrow) LXDManager;
    // Each part is made only if the one before exists, so the single check on m_tokenizer below
    // covers the module list, the compressor and the tokenizer.
    m_compressor = m_modules ? LXCompressor::create() : nullptr;
    m_tokenizer = m_compressor ? LXTokenizer::create() : nullptr;
    if (!m_tokenizer) {
        destroy();
        return false;
    }
    // Links are set only once every part exists; m_conjugation may still be null here when no
    // factory was given.
    m_stemFinder->setLinks(m_modules, m_conjugation, m_tokenizer);
    m_modules->setTokenizer(m_tokenizer);
    if (m_conjugation)
        m_conjugation->setCompressor(m_compressor);
    m_platform = 0;
    return true;
}

void LXDataManager::destroy()
{
    // Reverse order of creation. Modules and the conjugation engine borrow the compressor:
    // their files are closed before it goes.
    if (m_modules)
        m_modules->clear();
    if (m_conjugation)
        m_conjugation->closeModule();
    // Each pointer is nulled after deletion, so destroy can run twice, as happens when create
    // deletes a manager whose init failed.
    delete m_tokenizer;
    m_tokenizer = nullptr;
    delete m_compressor;
    m_compressor = nullptr;
    delete m_modules;
    m_modules = nullptr;
    delete m_conjugation;
    m_conjugation = nullptr;
    delete m_stemFinder;
    m_stemFinder = nullptr;
}

LXDataManager::~LXDataManager()
{
    destroy();
}

// Unloads modules and forgets the registered stemming modules and both allow lists, but keeps the
// parts init built, so modules can be added again.
void LXDataManager::clear()
{
    if (m_modules)
        m_modules->clear();
    if (m_conjugation)
        m_conjugation->closeModule();
    m_conjugationModules.clear();
    m_allowedPairs.clear();
    m_allowedProducts.clear();
}

void LXDataManager::addAllowedLanguagePair(LXLanguage language1, LXLanguage language2)
{
    // Pairs are stored sorted; pairAccepted compares them in order against the module's two
    // languages. Adding the same pair twice stores it twice.
    LXUtilities::sortLanguages(language1, language2);
    m_allowedPairs.push_back(LXPair<LXLanguage, LXLanguage>(language1, language2));
}

void LXDataManager::addAllowedProduct(uint32_t product)
{
    m_allowedProducts.add(product);
}

bool LXDataManager::pairAccepted(LXLanguage language1, LXLanguage language2) const
{
    // An empty list means no restriction: every pair is accepted.
    if (m_allowedPairs.empty())
        return true;
    for (LXList<LXPair<LXLanguage, LXLanguage>>::const_iterator it = m_allowedPairs.begin(); !it.isAtEnd(); ++it) {
        if (it->first == language1 && it->second == language2)
            return true;
    }
    return false;
}

bool LXDataManager::productAccepted(uint32_t product) const
{
    // With no allowed products only DefaultProduct itself passes, compared exactly rather than
    // through lx_productsMatch.
    if (m_allowedProducts.empty())
        return product == DefaultProduct;
    // Products 0 and 2 are one product here as everywhere a module meets a product code.
    for (LXList<uint32_t>::const_iterator it = m_allowedProducts.begin(); !it.isAtEnd(); ++it) {
        if (lx_productsMatch(*it, product))
            return true;
    }
    return false;
}

int LXDataManager::addDictionaryModule(const lxstring &path)
{
    if (!m_modules)
        return NotInitialised;
    // The module is created before validation so that a valid file can be checked and inserted
    // without being read twice.
    LXD *module = new (std::nothrow) LXD(m_compressor, m_tokenizer);
    if (!module)
        return NotAModule;
    if (module->validate(path)) {
        bool pair = pairAccepted(module->getLanguage1(), module->getLanguage2());
        bool product = productAccepted(module->getProduct());
        if (pair && product) {
            // Once inserted, the module list holds the pointer; it is deleted here only when it
            // did not get in.
            if (m_modules->insert(module))
                return ModuleAdded;
            delete module;   // no memory for the list node
            return NotAModule;
        }
        delete module;
        // The pair is judged first, so a module refused on both counts reports PairNotAccepted.
        return !pair ? PairNotAccepted : ProductNotAccepted;
    }
    delete module;

    // A file that is not a valid module is classified from its first sixteen bytes; a shorter or
    // unreadable file is simply NotAModule.
    LXBinaryFile file;
    unsigned char head[16];
    if (!file.open(path, LXBinaryFile::ModeRead) || file.read(head, sizeof head) != sizeof head)
        return NotAModule;
    uint32_t first = LXUtilities::readInt32FromBuffer(head);
    uint32_t third = LXUtilities::readInt32FromBuffer(head + 8);
    // The format is the third 32-bit header word shifted down by LXD::kVersionShift; only a file
    // whose first word is kModuleMagic and whose format lies in the older range is reported as
    // OlderFormat.
    uint32_t format = third >> LXD::kVersionShift;
    if (first == kModuleMagic && format >= kOldestFormat && format <= kLastOlderFormat)
        return OlderFormat;
    if (first == kNotModuleMagic)
        return NotAModuleContainer;
    return NotAModule;
}

bool LXDataManager::addStemmingModule(const lxstring &path)
{
    // Opening the module on the shared engine is the validation; afterwards the engine stays on
    // this module until openConjugator picks another.
    if (!m_modules || !m_conjugation || !m_conjugation->openModule(path))
        return false;
    // Several modules may be registered for one language; openConjugator and the list calls use
    // whichever comes first.
    m_conjugationModules.push_back(LXPair<lxstring, LXLanguage>(path, m_conjugation->getLanguage()));
    return true;
}

bool LXDataManager::getDictionaryModuleInfo(const lxstring &path, LXLanguage &language1, LXLanguage &language2,
                                            uint32_t &versionWord)
{
    if (!m_modules)
        return false;
    // A stack module serves only to read the header; it is never inserted. The output values are
    // set only when the path validates.
    LXD module(m_compressor, m_tokenizer);
    if (module.validate(path)) {
        language1 = module.getLanguage1();
        language2 = module.getLanguage2();
        versionWord = module.getFormatWord() & kVersionMask;
    }
    return true;
}

bool LXDataManager::getStemmingModuleInfo(const lxstring &path, LXLanguage &language, uint32_t &version)
{
    if (!m_modules || !m_conjugationFactory)
        return false;
    // A fresh engine from the factory is used so the shared engine stays open on its current
    // module; it is deleted on every path after creation.
    LXConjugationEngine *engine = m_conjugationFactory();
    if (!engine)
        return false;
    engine->setCompressor(m_compressor);
    bool valid = engine->validateModule(path);
    if (valid) {
        language = engine->getLanguage();
        version = engine->getFormatWord();
    }
    delete engine;
    return valid;
}

void LXDataManager::attachAllModules()
{
    if (!m_modules)
        return;
    // Each registered module is validated again at its own path and then closed, leaving every
    // module's header reread and its file shut.
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        LXD *module = *it;
        lxstring path = module->getPath();
        module->validate(path);
        module->close();
    }
}

void LXDataManager::closeDictionary(LXLanguage language1, LXLanguage language2, uint32_t product)
{
    if (m_modules)
        m_modules->closeModules(language1, language2, product);
}

void LXDataManager::closeAllDictionaries()
{
    // Registrations are kept, so later conjugation calls reopen the engine through openConjugator.
    if (m_conjugation)
        m_conjugation->closeModule();
    if (m_modules)
        m_modules->closeAll();
}

uint32_t LXDataManager::getModuleSetGeneration() const
{
    // Zero when the manager was never initialised.
    return m_modules ? m_modules->getGeneration() : 0;
}

uint32_t LXDataManager::getNModules() const
{
    return m_modules ? m_modules->size() : 0;
}

bool LXDataManager::isLanguageAvailable(LXLanguage language) const
{
    if (!m_modules)
        return false;
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        // A language counts as available when it is either side of any loaded module.
        if ((*it)->getLanguage1() == language || (*it)->getLanguage2() == language)
            return true;
    }
    return false;
}

bool LXDataManager::isLanguagePairAvailable(LXLanguage language1, LXLanguage language2) const
{
    if (!m_modules)
        return false;
    LXUtilities::sortLanguages(language1, language2);
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        if (pairOf(*it, language1, language2))
            return true;
    }
    return false;
}

bool LXDataManager::isConjugationLanguageAvailable(LXLanguage language) const
{
    // Answers from the registrations alone, without opening anything, so it can report a language
    // whose module later fails to open.
    for (LXList<LXPair<lxstring, LXLanguage>>::const_iterator it = m_conjugationModules.begin(); !it.isAtEnd();
         ++it) {
        if (it->second == language)
            return true;
    }
    return false;
}

void LXDataManager::getConjugationLanguageList(LXList<LXLanguage> &list) const
{
    list.clear();
    for (LXList<LXPair<lxstring, LXLanguage>>::const_iterator it = m_conjugationModules.begin(); !it.isAtEnd();
         ++it)
        list.push_back(it->second);
}

namespace {

// With versions false both version fields are zero, which lets getDictionaryList compare entries
// without them.
LXModuleType typeOf(LXD *module, bool versions)
{
    LXModuleType t;
    t.language1 = module->getLanguage1();
    t.language2 = module->getLanguage2();
    t.product = module->getProduct();
    // The format word is masked with kVersionMask, as everywhere this file reports a version word.
    t.versionWord = versions ? module->getFormatWord() & kVersionMask : 0;
    t.moduleVersion = versions ? module->getModuleVersion() : 0;
    t.path = module->getPath();
    return t;
}

} // namespace

void LXDataManager::getDictionaryList(LXList<LXModuleType> &list) const
{
    list.clear();
    if (!m_modules)
        return;
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        // Modules with the same languages and matching products collapse into one entry that keeps
        // the first module's path; the loop compares each module with every entry so far.
        LXModuleType t = typeOf(*it, false);
        bool present = false;
        for (LXList<LXModuleType>::iterator e = list.begin(); !e.isAtEnd(); ++e) {
            if (e->language1 == t.language1 && e->language2 == t.language2 &&
                lx_productsMatch(e->product, t.product)) {
                // When both basic products are present the merged entry shows LXProductBasicToo,
                // whichever came first: modules (en-de, LXProductBasic) then (en-de,
                // LXProductBasicToo) give one entry with LXProductBasicToo.
                if (e->product == LXProductBasic && t.product == LXProductBasicToo)
                    e->product = LXProductBasicToo;
                present = true;
                break;
            }
        }
        if (!present)
            list.push_back(t);
    }
}

void LXDataManager::getProductList(LXList<LXModuleType> &list) const
{
    list.clear();
    if (!m_modules)
        return;
    const LXList<LXD *> &modules = m_modules->getModules();
    // Unlike getModuleList, additions modules are included here.
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        // LXModuleType's equality is exactly (languages, product).
        list.add(typeOf(*it, true));
    }
}

void LXDataManager::getModuleList(LXList<LXModuleType> &list) const
{
    list.clear();
    if (!m_modules)
        return;
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        // Additions modules are left out, so the list shows only shipped modules.
        if (!(*it)->isAdditions())
            list.push_back(typeOf(*it, true));
    }
}

void LXDataManager::getConjugationModuleList(LXList<LXModuleType> &list)
{
    list.clear();
    if (!m_conjugation)
        return;
    // Each registered module is reopened to read its header, which leaves the shared engine on the
    // last module that opened; modules that fail to open are skipped without notice.
    for (LXList<LXPair<lxstring, LXLanguage>>::iterator it = m_conjugationModules.begin(); !it.isAtEnd(); ++it) {
        if (!m_conjugation->openModule(it->first))
            continue;
        LXModuleType t;
        // A stemming module serves one language, so both language fields hold it and the product
        // is DefaultProduct.
        t.language1 = t.language2 = m_conjugation->getLanguage();
        t.product = DefaultProduct;
        t.versionWord = m_conjugation->getFormatWord() & kVersionMask;
        t.moduleVersion = m_conjugation->getHeaderWord();
        t.path = it->first;
        list.push_back(t);
    }
}

// Searching.

void LXDataManager::begin(LXLanguage language1, LXLanguage language2, uint32_t product, LXDMIterator &iterator)
{
    // The iterator is cleared first, so an uninitialised manager hands back an empty iterator
    // rather than a stale one.
    iterator.clear();
    if (m_modules)
        m_modules->begin(language1, language2, product, iterator);
}

void LXDataManager::end(LXLanguage language1, LXLanguage language2, uint32_t product, LXDMIterator &iterator)
{
    iterator.clear();
    if (m_modules)
        m_modules->end(language1, language2, product, iterator);
}

void LXDataManager::find(const lxstring &text, LXLanguage language1, LXLanguage language2, uint32_t product,
                         LXDMIterator &iterator)
{
    iterator.clear();
    if (m_modules)
        m_modules->find(text, language1, language2, product, iterator);
}

void LXDataManager::find(const LXTerm &term, uint32_t product, LXDMIterator &iterator)
{
    iterator.clear();
    if (m_modules)
        m_modules->find(term, product, iterator);
}

bool LXDataManager::initRegex(const lxstring &pattern, LXLanguage language1, LXLanguage language2,
                              uint32_t product, const LXDMRegexOptions &options, LXDMIterator &iterator)
{
    iterator.clear();
    // False both when the manager is uninitialised and when the module list refuses the pattern.
    return m_modules && m_modules->initRegex(pattern, language1, language2, product, options, iterator);
}

void LXDataManager::getStems(LXStemResults &results, const lxstring &word, LXLanguage language,
                             LXLanguage language2, uint32_t product, int strategy)
{
    // The stem finder shares the conjugation engine through setLinks, so the engine is opened on
    // this language first; without a registered module for it no stems are produced and results is
    // left untouched.
    if (!m_modules || !m_stemFinder || !openConjugator(language))
        return;
    m_stemFinder->getStems(results, word, language, language2, product, strategy);
}

void LXDataManager::getApproximateMatches(const lxstring &word, LXLanguage language1, LXLanguage language2,
                                          uint32_t product, int32_t prefixLength, LXList<lxstring> &list)
{
    list.clear();
    if (!m_modules)
        return;
    LXLanguage a = language1, b = language2;
    // Only sorted copies are used to pick modules; the caller's language1 still goes to each
    // module as the language of the look-up.
    LXUtilities::sortLanguages(a, b);
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        LXD *module = *it;
        if (!pairOf(module, a, b) || !lx_productsMatch(module->getProduct(), product))
            continue;
        LXList<lxstring> found;
        module->getApproximateMatches(word, language1, prefixLength, found);
        for (LXList<lxstring>::iterator f = found.begin(); !f.isAtEnd(); ++f)
            list.add(*f);
    }
}

// User additions.

namespace {

// User text as stored: code points below 0x20 (record markers among them) as blanks, no
// blanks around it.
lxstring userText(const lxstring &text)
{
    // Trace: " a\tb\n" becomes " a b " after the loop and "a b" after trimming.
    lxstring clean(LXEncodingUtf8);
    for (lxstring_iterator i = text.begin(); !i.isAtEnd(); ++i)
        clean += *i < 0x20 ? static_cast<uint32_t>(' ') : *i;
    LXUtilities::trim(clean);
    return clean;
}

LXTerm userTerm(const lxstring &headword, const lxstring &pos, uint32_t posCode, const lxstring &translation,
                const lxstring &translationPos, uint32_t translationPosCode, LXLanguage language,
                LXLanguage translationLanguage, LXTokenizer *tokenizer)
{
    // Builds a term with exactly one definition, marked by origin and feature as user-added, and a
    // search key made by the tokenizer for the term's language.
    LXTerm t;
    t.setLanguage(language);
    t.setTranslationLanguage(translationLanguage);
    t.setHeadword(headword);
    t.setSearchKey(tokenizer->searchKey(headword, language));
    t.setPartOfSpeechName(pos);
    t.setPartOfSpeechCode(posCode);
    LXDefinition d;
    d.setText(translation);
    d.setPartOfSpeechName(translationPos);
    d.setPartOfSpeechCode(translationPosCode);
    d.setOriginNumber(LXOriginUserAdded);
    d.getFeatures().push_back(LXFeature(LXFeatureUserAdded, lxstring(LXEncodingUtf8)));
    t.addDefinition(d);
    return t;
}

LXDataManager::AdditionsResult resultOf(LXD::WriteResult r, const std::string &error)
{
    // Checked before the switch, so a write that failed for lack of memory is told apart from any
    // other WriteFailed, which ends up as AdditionsNotWritten.
    if (r == LXD::WriteFailed && error == LXD::kOutOfMemory)
        return LXDataManager::AdditionsOutOfMemory;
    switch (r) {
    case LXD::Damaged: return LXDataManager::AdditionsDamaged;
    case LXD::Written: return LXDataManager::AdditionsAdded;
    case LXD::TooManyPartsOfSpeech: return LXDataManager::AdditionsTooManyPartsOfSpeech;
    case LXD::TermNotStorable: return LXDataManager::AdditionsNotStorable;
    default: return LXDataManager::AdditionsNotWritten;
    }
}

} // namespace

bool LXDataManager::answer(bool added)
{
    // Refused while something was dropped (an empty text that was not typed empty, a module
    // that did not open): out of memory. A damaged file is the reason whatever else went.
    if (!added && m_additionWatch.dropped() && m_additionsResult != AdditionsDamaged)
        return additionsFailed(AdditionsOutOfMemory);
    return added;
}

bool LXDataManager::outOfMemory(LXD *module)
{
    // The module is marked first so its own state shows the failure; this always returns false.
    module->failOutOfMemory();
    return additionsFailed(AdditionsOutOfMemory);
}

bool LXDataManager::additionsFailed(AdditionsResult result)
{
    // Always returns false, so failure paths can return it directly while recording their reason.
    m_additionsResult = result;
    return false;
}

lxstring LXDataManager::additionsFileName(LXLanguage language1, LXLanguage language2, uint32_t product)
{
    // Both languages are sorted, so either argument order gives the same file name.
    LXUtilities::sortLanguages(language1, language2);
    lxstring name(LXEncodingUtf8), second(0, 0);
    // LXProductOwnAdditions uses a fixed name regardless of the languages.
    if (product == LXProductOwnAdditions) {
        name = lxstring("quillet", LXEncodingUtf8);
    } else {
        // After sorting, synonyms in first place cannot be named, so the result is empty and
        // getAdditionsLXD reports AdditionsNoFileName.
        if (language1 == LXSynonyms)
            return lxstring(LXEncodingUtf8);
        LXUtilities::languageToEnglishString(language1, name);
        // Trace: languages with English names "German" and "English" (in sorted order English,
        // German) give "english-german-additions.lxd"; equal languages give
        // "english-additions.lxd"; synonyms second gives "english-synonyms-additions.lxd".
        if (language2 != language1) {
            if (language2 == LXSynonyms)
                second = lxstring("synonyms", LXEncodingUtf8);
            else
                LXUtilities::languageToEnglishString(language2, second);
            if (second.empty())
                return lxstring(LXEncodingUtf8);
            name += "-";
            name += second;
        }
        // An empty name or a leading dash means the first language had no English name.
        if (name.empty() || name[0] == '-')
            return lxstring(LXEncodingUtf8);
    }
    name += "-additions.lxd";
    name.tolower();
    return name;
}

LXD *LXDataManager::getAdditionsLXD(LXLanguage language1, LXLanguage language2, uint32_t product,
                                    const lxstring &directory)
{
    // The result is reset on entry so a success here does not inherit an earlier failure.
    m_additionsResult = AdditionsAdded;
    if (!m_modules) {
        additionsFailed(AdditionsNotInitialised);
        return nullptr;
    }
    LXUtilities::sortLanguages(language1, language2);
    // A module already in the list wins over any file in directory, so the folder matters only the
    // first time.
    if (LXD *registered = registeredAdditions(language1, language2, product))
        return registered;
    const lxstring name = additionsFileName(language1, language2, product);
    if (name.empty()) {
        additionsFailed(AdditionsNoFileName);
        return nullptr;
    }
    // Without a folder the file would land wherever the process happens to stand.
    if (directory.empty()) {
        additionsFailed(AdditionsCannotCreate);
        return nullptr;
    }
    // Only the file name is lower-cased: the folder is the caller's, as it is.
    lxstring path(directory);
    path.setEncoding(LXEncodingUtf8);
    // Index -1 is the last character; a separator is added only when the folder does not already
    // end in one.
    if (!path.empty() && path[-1] != '/' && path[-1] != '\\')
        path += "/";
    path += name;

    // The unique_ptr frees the module on every failure below; ownership passes to the module list
    // only after insert succeeds.
    std::unique_ptr<LXD> module(new (std::nothrow) LXD(m_compressor, m_tokenizer));
    if (!module) {
        additionsFailed(AdditionsCannotCreate);
        return nullptr;
    }
    if (LXFileSystem::exists(path)) {
        // A file no registered module stands for (one the module scan refused, say): its
        // entries are kept, and it is taken only when it is the module asked for.
        if (!module->validate(path) || !module->isAdditions() || !pairOf(module.get(), language1, language2) ||
            !lx_productsMatch(module->getProduct(), product)) {
            additionsFailed(AdditionsForeignFile);
            return nullptr;
        }
    } else if (!LXD::createAdditionsFile(path, language1, language2, product, m_compressor) ||
               !module->validate(path)) {
        additionsFailed(AdditionsCannotCreate);
        return nullptr;
    }
    if (!m_modules->insert(module.get())) {
        additionsFailed(AdditionsCannotCreate);
        return nullptr;
    }
    return module.release();
}

LXD *LXDataManager::registeredAdditions(LXLanguage language1, LXLanguage language2, uint32_t product) const
{
    // Expects languages already sorted; each caller sorts before calling.
    if (!m_modules)
        return nullptr;
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        if ((*it)->isAdditions() && pairOf(*it, language1, language2) &&
            lx_productsMatch((*it)->getProduct(), product))
            return *it;
    }
    return nullptr;
}

lxstring LXDataManager::getAdditionsPath(LXLanguage language1, LXLanguage language2, uint32_t product) const
{
    LXUtilities::sortLanguages(language1, language2);
    const LXD *module = registeredAdditions(language1, language2, product);
    return module ? module->getPath() : lxstring(LXEncodingUtf8);
}

bool LXDataManager::isAdditionsFileDamaged(LXLanguage language1, LXLanguage language2, uint32_t product) const
{
    LXUtilities::sortLanguages(language1, language2);
    const LXD *module = registeredAdditions(language1, language2, product);
    // Damage is read from the module's last write result, so only a registered module that has
    // been written can report it.
    return module && module->getLastWriteResult() == LXD::Damaged;
}

// The additions' public edges answer false when memory runs out on the way; the module keeps
// its old file.
bool LXDataManager::addTerm(const lxstring &headword, const lxstring &partOfSpeechName, uint32_t partOfSpeechCode,
                            const lxstring &translation, const lxstring &translationPartOfSpeechName,
                            uint32_t translationPartOfSpeechCode, LXLanguage language,
                            LXLanguage translationLanguage, uint32_t product, const lxstring &directory)
{
    // The watch is restarted so dropped() reflects only this call; a bad_alloc anywhere below
    // becomes AdditionsOutOfMemory.
    m_additionWatch.restart();
    try {
        return answer(addUserTerm(headword, partOfSpeechName, partOfSpeechCode, translation,
                                  translationPartOfSpeechName, translationPartOfSpeechCode, language,
                                  translationLanguage, product, directory));
    } catch (const std::bad_alloc &) {
        return additionsFailed(AdditionsOutOfMemory);
    }
}

bool LXDataManager::addTerms(const LXList<LXTerm> &terms, uint32_t product, const lxstring &directory)
{
    // Same protocol as addTerm, for terms the caller built itself.
    m_additionWatch.restart();
    try {
        return answer(addTermList(terms, product, directory));
    } catch (const std::bad_alloc &) {
        return additionsFailed(AdditionsOutOfMemory);
    }
}

bool LXDataManager::addUserTerm(const lxstring &headword, const lxstring &partOfSpeechName,
                                uint32_t partOfSpeechCode, const lxstring &translation,
                                const lxstring &translationPartOfSpeechName, uint32_t translationPartOfSpeechCode,
                                LXLanguage language, LXLanguage translationLanguage, uint32_t product,
                                const lxstring &directory)
{
    if (!m_modules || !m_tokenizer)
        return additionsFailed(AdditionsNotInitialised);
    // Headword and translation are cleaned as they will be stored; one that becomes empty refuses
    // the whole call.
    const lxstring h = userText(headword), t = userText(translation);
    if (h.empty() || t.empty())
        return additionsFailed(AdditionsEmptyText);
    // Direction rules: forward is kept when the headword is one word or the translation has a
    // blank; reverse when the headword has a blank or the translation is one word. "cat"/"chat"
    // keeps both, "black cat"/"chat" keeps only reverse, "cat"/"petit chat" keeps only forward.
    const bool singleHeadword = !hasBlank(h), expressionTranslation = hasBlank(t);

    LXList<LXTerm> terms;
    LXTerm forward = userTerm(h, partOfSpeechName, partOfSpeechCode, t, translationPartOfSpeechName,
                              translationPartOfSpeechCode, language, translationLanguage, m_tokenizer);
    // A term whose search key comes out empty is dropped, since it could never be found.
    if (!forward.getSearchKey().empty() && (singleHeadword || expressionTranslation))
        terms.insert(forward);
    // A thesaurus has one direction only: a reverse term would be dropped by the next rewrite.
    if (language != translationLanguage && translationLanguage != LXSynonyms && language != LXSynonyms) {
        LXTerm reverse = userTerm(t, translationPartOfSpeechName, translationPartOfSpeechCode, h, partOfSpeechName,
                                  partOfSpeechCode, translationLanguage, language, m_tokenizer);
        if (!reverse.getSearchKey().empty() && (!singleHeadword || !expressionTranslation))
            terms.insert(reverse);
    }
    // Both directions may drop out, for example through empty search keys; that is reported as
    // empty text.
    if (terms.empty())
        return additionsFailed(AdditionsEmptyText);
    return addTermList(terms, product, directory);
}

bool LXDataManager::addTermList(const LXList<LXTerm> &terms, uint32_t product, const lxstring &directory)
{
    // All terms go to the one module chosen by the first term's languages and the product.
    m_additionsResult = AdditionsAdded;
    if (!m_modules)
        return additionsFailed(AdditionsNotInitialised);
    if (terms.empty())
        return additionsFailed(AdditionsEmptyText);
    const LXTerm &first = *terms.begin();
    LXD *module = getAdditionsLXD(first.getLanguage(), first.getTranslationLanguage(), product, directory);
    if (!module)
        return false;
    // A failed open is blamed on memory only when the watch saw a drop; otherwise it is
    // AdditionsNotWritten.
    if (!module->open())
        return m_additionWatch.dropped() ? outOfMemory(module) : additionsFailed(AdditionsNotWritten);
    // The user's terms lost nothing on the way here, or nothing is written.
    if (m_additionWatch.dropped())
        return outOfMemory(module);
    // A headword the dictionary does not have yet gets a bare entry of its own beside the
    // user's term; all go into one rewrite.
    LXList<LXTerm> all;
    for (LXList<LXTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        // A look-up that lost something (a block of a damaged module, say) at worst
        // misjudges whether the bare entry is needed; copies that lose something would be
        // written as the user's.
        LXDMIterator it;
        // The public find clears the iterator before searching, so a fresh iterator is enough
        // here.
        find(t->getHeadword(), t->getLanguage(), t->getTranslationLanguage(), product, it);
        const LXDropWatch copying;
        // A bare entry is added when nothing is found or the first hit has another search key, and
        // it always goes just before the user's term.
        if (it.isAtEnd() || !lx_sameText((*it).getSearchKey(), t->getSearchKey())) {
            LXTerm bare;
            bare.setLanguage(t->getLanguage());
            bare.setTranslationLanguage(t->getTranslationLanguage());
            bare.setHeadword(t->getHeadword());
            bare.setSearchKey(t->getSearchKey());
            all.push_back(bare);
        }
        all.push_back(*t);
        if (copying.dropped())
            return outOfMemory(module);
    }
    // Nothing dropped before the look-ups, and their losses did no harm: what the module's
    // change refuses is refused for the module's own reason.
    m_additionWatch.restart();
    if (!module->addTerms(all))
        return additionsFailed(resultOf(module->getLastWriteResult(), module->getLastWriteError()));
    return true;
}

void LXDataManager::getAdditionsPartsOfSpeech(LXList<LXPair<lxstring, uint32_t>> &list, LXLanguage language,
                                              LXLanguage otherLanguage, uint32_t product)
{
    // Parts of speech from every module of the pair and product are merged, using insert; the
    // caller's unsorted language picks which side's list each module gives.
    list.clear();
    if (!m_modules)
        return;
    LXLanguage a = language, b = otherLanguage;
    LXUtilities::sortLanguages(a, b);
    const LXList<LXD *> &modules = m_modules->getModules();
    for (LXList<LXD *>::const_iterator it = modules.begin(); !it.isAtEnd(); ++it) {
        if (!pairOf(*it, a, b) || !lx_productsMatch((*it)->getProduct(), product))
            continue;
        LXList<LXPair<lxstring, uint32_t>> parts;
        (*it)->getPartsOfSpeech(parts, language);
        for (LXList<LXPair<lxstring, uint32_t>>::iterator p = parts.begin(); !p.isAtEnd(); ++p)
            list.insert(*p);
    }
}

// Conjugation.

bool LXDataManager::openConjugator(LXLanguage language)
{
    // The first registration for the language wins, and it is opened again on every call; without
    // an engine or a registration the answer is false.
    if (!m_conjugation)
        return false;
    for (LXList<LXPair<lxstring, LXLanguage>>::iterator it = m_conjugationModules.begin(); !it.isAtEnd(); ++it) {
        if (it->second == language)
            return m_conjugation->openModule(it->first);
    }
    return false;
}

bool LXDataManager::getVerb(LXLanguage language, const lxstring &infinitive, LXVerb &verb)
{
    return openConjugator(language) && m_conjugation->findVerb(infinitive, verb);
}

void LXDataManager::getMatchingVerbs(LXLanguage language, const lxstring &text, LXList<lxstring> &list, bool clear,
                                     uint32_t maxCount)
{
    // When the engine cannot be opened the list is left as it was, even if clear was asked for.
    if (openConjugator(language))
        m_conjugation->getMatchingVerbs(text, list, clear, maxCount);
}

bool LXDataManager::getConjugation(LXLanguage language, const LXVerb &verb, uint32_t tense, uint32_t person,
                                   lxstring &text)
{
    return openConjugator(language) && m_conjugation->getConjugation(verb, tense, person, text);
}

bool LXDataManager::getConjugation(LXLanguage language, const LXVerb &verb, uint32_t tense, uint32_t person,
                                   LXList<lxstring> &list)
{
    return openConjugator(language) && m_conjugation->getConjugations(verb, tense, person, list);
}

void LXDataManager::getVerbDetails(LXLanguage language, const LXVerb &verb, lxstring &text)
{
    // Output is cleared first, so it is empty when no module for the language opens; the calls
    // below do the same.
    text.clear();
    if (openConjugator(language))
        m_conjugation->getVerbDetails(verb, text);
}

void LXDataManager::getTenses(LXLanguage language, const LXVerb &verb, LXList<int> &list, bool all)
{
    list.clear();
    if (openConjugator(language))
        m_conjugation->getTenses(verb, list, all);
}

void LXDataManager::getTenseName(LXLanguage language, uint32_t tense, lxstring &text)
{
    text.clear();
    if (openConjugator(language))
        m_conjugation->getTenseName(tense, text);
}

void LXDataManager::getPersons(LXLanguage language, const LXVerb &verb, uint32_t tense, LXList<int> &list)
{
    list.clear();
    if (openConjugator(language))
        m_conjugation->getPersons(verb, tense, list);
}

void LXDataManager::getPersonName(LXLanguage language, uint32_t person, lxstring &text)
{
    text.clear();
    if (openConjugator(language))
        m_conjugation->getPersonName(person, text);
}

void LXDataManager::getEnglishPersonDescription(LXLanguage language, uint32_t person, lxstring &text)
{
    text.clear();
    if (openConjugator(language))
        m_conjugation->getEnglishPersonDescription(person, text);
}

void LXDataManager::getConjugationDisplayText(LXLanguage language, const LXVerb &verb, uint32_t options,
                                              uint32_t tense, uint32_t person, lxstring &text)
{
    text.clear();
    if (openConjugator(language))
        m_conjugation->getConjugationDisplayText(verb, options, tense, person, text);
}
