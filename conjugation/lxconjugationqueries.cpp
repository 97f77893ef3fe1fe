// The questions asked about verbs: matching infinitives, tenses, persons, forms, display
// lines, details and the base forms a word may come from.
#include "lxconjugator.h"

#include "base/lxchar.h"
#include "lxenglishconjugator.h"
#include "lxgermanconjugator.h"
#include "lxiberianrules.h"
#include "base/lxutilities.h"

// ---- text helpers ----

void LXConjugator::normaliseWord(const lxstring &text, lxstring &out, bool lower, bool baseOnly)
{
    // Each character is optionally lowercased, then optionally reduced with lx_base (lowercasing
    // comes first), '+' is dropped, 0xB7 and 0xBC become a space, and the result keeps a character
    // only if lx_iswordchar accepts it. A mapped space therefore survives only when lx_iswordchar
    // allows it.
    lxstring result(LXEncodingUtf8);
    for (lxstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        uint32_t c = *it;
        if (lower)
            c = lx_tolower(c);
        if (baseOnly)
            c = lx_base(c);
        if (c == '+')
            continue;
        if (c == 0xB7 || c == 0xBC)
            c = ' ';
        if (lx_iswordchar(c))
            result += c;
    }
    // An elided prefix such as "s'" is ignored.
    lxstring_iterator apostrophe = result.find(static_cast<uint32_t>('\''));
    // An apostrophe that survived the filter is cut off with everything before it only when it
    // lies in the first half. For example, "s'amuser" (length 8, apostrophe at 1, 2 < 8) becomes
    // "amuser", while "aujourd'hui" (length 11, apostrophe at 7, 14 >= 11) is kept whole.
    if (!apostrophe.isAtEnd() && apostrophe.getCharIndex() * 2 < result.length())
        result = result.substr(apostrophe.getCharIndex() + 1);
    out = result;
}

// This is the text shown to the user, unlike the key built by normaliseWord. It drops '+' and
// 0xB7, turns 0xBC into a space, and copies every other character unchanged, with no case change
// and no lx_iswordchar filter.
void LXConjugator::displayForm(const lxstring &infinitive, lxstring &out)
{
    lxstring result(LXEncodingUtf8);
    for (lxstring_iterator it = infinitive.begin(); !it.isAtEnd(); ++it) {
        uint32_t c = *it;
        if (c == '+' || c == 0xB7)
            continue;
        result += c == 0xBC ? static_cast<uint32_t>(' ') : c;
    }
    out = result;
}

namespace {

// These characters are stepped over on both sides by verbWalk, so "a+b" and "a b" compare as "ab".
bool skippedInVerbList(uint32_t c)
{
    return c == ' ' || c == '+' || c == 0xB7 || c == 0xBC;
}

// One walk of the verb-list comparison. Answers the stopping keys (0 at an end).
void verbWalk(const lxstring &a, const lxstring &b, bool ignoreCase, bool reduce, bool &aEnd,
              bool &bEnd, uint32_t &ka, uint32_t &kb)
{
    // Both iterators skip ignorable characters before every comparison. The walk returns at the
    // first end of either string or at the first differing key. When an end is reached, ka and kb
    // hold the keys of the last equal step, or 0 if nothing was compared.
    lxstring_iterator i = a.begin();
    lxstring_iterator j = b.begin();
    ka = kb = 0;
    for (;;) {
        while (!i.isAtEnd() && skippedInVerbList(*i))
            ++i;
        while (!j.isAtEnd() && skippedInVerbList(*j))
            ++j;
        aEnd = i.isAtEnd();
        bEnd = j.isAtEnd();
        if (aEnd || bEnd)
            return;
        ka = *i;
        kb = *j;
        // Reduction comes before lowercasing, as in normaliseWord, so both sides are keyed the
        // same way.
        if (reduce) {
            ka = lx_base(ka);
            kb = lx_base(kb);
        }
        if (ignoreCase) {
            ka = lx_tolower(ka);
            kb = lx_tolower(kb);
        }
        if (ka != kb)
            return;
        ++i;
        ++j;
    }
}

} // namespace

int LXConjugator::compareVerbText(const lxstring &word, const lxstring &infinitive, bool ignoreCase,
                                  bool baseOnly)
{
    bool aEnd, bEnd;
    uint32_t ka, kb;
    // The first pass compares base letters only. A second, exact pass runs only when the first
    // finds the strings equal to the end and baseOnly is false, so marks that lx_base removes
    // decide only between otherwise equal words.
    verbWalk(word, infinitive, ignoreCase, true, aEnd, bEnd, ka, kb);
    if (!baseOnly && aEnd && bEnd)
        verbWalk(word, infinitive, ignoreCase, false, aEnd, bEnd, ka, kb);
    if (aEnd && bEnd)
        return 0;
    // Once one string has ended, the shorter one (after skipped characters are removed) sorts
    // first.
    if (aEnd)
        return -1;
    if (bEnd)
        return 1;
    // Differing keys are ordered by their language-neutral rank. Keys with the same rank count as
    // equal and give 0, even though the characters differ.
    uint32_t ra = lx_rank(ka, LXLanguageNone);
    uint32_t rb = lx_rank(kb, LXLanguageNone);
    return ra == rb ? 0 : (ra < rb ? -1 : 1);
}

// The text is split at each comma. A space is kept only after a character has been taken in the
// current piece, so leading spaces are dropped and inner or trailing ones stay. For example, "a b
// , c" gives "a b " and "c". Characters other than word characters and ()/<> are dropped.
void LXConjugator::splitForms(const lxstring &text, LXList<lxstring> &forms)
{
    lxstring current(LXEncodingUtf8);
    bool taken = false;
    for (lxstring_iterator it = text.begin(); !it.isAtEnd(); ++it) {
        uint32_t c = *it;
        if (c == ',') {
            forms.push_back(current);
            current = lxstring(LXEncodingUtf8);
            taken = false;
        } else if (c == ' ') {
            if (taken)
                current += c;
        } else if (lx_iswordchar(c) || c == '(' || c == ')' || c == '/' || c == '<' || c == '>') {
            current += c;
            taken = true;
        }
    }
    // The last piece is always pushed, so empty text yields one empty string rather than an empty
    // list.
    forms.push_back(current);
}

uint32_t LXConjugator::personlessEnd(LXLanguage language)
{
    // This gives the last tense number that counts as personless for each language. isPersonless
    // takes the range from LXTenseFirst up to it, inclusive.
    switch (language) {
    case LXEnglish:
    case LXGerman:
        return 75;
    case LXItalian:
        return 80;
    case LXFrench:
    case LXSpanish:
    case LXPortuguese:
        return 79;
    default:
        return LXNoTense;
    }
}

bool LXConjugator::isPersonless(LXLanguage language, uint32_t tense)
{
    return tense >= LXTenseFirst && tense <= personlessEnd(language);
}

namespace {

bool isRomance(LXLanguage l)
{
    return l == LXFrench || l == LXSpanish || l == LXItalian || l == LXPortuguese;
}

bool startsWith(const lxstring &text, const lxstring &prefix)
{
    // Checking the lengths first keeps i inside text while the whole prefix is walked. The
    // comparison is exact, code point by code point.
    if (prefix.length() > text.length())
        return false;
    lxstring_iterator i = text.begin();
    for (lxstring_iterator j = prefix.begin(); !j.isAtEnd(); ++j, ++i) {
        if (*i != *j)
            return false;
    }
    return true;
}

} // namespace

// ---- queries ----

void LXConjugator::getMatchingVerbs(const lxstring &text, LXList<lxstring> &list, bool clear,
                                    uint32_t maxCount)
{
    if (clear)
        list.clear();
    lxstring wanted;
    // The search key is lowercased and reduced, the same as each infinitive it is compared with
    // below.
    normaliseWord(text, wanted, true, true);
    if (wanted.empty() || !isOpen())
        return;
    // The count starts from the entries already in the list, so maxCount caps the list's total
    // length, not only the verbs added. A maxCount of 0 means no cap.
    uint32_t count = list.size();
    uint32_t position = 0;
    LXVerb verb;
    // findVerb sets the starting record. The loop then walks records in stream order and stops at
    // the first infinitive without the wanted prefix, so only a contiguous run from that position
    // is listed. A model of 0 ends the walk.
    findVerb(wanted, position, verb);
    uint32_t size = streamSize(LXStreamVerbs);
    lxstring normal, shown;
    while (verb.model != 0) {
        normaliseWord(verb.infinitive, normal, true, true);
        if (!startsWith(normal, wanted))
            break;
        if (maxCount != 0 && count >= maxCount)
            break;
        displayForm(verb.infinitive, shown);
        list.push_back(shown);
        ++count;
        uint32_t next = skipRecord(LXStreamVerbs, position, size);
        // The walk goes on only if skipRecord moves strictly forward and stays inside the stream,
        // which prevents a stuck or runaway walk.
        if (next <= position || next >= size)
            break;
        position = next;
        readVerb(position, verb);
    }
}

void LXConjugator::getTenses(const LXVerb &verb, LXList<int> &list, bool all)
{
    list.clear();
    LXModelCache cache;
    loadModel(verb.model, cache);
    for (LXList<LXTenseInfo>::const_iterator t = cache.tenses.begin(); !t.isAtEnd(); ++t) {
        uint32_t tense = (*t).tense;
        // When all is false, the personless tenses of the current language are left out.
        if (!all && isPersonless(m_language, tense))
            continue;
        list.insert(static_cast<int>(tense));
    }
}

void LXConjugator::getPersons(const LXVerb &verb, uint32_t tense, LXList<int> &list)
{
    list.clear();
    LXModelCache cache;
    loadModel(verb.model, cache);
    // A verb with only the third-person feature reports person 39 alone, whatever the tense.
    if (hasEntry(verb.entries, LXFeatureOnlyThirdPerson)) {
        list.push_back(39);
        return;
    }
    // The persons come from the first model entry for the tense. If the tense is absent, the list
    // stays empty.
    for (LXList<LXTenseInfo>::const_iterator t = cache.tenses.begin(); !t.isAtEnd(); ++t) {
        if ((*t).tense != tense)
            continue;
        for (LXCodeTextList::const_iterator p = (*t).persons.begin(); !p.isAtEnd(); ++p)
            list.push_back(static_cast<int>((*p).first));
        return;
    }
}

bool LXConjugator::getForms(const LXVerb &verb, uint32_t tense, uint32_t person,
                            LXModelCache &cache, LXList<lxstring> &list)
{
    list.clear();
    loadModel(verb.model, cache);
    lxstring text;
    // Personless tenses are always looked up with LXPersonFirst, whatever person was asked for.
    uint32_t asked = isPersonless(m_language, tense) ? static_cast<uint32_t>(LXPersonFirst) : person;
    // The verb's own entry for the tense is tried before the model's forms.
    bool found = findEntry(verb.entries, tense, text) || findTenseForms(cache, tense, asked, text);
    // In a Romance language, tense 74 falls back to tense 75, again with the verb's entry before
    // the model's.
    if (!found && tense == 74 && isRomance(m_language))
        found = findEntry(verb.entries, 75, text) || findTenseForms(cache, 75, asked, text);
    // Even when nothing is found, splitForms receives empty text and leaves one empty string in
    // the list. Callers must rely on the return value instead.
    if (!found)
        text = lxstring(LXEncodingUtf8);
    splitForms(text, list);
    return found;
}

bool LXConjugator::conjugate(const LXVerb &verb, uint32_t tense, uint32_t person,
                             LXModelCache &cache, LXList<lxstring> &list)
{
    list.clear();
    // Only the six languages listed are conjugated. Any other language leaves the list empty, so
    // the result is false.
    switch (m_language) {
    case LXFrench:
    case LXSpanish:
    case LXItalian:
    case LXPortuguese:
        conjugateRomance(verb, tense, person, cache, list);
        break;
    case LXEnglish:
        conjugateEnglish(verb, tense, person, cache, list);
        break;
    case LXGerman:
        conjugateGerman(verb, tense, person, cache, list);
        break;
    default:
        break;
    }
    return !list.empty();
}

bool LXConjugator::getConjugation(const LXVerb &verb, uint32_t tense, uint32_t person, lxstring &text)
{
    LXModelCache cache;
    LXList<lxstring> forms;
    if (!conjugate(verb, tense, person, cache, forms)) {
        text = lxstring(LXEncodingUtf8);
        return false;
    }
    // Only the first of possibly several forms is given. conjugate returning true guarantees that
    // the list has one.
    text = *forms.begin();
    return true;
}

bool LXConjugator::getConjugations(const LXVerb &verb, uint32_t tense, uint32_t person,
                                   LXList<lxstring> &list)
{
    LXModelCache cache;
    return conjugate(verb, tense, person, cache, list);
}

namespace {

// These are the French tense numbers that get an agreement mark for verbs that take "être".
bool frenchCompound(uint32_t tense)
{
    switch (tense) {
    case 82: case 84: case 85: case 87: case 89: case 91: case 93:
        return true;
    default:
        return false;
    }
}

// A form may elide before it if it begins with a vowel as lx_isvowel judges it, or with h or H,
// unless the verb carries the no-elision feature.
bool beginsElidable(const lxstring &form, bool aspirateH)
{
    uint32_t c = form[0];
    if (lx_isvowel(c))
        return true;
    return (c == 'h' || c == 'H') && !aspirateH;
}

void appendUtf8(lxstring &text, const char *s)
{
    text += lxstring(s, LXEncodingUtf8);
}

} // namespace

void LXConjugator::getConjugationDisplayText(const LXVerb &verb, uint32_t separator, uint32_t tense,
                                             uint32_t person, lxstring &text)
{
    text = lxstring(LXEncodingUtf8);
    LXModelCache cache;
    LXList<lxstring> forms;
    conjugate(verb, tense, person, cache, forms);
    // Personless tenses show the first form alone, with no pronoun, separator or list.
    if (isPersonless(m_language, tense)) {
        if (!forms.empty())
            text = *forms.begin();
        return;
    }

    // The forms as shown: for a French reflexive verb each gets its reflexive pronoun, and
    // the compound tenses of verbs with "être" their agreement mark.
    LXList<lxstring> shown;
    bool french = m_language == LXFrench;
    bool aspirateH = hasEntry(verb.entries, LXFeatureNoElision);
    bool reflexive = french && hasEntry(verb.entries, LXFeatureReflexive);
    bool agreement = french && frenchCompound(tense) &&
                     (hasEntry(verb.entries, LXFeatureEtre) || hasEntry(verb.entries, LXFeatureEtreAvoir));
    // A Spanish reflexive pronoun goes in front of the form, except in tense 98, where
    // lx_spanishEnclitic builds the whole shown form and the French handling below is skipped.
    const bool spanishReflexive = m_language == LXSpanish && hasEntry(verb.entries, LXFeatureReflexive);
    for (LXList<lxstring>::iterator f = forms.begin(); !f.isAtEnd(); ++f) {
        lxstring s(LXEncodingUtf8);
        if (spanishReflexive) {
            // The pronoun goes before the verb ("me acerco", "me he acercado"), after the
            // affirmative imperative and joined to it ("acércate").
            if (tense == 98) {
                shown.push_back(lx_spanishEnclitic(*f, person));
                continue;
            }
            appendUtf8(s, lx_spanishReflexivePronoun(person));
            appendUtf8(s, " ");
        }
        if (reflexive && tense == 94) {
            // The affirmative imperative puts the pronoun after the verb: "lave-toi",
            // "lavons-nous"; the pronoun in front ("te lave") is no imperative in French.
            s += *f;
            appendUtf8(s, person == 38 ? "-toi" : person == 40 ? "-nous" : person == 41 ? "-vous" : "");
            shown.push_back(s);
            continue;
        }
        // Person 43 gets no reflexive pronoun. Persons 40 and 41 never elide.
        if (reflexive && person != 43) {
            // The pronoun elides before a vowel or a mute h of what follows it, which in a
            // compound tense is the auxiliary. Eliding by person there instead (always
            // for tu and il) would write "t'seras lavé" and "s'serait lavé": French elides
            // only before a vowel sound.
            bool elide = person != 40 && person != 41 && beginsElidable(*f, aspirateH);
            switch (person) {
            case 37: appendUtf8(s, elide ? "m'" : "me "); break;
            case 38: appendUtf8(s, elide ? "t'" : "te "); break;
            case 40: appendUtf8(s, "nous "); break;
            case 41: appendUtf8(s, "vous "); break;
            case 39: case 42: appendUtf8(s, elide ? "s'" : "se "); break;
            default: break;
            }
        }
        s += *f;
        if (agreement) {
            // The agreement suffix depends only on the person. Persons outside 37 to 42 get none.
            switch (person) {
            case 37: case 38: case 39: appendUtf8(s, "(e)"); break;
            case 40: case 42: appendUtf8(s, "(e)s"); break;
            case 41: appendUtf8(s, "(e)(s)"); break;
            default: break;
            }
        }
        shown.push_back(s);
    }

    lxstring pronoun(LXEncodingUtf8);
    lxstring name;
    getPersonName(person, name);
    // The imperative (French 94, Italian 95, Spanish and Portuguese 98) puts the person in
    // parentheses.
    const bool imperative = (m_language == LXFrench && tense == 94) || (m_language == LXItalian && tense == 95) ||
                            (m_language == LXGerman && tense == LXGermanImperative) ||
                            ((m_language == LXSpanish || m_language == LXPortuguese) && tense == 98);
    // Chosen from the first form as shown, so "me" of a reflexive verb keeps "je".
    if (m_language == LXEnglish && tense == LXEnglishImperative) {
        // "let's go", "(you) go".
        appendUtf8(pronoun, person == 40 ? "let's" : "(you)");
    } else if (m_language == LXFrench && person == 37 && !shown.empty() && beginsElidable(*shown.begin(), aspirateH)) {
        appendUtf8(pronoun, "j'");
    } else if (imperative) {
        appendUtf8(pronoun, "(");
        pronoun += name;
        appendUtf8(pronoun, ")");
    } else {
        pronoun = name;
    }

    // In the German imperative, persons 38 and 41 fall through to the ordinary layout with the
    // person in parentheses. For the other persons, pronoun and separator are not used.
    if (m_language == LXGerman && tense == LXGermanImperative && person != 38 && person != 41) {
        // "Gehen wir!", "Gehen Sie!": the verb first, capitalised, the pronoun after it;
        // a separable particle stays at the end ("Kommen wir an!").
        bool firstForm = true;
        for (LXList<lxstring>::iterator f = shown.begin(); !f.isAtEnd(); ++f) {
            if (!firstForm)
                appendUtf8(text, ", ");
            firstForm = false;
            lxstring form = *f;
            if (!form.empty())
                form.setAt(0, lx_toupper(form[0]));
            // Each form is split at its first space, and the person's name goes between the two
            // parts. For example, "kommen an" becomes "Kommen", then " " and the name, then " an",
            // then "!".
            lxstring_iterator space = form.find(static_cast<uint32_t>(' '));
            const int32_t verbEnd = space.isAtEnd() ? form.length() : space.getCharIndex();
            text += form.substr(0, verbEnd);
            appendUtf8(text, " ");
            text += name;
            text += form.substr(verbEnd);
            appendUtf8(text, "!");
        }
        return;
    }

    // The ordinary layout is the pronoun, then the separator code point, then the shown forms
    // joined by ", ".
    text = pronoun;
    text += separator;
    bool firstForm = true;
    for (LXList<lxstring>::iterator f = shown.begin(); !f.isAtEnd(); ++f) {
        if (!firstForm)
            appendUtf8(text, ", ");
        firstForm = false;
        text += *f;
    }
}

void LXConjugator::getVerbDetails(const LXVerb &verb, lxstring &text)
{
    text = lxstring(LXEncodingUtf8);
    // Each zero-terminated list gives, in order, the tenses shown as detail lines for its
    // languages. A language with no list gets empty text.
    static const uint32_t french[] = {79, 74, 0};
    static const uint32_t italian[] = {80, 74, 79, 0};
    static const uint32_t iberian[] = {74, 79, 0};
    static const uint32_t germanic[] = {75, 74, 0};
    const uint32_t *tenses = nullptr;
    if (m_language == LXEnglish || m_language == LXGerman)
        tenses = germanic;
    else if (m_language == LXFrench)
        tenses = french;
    else if (m_language == LXItalian)
        tenses = italian;
    else if (m_language == LXSpanish || m_language == LXPortuguese)
        tenses = iberian;
    if (!tenses)
        return;
    bool etre = hasEntry(verb.entries, LXFeatureEtre);
    bool etreAvoir = hasEntry(verb.entries, LXFeatureEtreAvoir);
    lxstring name, form;
    for (const uint32_t *t = tenses; *t; ++t) {
        getTenseName(*t, name);
        // Each detail line uses only the first form for LXPersonFirst.
        bool has = getConjugation(verb, *t, LXPersonFirst, form);
        // An English modal has no participles: no line rather than an empty one.
        if (!has && m_language == LXEnglish)
            continue;
        text += name;
        appendUtf8(text, ": ");
        text += form;
        // In French, the line for tense 74 gets the agreement mark when a form exists and the verb
        // takes "être", alone or with "avoir".
        if (m_language == LXFrench && *t == 74 && has && (etre || etreAvoir))
            appendUtf8(text, "(e)(s)");
        appendUtf8(text, "\n");
    }
    // The auxiliary line follows the tense lines. When a verb carries both features, only the
    // first matching one in each chain is shown.
    if (m_language == LXFrench) {
        if (etre)
            appendUtf8(text, "Aux: \xC3\xAAtre\n");
        else if (etreAvoir)
            appendUtf8(text, "Aux: \xC3\xAAtre, avoir\n");
    } else if (m_language == LXGerman) {
        if (hasEntry(verb.entries, LXFeatureSein))
            appendUtf8(text, "Aux: sein\n");
        else if (hasEntry(verb.entries, LXFeatureSeinHaben))
            appendUtf8(text, "Aux: sein, haben\n");
    } else if (m_language == LXItalian) {
        if (hasEntry(verb.entries, LXFeatureEssere))
            appendUtf8(text, "Aux: essere\n");
        else if (hasEntry(verb.entries, LXFeatureAvereEssere))
            appendUtf8(text, "Aux: avere, essere\n");
    }
}
