// The French and Italian models that use the conjugators' spelling rules. verbiste gives
// every stem change a template of its own ("pla:cer", "l:ever", "usc:ire"); a verb whose
// forms the regular model of its group (the template most verbs of the same infinitive
// ending take) reproduces exactly with one spelling rule takes that model and that rule
// (feature 16) instead. Only the verbs no rule explains keep a model of their own.
#ifndef WORDMERE_TOOLS_LXCBUILD_RULEMODELS_H
#define WORDMERE_TOOLS_LXCBUILD_RULEMODELS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/lxlanguage.h"
#include "lxconjugationrecords.h"
#include "moduledata.h"
#include "modulewriter.h"

// What the regrouping did with each rule: the models made and the verbs they took.
struct RuleUse {
    uint32_t models = 0;
    uint32_t verbs = 0;
};

// Regroups the verbs (their forms as the module must give them) onto the regular models
// with a rule. The models keep their numbers where fixed (the auxiliaries); the others are
// numbered anew in their order, then the rule models, and a model that lost all its verbs
// is dropped. Answers false with an error when more than 255 models would be needed.
bool useSpellingRules(LXLanguage language, const std::vector<TenseRow> &rows, const std::set<uint32_t> &fixed,
                      std::map<uint32_t, LXModelCache> &models, std::vector<ModuleVerb> &verbs,
                      std::map<int, RuleUse> &use, std::string &error);

// The rules of a language that the regrouping tries, and a rule's feature value.
std::vector<int> spellingRules(LXLanguage language);
uint32_t spellingRuleValue(LXLanguage language, int rule);

#endif
