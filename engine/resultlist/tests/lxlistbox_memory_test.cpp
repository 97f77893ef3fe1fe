// Running out of memory inside the result list's public operations (searching, filling,
// scrolling, drawing, clicking, new captions): nothing escapes as an exception, and the list
// searches and shows its results again afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "search/tests/lxadditions_fixture.h"
#include "testing/lxfailing_new.h"
#include "testrenderer.h"

using namespace lxadditions;

namespace {

// Checks that the result list survives any single failed allocation during its operations. The
// fixture builds a test renderer over the inherited data manager, with English and French as
// languages and four captions. The test first runs each operation with memory to count its
// allocations. It then reruns the operation once for each of those allocations, with that
// allocation failing, first alone and then together with every later one. After each failed run,
// expectWorking searches "house" again and requires "maison" in the text and a drawString call on
// refresh, so a failure must leave the list usable and not merely silent.
class ListBoxWithoutMemory : public AdditionsTest {
protected:
    void SetUp() override
    {
        AdditionsTest::SetUp();
        // The renderer is built only after the base SetUp, because it takes the dm that SetUp
        // leaves behind.
        list.reset(new TestRenderer(dm.get(), LXLRectangle(0, 0, 120, 40)));
        list->setLanguages(LXEnglish, LXFrench, 10, false);
        list->setCaption(LXListBox::CaptionEmpty, u8("Type a word"));
        list->setCaption(LXListBox::CaptionNotFound, u8("<SEARCHSTRING> is not in the dictionary"));
        list->setCaption(LXListBox::CaptionSuggestion, u8("Did you mean <SEARCHSTRING>?"));
        list->setCaption(LXListBox::CaptionRegexLimit, u8("More than <NRESULTS>"));
    }

    // The list, out of any failure, finds and shows a word's entry, and draws it.
    void expectWorking(const std::string &when)
    {
        list->setSearchType(LXListBox::StemSearch);
        list->find(u8("house"), LXEnglish);
        EXPECT_NE(list->text().find("maison"), std::string::npos) << when << ": " << list->text();
        // Dropping the search's recorded calls means the drawString check sees only what this
        // refresh drew.
        list->calls.clear();
        list->refresh();
        EXPECT_FALSE(list->callsOf("drawString").empty()) << when;
    }

    std::unique_ptr<TestRenderer> list;
};

TEST_F(ListBoxWithoutMemory, EveryFailedAllocationEndsTheOperationWithoutAThrow)
{
    const lxstring house = u8("house"), absent = u8("houze"), pattern = u8("ca.*");
    // prepare runs before every attempt with memory available, so each failing run starts from the
    // same list state, whatever the last failure left behind.
    struct Operation {
        const char *what;
        std::function<void()> prepare;   // run with memory
        std::function<void()> run;       // run with the failures
    };
    const std::vector<Operation> operations = {
        {"stem search", [&] { list->setSearchType(LXListBox::StemSearch); },
         [&] { list->find(house, LXEnglish); }},
        {"not found, with suggestions", [&] { list->setSearchType(LXListBox::StemSearch); },
         [&] { list->find(absent, LXEnglish); }},
        {"browse", [&] { list->setSearchType(LXListBox::Browse); }, [&] { list->find(house, LXEnglish); }},
        {"regular expression",
         [&] {
             list->setSearchType(LXListBox::RegexSearch);
             list->find(pattern, LXEnglish);
         },
         [&] {
             // Stepping until continueRegexSearch reports no more work puts every allocation of
             // the stepping into the count, and cancelling afterwards adds its cleanup.
             while (list->continueRegexSearch()) {
             }
             list->cancelRegexSearch();
         }},
        {"new captions over the not-found line",
         [&] {
             list->setSearchType(LXListBox::StemSearch);
             list->find(absent, LXEnglish);
         },
         [&] {
             list->setCaption(LXListBox::CaptionNotFound, u8("No <SEARCHSTRING> here"));
             list->setCaption(LXListBox::CaptionEmpty, u8("Type another word"));
         }},
        {"scrolling and drawing a browse list",
         [&] {
             list->setSearchType(LXListBox::Browse);
             list->find(house, LXEnglish);
         },
         [&] {
             for (int event : {LXLEventLineDown, LXLEventPageDown, LXLEventLineUp, LXLEventPageUp, LXLEventThumb})
                 list->handleScrollEvent(event, 1);
             list->rebuild();
         }},
        {"clicking and moving the selection",
         [&] {
             list->setSearchType(LXListBox::Browse);
             list->find(house, LXEnglish);
         },
         [&] {
             list->onPenDown(10, 5);
             list->onPenMove(40, 5);
             list->onPenUp(40, 5);
             list->goDown();
             list->goRight();
             list->goToBottom();
             list->goToTop();
         }},
    };
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.what);
        uint64_t allocations = 0;
        {
            op.prepare();
            // Half the 64-bit range is a countdown that no single run can exhaust, so what it
            // drops by is the run's allocation count. For example, if it ends at far - 37, the
            // loops below try allocations 0 to 36.
            const uint64_t far = UINT64_MAX / 2;
            lxtest::FailAllocation none(far);
            op.run();
            allocations = far - lxtest::failingNew().countdown;
        }
        // With false only the chosen allocation fails and later ones succeed; with true every
        // allocation from it on fails too.
        for (bool failTheRest : {false, true}) {
            for (uint64_t at = 0; at < allocations; ++at) {
                op.prepare();
                {
                    lxtest::FailAllocation fail(at, failTheRest);
                    EXPECT_NO_THROW(op.run()) << "allocation " << at << (failTheRest ? " and after" : "");
                }
                // The check runs after the FailAllocation scope closes, so its own search and
                // drawing have memory.
                expectWorking(std::string("after allocation ") + std::to_string(at));
            }
        }
    }
}

} // namespace
