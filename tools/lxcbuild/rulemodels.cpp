/*
 * Regroups verbs onto the model most verbs of their infinitive group take, adding at most one
 * spelling rule, and then renumbers the models. useSpellingRules first collects the simple tense
 * codes and asks regularModels for each group's model. It then rebuilds each verb's forms with
 * formsOf, trying the plain model and then each rule, and records the first exact match as a move.
 * Last, it numbers the surviving models and the distinct model-and-rule pairs, repoints every verb
 * and swaps the new model map in.
 */
#include "rulemodels.h"

#include <algorithm>

#include "lxconjugator.h"
#include "utf8text.h"

namespace {

// Marks "no rule": withRule adds no feature for it, and useSpellingRules puts it first in the
// tried list so the plain model is tried before any rule.
const int kNoRule = -1;

// The infinitive ending that names a verb's group: French "er", "ir", "re"; Italian
// "are", "ere", "ire".
std::string groupOf(LXLanguage language, const std::string &infinitive)
{
    lxstring i = utf8(infinitive);
    // Italian group endings are three code points long and all others two, counted on the decoded
    // text rather than bytes: "placer" gives "er", and Italian "andare" gives "are".
    int32_t n = language == LXItalian ? 3 : 2;
    // An infinitive no longer than the ending gives an empty group, which regularModels skips and
    // which never matches a regular model.
    return i.length() <= n ? std::string() : bytes(i.substr(i.length() - n));
}

bool endsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string modelEnding(const LXModelCache &model)
{
    lxstring ending;
    findEntry(model.features, LXFeatureModelEnding, ending);
    return bytes(ending);
}

LXCodeTextList withRule(LXLanguage language, const LXModelCache &model, int rule)
{
    // The copy leaves the cached model's own features untouched, so each rule is tried on a clean
    // set.
    LXCodeTextList features = model.features;
    if (rule != kNoRule) {
        lxstring value(LXEncodingUtf8);
        value += spellingRuleValue(language, rule);
        features.push_back(LXCodeText(LXFeatureSpellingRule, value));
    }
    return features;
}

// The forms the model with the features gives for the infinitive, as the Romance
// conjugator builds the simple tenses from its endings (the infinitive's own tense left
// out); false when the model stores per-person sections, which take no stem.
bool formsOf(LXLanguage language, const LXModelCache &model, const LXCodeTextList &features,
             const std::set<uint32_t> &simple, const std::string &infinitive, FormTable &out)
{
    out.clear();
    // The caller guarantees the infinitive ends with the model's ending and is longer than it, so
    // the stem is never empty: "lever" with ending "er" gives "lev".
    lxstring stem = utf8(infinitive.substr(0, infinitive.size() - modelEnding(model).size()));
    for (LXList<LXTenseInfo>::const_iterator t = model.tenses.begin(); !t.isAtEnd(); ++t) {
        if (!simple.count((*t).tense) || (*t).tense == LXTenseFirst)
            continue;
        for (LXCodeTextList::const_iterator p = (*t).persons.begin(); !p.isAtEnd(); ++p) {
            // Returning here leaves out partly filled; the caller then ignores it.
            if (!(*p).second.find(static_cast<uint32_t>('<')).isAtEnd())
                return false;
            LXList<lxstring> endings;
            LXConjugator::splitForms((*p).second, endings);
            std::vector<std::string> &forms = out[std::make_pair((*t).tense, (*p).first)];
            for (LXList<lxstring>::iterator e = endings.begin(); !e.isAtEnd(); ++e) {
                lxstring s = stem;
                // The rule works on the stem before the ending is appended, so it can change the
                // stem by tense, person and ending.
                LXConjugator::applySpellingRules(language, features, s, (*t).tense, (*p).first, *e);
                s += *e;
                const std::string form = bytes(s);
                // Duplicates are dropped but first-seen order is kept, because the caller compares
                // whole tables, order of variants included.
                if (std::find(forms.begin(), forms.end(), form) == forms.end())
                    forms.push_back(form);
            }
        }
    }
    return true;
}

// The regular model of each group: the one most verbs of the group take.
std::map<std::string, uint32_t> regularModels(LXLanguage language, const std::set<uint32_t> &fixed,
                                              const std::map<uint32_t, LXModelCache> &models,
                                              const std::vector<ModuleVerb> &verbs)
{
    std::map<std::string, std::map<uint32_t, size_t>> count;
    for (const ModuleVerb &v : verbs) {
        const std::string infinitive = bytes(v.verb.infinitive);
        auto m = models.find(v.verb.model);
        // Models that already carry a rule, fixed models and unknown model numbers never compete
        // to be regular.
        if (m == models.end() || fixed.count(v.verb.model) || hasEntry(m->second.features, LXFeatureSpellingRule))
            continue;
        ++count[groupOf(language, infinitive)][v.verb.model];
    }
    std::map<std::string, uint32_t> regular;
    for (const auto &g : count) {
        if (g.first.empty())
            continue;
        // On a tie, max_element returns the first maximum and the map is ordered by number, so the
        // lowest model number wins: {3:40, 7:40} picks 3.
        auto best = std::max_element(g.second.begin(), g.second.end(),
                                     [](const std::pair<const uint32_t, size_t> &a,
                                        const std::pair<const uint32_t, size_t> &b) { return a.second < b.second; });
        // A winner whose ending the group does not end with is dropped, since formsOf cuts the
        // stem by that ending.
        if (endsWith(g.first, modelEnding(models.at(best->first))))
            regular[g.first] = best->first;
    }
    return regular;
}

} // namespace

std::vector<int> spellingRules(LXLanguage language)
{
    if (language == LXFrench)
        return {0, 1, 2, 3, 4, 5};
    if (language == LXItalian)
        return {1, 2, 3};
    return {};
}

uint32_t spellingRuleValue(LXLanguage language, int rule)
{
    // French rules 0 to 5 give values 3 to 8; Italian rules 1 to 3 give 3 to 5.
    return static_cast<uint32_t>(rule + (language == LXFrench ? 3 : 2));
}

bool useSpellingRules(LXLanguage language, const std::vector<TenseRow> &rows, const std::set<uint32_t> &fixed,
                      std::map<uint32_t, LXModelCache> &models, std::vector<ModuleVerb> &verbs,
                      std::map<int, RuleUse> &use, std::string &error)
{
    std::set<uint32_t> simple;
    for (const TenseRow &row : rows) {
        if (row.isSimple())
            simple.insert(row.code);
    }
    const std::map<std::string, uint32_t> regular = regularModels(language, fixed, models, verbs);
    // Lets a model that never had verbs keep a number, while one that loses all its verbs to moves
    // is dropped.
    std::set<uint32_t> hadVerbs;
    for (const ModuleVerb &v : verbs)
        hadVerbs.insert(v.verb.model);

    // Each verb the regular model of its group reproduces, plainly or with one rule (the
    // plain model first, then the rules in their order).
    typedef std::pair<uint32_t, int> RuleModel;     // regular model, rule
    std::map<size_t, RuleModel> moved;
    std::vector<int> tried = spellingRules(language);
    tried.insert(tried.begin(), kNoRule);
    for (size_t i = 0; i < verbs.size(); ++i) {
        const ModuleVerb &v = verbs[i];
        const std::string infinitive = bytes(v.verb.infinitive);
        auto r = regular.find(groupOf(language, infinitive));
        if (r == regular.end() || r->second == v.verb.model || fixed.count(v.verb.model) ||
            hasEntry(v.verb.entries, LXFeatureOnlyThirdPerson))
            continue;
        const LXModelCache &model = models.at(r->second);
        const std::string ending = modelEnding(model);
        // An infinitive equal to the ending would leave an empty stem.
        if (!endsWith(infinitive, ending) || infinitive.size() == ending.size())
            continue;
        for (int rule : tried) {
            FormTable forms;
            if (formsOf(language, model, withRule(language, model, rule), simple, infinitive, forms) &&
                forms == v.forms) {
                moved[i] = RuleModel(r->second, rule);
                break;
            }
        }
    }

    // New numbers: the fixed ones stay, the others follow in order, then the rule models.
    std::set<uint32_t> stillUsed;
    for (size_t i = 0; i < verbs.size(); ++i) {
        if (!moved.count(i))
            stillUsed.insert(verbs[i].verb.model);
    }
    std::map<uint32_t, uint32_t> numberOf;
    std::map<RuleModel, uint32_t> numberOfRuleModel;
    uint32_t next = 1;
    // Hands out the next number that no fixed model holds: with fixed {1, 2}, the first call gives
    // 3 and the next gives 4.
    auto take = [&]() {
        while (fixed.count(next))
            ++next;
        return next++;
    };
    // Old numbers come in ascending order, so the surviving models keep their relative order.
    for (const auto &m : models) {
        if (fixed.count(m.first))
            numberOf[m.first] = m.first;
        else if (stillUsed.count(m.first) || !hadVerbs.count(m.first))
            numberOf[m.first] = take();
    }
    for (const auto &mv : moved) {
        const RuleModel &rm = mv.second;
        // A plain move reuses its regular model's number; each distinct model-and-rule pair gets
        // one new number and counts once in use.
        if (rm.second == kNoRule || numberOfRuleModel.count(rm))
            continue;
        numberOfRuleModel[rm] = take();
        ++use[rm.second].models;
    }
    // next - 1 is the largest number handed out; the largest fixed number is checked as well.
    if (next - 1 > 255 || (!fixed.empty() && *fixed.rbegin() > 255)) {
        error = "more than 255 models with the spelling rules";
        return false;
    }

    std::map<uint32_t, LXModelCache> renumbered;
    for (const auto &n : numberOf) {
        LXModelCache cache = models.at(n.first);
        cache.model = n.second;
        renumbered[n.second] = cache;
    }
    for (const auto &n : numberOfRuleModel) {
        LXModelCache cache = models.at(n.first.first);
        cache.model = n.second;
        // cache still holds the regular model's own features, so exactly one rule feature is
        // added.
        cache.features = withRule(language, cache, n.first.second);
        renumbered[n.second] = cache;
    }
    for (size_t i = 0; i < verbs.size(); ++i) {
        LXVerb &verb = verbs[i].verb;
        auto mv = moved.find(i);
        if (mv == moved.end()) {
            // A verb that was not moved has its model in stillUsed, so numberOf holds it.
            verb.model = numberOf.at(verb.model);
        } else if (mv->second.second == kNoRule) {
            verb.model = numberOf.at(mv->second.first);
            ++use[kNoRule].verbs;
        } else {
            verb.model = numberOfRuleModel.at(mv->second);
            ++use[mv->second.second].verbs;
        }
    }
    // Replaced only after every verb points at a new number, so models and verbs never disagree on
    // success.
    models.swap(renumbered);
    return true;
}
