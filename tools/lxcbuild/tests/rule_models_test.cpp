// The French and Italian modules put the verbs whose stem changes a spelling rule explains
// on their group's regular model with that rule (feature 16): the verbs named here take
// the rule, and every rule model shares its endings with the regular model of its group.
// That the forms stay verbiste's is the round trip of oracle_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "lxconjugator.h"
#include "rulemodels.h"
#include "sample_conjugator.h"

namespace {

struct RuleCount {
    std::set<uint32_t> models;
    size_t verbs = 0;
};

// The rule of a model (-1: none), from its feature 16.
int ruleOf(LXLanguage language, const LXModelCache &model)
{
    lxstring value;
    if (!findEntry(model.features, LXFeatureSpellingRule, value) || value.empty())
        return -1;
    for (int rule : spellingRules(language)) {
        if (value[0] == spellingRuleValue(language, rule))
            return rule;
    }
    return -2;
}

void expectRules(const char *file, LXLanguage language, const std::map<std::string, int> &expected)
{
    SampleConjugator m(file);
    if (!m.ok)
        return;
    std::map<int, RuleCount> counts;
    std::map<std::string, int> found;
    LXVerb v;
    for (uint32_t position = 0;;) {
        const uint32_t next = m.c.readVerb(position, v);
        if (next <= position)
            break;
        position = next;
        if (v.model == 0)
            continue;
        LXModelCache cache;
        m.c.loadModel(v.model, cache);
        const int rule = ruleOf(language, cache);
        EXPECT_NE(rule, -2) << utf8(v.infinitive) << ": a rule value the language does not have";
        counts[rule].models.insert(v.model);
        ++counts[rule].verbs;
        found[utf8(v.infinitive)] = rule;
    }
    for (const auto &c : counts) {
        if (c.first >= 0)
            std::printf("%s: rule %d: %zu models, %zu verbs\n", file, c.first, c.second.models.size(), c.second.verbs);
    }
    for (const auto &e : expected) {
        auto f = found.find(e.first);
        ASSERT_NE(f, found.end()) << e.first;
        EXPECT_EQ(f->second, e.second) << e.first;
    }
}

TEST(RuleModels, FrenchVerbsTakeTheRegularModelWithARule)
{
    expectRules("fr.lxc", LXFrench,
                {{"placer", 0}, {"lancer", 0}, {"lever", 1}, {"acheter", 1}, {"jeter", 3}, {"appeler", 3},
                 {"employer", 5}, {"nettoyer", 5}, {"aimer", -1}, {"manger", -1}, {"payer", -1}});
}

TEST(RuleModels, ItalianVerbsTakeTheRegularModelWithARule)
{
    expectRules("it.lxc", LXItalian, {{"uscire", 1}, {"studiare", 3}, {"amare", -1}, {"mangiare", -1}});
}

} // namespace
