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

namespace {

ModuleVerb present(const char *infinitive, uint32_t model, std::vector<std::string> forms)
{
    ModuleVerb v;
    v.verb.model = model;
    v.verb.infinitive = text(infinitive);
    for (uint32_t person = 37; person <= 42; ++person)
        v.forms[std::make_pair(80u, person)] = {forms[person - 37]};
    return v;
}

LXModelCache presentModel(uint32_t number, const char *ending, std::vector<const char *> endings)
{
    LXModelCache m;
    m.model = number;
    m.features.push_back(LXCodeText(LXFeatureModelEnding, text(ending)));
    LXTenseInfo present;
    present.tense = 80;
    for (uint32_t person = 37; person <= 42; ++person)
        present.persons.push_back(LXCodeText(person, text(endings[person - 37])));
    m.tenses.push_back(present);
    return m;
}

} // namespace

// The regrouping on a small set: the regular model takes the verb its template gave a stem
// change of its own, the emptied template goes, the auxiliary keeps its number and the
// others close up around it.
TEST(RuleModels, RegroupingRenumbersAroundTheAuxiliaries)
{
    TenseRow presentRow;
    presentRow.language = "fr";
    presentRow.code = 80;
    presentRow.source = "indicative/present";
    const std::vector<TenseRow> rows = {presentRow};
    std::string error;
    std::map<uint32_t, LXModelCache> models;
    models[1] = presentModel(1, "avoir", {"ai", "as", "a", "avons", "avez", "ont"});
    models[3] = presentModel(3, "er", {"e", "es", "e", "ons", "ez", "ent"});
    models[4] = presentModel(4, "cer", {"ce", "ces", "ce", "çons", "cez", "cent"});
    models[5] = presentModel(5, "ger", {"ge", "ges", "ge", "geons", "gez", "gent"});
    models[6] = presentModel(6, "oir", {"ois", "ois", "oit", "evons", "evez", "oivent"});
    std::vector<ModuleVerb> verbs = {
        present("avoir", 1, {"ai", "as", "a", "avons", "avez", "ont"}),
        present("aimer", 3, {"aime", "aimes", "aime", "aimons", "aimez", "aiment"}),
        present("chanter", 3, {"chante", "chantes", "chante", "chantons", "chantez", "chantent"}),
        present("placer", 4, {"place", "places", "place", "plaçons", "placez", "placent"}),
        present("manger", 5, {"mange", "manges", "mange", "mangeons", "mangez", "mangent"}),
    };
    std::map<int, RuleUse> use;
    ASSERT_TRUE(useSpellingRules(LXFrench, rows, {1, 2}, models, verbs, use, error)) << error;
    // 1 stays; 3 (aimer) becomes 3 and 5 (manger) 4, since 2 is kept for the other
    // auxiliary; 6 had no verb and stays as 5; the rule model is 6; 4 lost placer and goes.
    ASSERT_EQ(models.size(), 5u);
    EXPECT_EQ(verbs[0].verb.model, 1u);
    EXPECT_EQ(verbs[1].verb.model, 3u);
    EXPECT_EQ(verbs[2].verb.model, 3u);
    EXPECT_EQ(verbs[4].verb.model, 4u);
    EXPECT_EQ(verbs[3].verb.model, 6u);
    for (const auto &m : models)
        EXPECT_EQ(m.second.model, m.first);
    lxstring ending, rule;
    EXPECT_TRUE(findEntry(models[6].features, LXFeatureModelEnding, ending));
    EXPECT_EQ(utf8(ending), "er");
    ASSERT_TRUE(findEntry(models[6].features, LXFeatureSpellingRule, rule));
    EXPECT_EQ(rule[0], spellingRuleValue(LXFrench, 0));
    EXPECT_EQ(utf8(models[5].features.begin()->second), "oir");
    EXPECT_EQ(use[0].models, 1u);
    EXPECT_EQ(use[0].verbs, 1u);
}
