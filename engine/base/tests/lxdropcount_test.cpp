// What the strings and containers drop when memory runs out: they never throw and keep what
// they had, and every drop is counted, so that a change to a file can refuse to write what
// lost something.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/lxdropcount.h"
#include "base/lxhashtable.h"
#include "base/lxlist.h"
#include "base/lxstring.h"
#include "testing/lxfailing_new.h"
#include "testing/lxtest_text.h"

LXTEST_DEFINE_FAILING_NEW

namespace {

std::string listText(const LXList<lxstring> &list)
{
    std::string out;
    for (LXList<lxstring>::const_iterator it = list.begin(); !it.isAtEnd(); ++it)
        out += text(*it) + ";";
    return out;
}

TEST(DropCount, EveryDropForWantOfMemoryIsCountedAndKeepsWhatWasThere)
{
    lxstring s = u8("a text of more than thirty-two bytes, on a grown buffer");
    const std::string whole = text(s);
    LXList<lxstring> list;
    list.push_back(u8("one"));
    list.push_back(u8("two"));
    LXHashTable<lxstring, uint32_t> table, unsized;
    // What the changes take is made with memory to spare.
    const lxstring tail = u8(" and a tail that does not fit in what it has already"), three = u8("three"),
                   two = u8("two");
    lxstring copiedText;
    LXList<lxstring> copiedList;
    table.resize(7);
    table.add(u8("one"), 1);

    struct Case {
        const char *what;
        std::function<void()> change;   // run with the next no-throw allocation failing
        std::function<std::string()> state;
        std::string expected;
    } cases[] = {
        {"a string that cannot grow", [&] { s += tail; },
         [&] { return text(s); }, whole},
        {"a string re-encoded without room", [&] { s.setEncoding(LXEncodingUnits32); },
         [&] { return std::to_string(s.getEncoding()) + text(s); }, "0" + whole},
        {"a copy of a string", [&] { lxstring copy(s); copiedText = copy; }, [&] { return text(copiedText); }, ""},
        {"a list node", [&] { list.push_back(three); }, [&] { return listText(list); }, "one;two;"},
        {"a copied list", [&] { copiedList = list; }, [&] { return listText(copiedList); }, ""},
        {"a hash table's new buckets", [&] { table.resize(397); },
         [&] { return std::to_string(table.getBucketCount()) + (table.find(u8("one")) ? " one" : ""); }, "7 one"},
        {"a pair added to a table without buckets", [&] { unsized.add(two, 2); },
         [&] { return std::string(unsized.find(u8("two")) ? "two" : ""); }, ""},
    };
    for (const Case &c : cases) {
        const LXDropWatch watch;
        {
            lxtest::FailAllocation fail(0, false, lxtest::AllocationKind::NoThrow);
            c.change();
        }
        EXPECT_EQ(c.state(), c.expected) << c.what;
        EXPECT_TRUE(watch.dropped()) << c.what;
    }

    // An empty string that could not have its first buffer lost nothing: it grows later.
    const LXDropWatch watch;
    lxstring *empty = nullptr;
    {
        lxtest::FailAllocation fail(0, false, lxtest::AllocationKind::NoThrow);
        empty = new lxstring;
    }
    *empty += u8("grown");
    EXPECT_EQ(text(*empty), "grown");
    EXPECT_FALSE(watch.dropped());
    delete empty;
}

} // namespace
