// Running out of memory while a term is turned into display markup: the text comes back
// whole or empty, and nothing escapes as an exception.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "resultlist/lxmarkupexpander.h"
#include "search/tests/lxadditions_fixture.h"
#include "testing/lxfailing_new.h"

// Checks that turning a stored term into display text survives failed allocations. For each term
// found, the whole text is produced once with no failure. Then allocation number n is made to fail
// for n = 0, 1, 2 and so on, first alone and then together with every later allocation. This goes
// on until a run finishes without reaching the failing allocation. Every run must throw nothing
// and must leave the output either empty or equal to the whole text.
LXTEST_DEFINE_FAILING_NEW

using namespace lxadditions;

namespace {

TEST_F(AdditionsTest, DisplayTextWithoutMemoryIsWholeOrEmpty)
{
    ASSERT_TRUE(dm->addTerm(u8("house"), u8("vt"), 6, u8("loger"), u8("vt"), 6, LXEnglish, LXFrench, 10, dir()));
    const LXMarkupExpander *e = LXMarkupExpander::shared();
    ASSERT_NE(e, nullptr);
    for (const char *word : {"house", "cat"}) {
        LXDMIterator it;
        dm->find(u8(word), LXEnglish, LXFrench, 10, it);
        ASSERT_FALSE(it.isAtEnd()) << word;
        lxstring whole;
        e->getDisplayText(it, whole, LXMarkupExpander::MarkWords);
        ASSERT_FALSE(whole.empty()) << word;
        bool reached = false;
        for (bool failTheRest : {false, true}) {
            // In the second pass this condition is always true, so only the break ends the loop,
            // when a run never reaches allocation n.
            for (uint64_t n = 0; !reached || failTheRest; ++n) {
                // Starting from non-empty text means a run that leaves old content behind fails
                // the check.
                lxstring shown(u8("previous"));
                bool hit = false;
                {
                    lxtest::FailAllocation fail(n, failTheRest);
                    EXPECT_NO_THROW(e->getDisplayText(it, shown, LXMarkupExpander::MarkWords)) << word << " " << n;
                    hit = fail.hit();
                }
                if (!hit) {
                    EXPECT_TRUE(shown == whole) << word << " " << n;
                    reached = true;
                    break;
                }
                EXPECT_TRUE(shown.empty() || shown == whole) << word << " " << n << ": " << text(shown);
            }
        }
    }
}

} // namespace
