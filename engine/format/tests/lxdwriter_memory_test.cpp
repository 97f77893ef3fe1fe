// Running out of memory while a published module is made: the writer drops what it cannot
// store, so a module is written only when it holds every term whole; otherwise the write
// fails and the file in place stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "format/lxcompressor.h"
#include "format/lxd.h"
#include "format/lxdwriter.h"
#include "model/lxtokenizer.h"
#include "testing/lxfailing_new.h"
#include "testing/lxtest_files.h"
#include "testing/lxtest_terms.h"
#include "testing/lxtest_text.h"

LXTEST_DEFINE_FAILING_NEW

namespace {

// Every term of the module as a reader with memory to spare gets it: languages, headword,
// key, parts of speech, features and definitions.
std::string moduleContents(const std::string &path, LXCompressor *compressor, LXTokenizer *tokenizer)
{
    LXD module(compressor, tokenizer);
    // A file that fails validation yields "not a module", which never equals the contents of a
    // good module, so an unreadable file counts as wrong in the loop below.
    if (!module.validate(u8(path)))
        return "not a module";
    LXList<LXTerm> terms;
    module.readAllTerms(terms);
    std::string out;
    for (LXList<LXTerm>::const_iterator t = terms.begin(); !t.isAtEnd(); ++t) {
        // Each term prints as one line, for example "1 spoon <spoon> [n 2]:" followed by its
        // definitions, so any lost field changes the string.
        out += std::to_string(t->getLanguage()) + " " + text(t->getHeadword()) + " <" + text(t->getSearchKey()) +
               "> [" + text(t->getPartOfSpeechName()) + " " + std::to_string(t->getPartOfSpeechCode()) + "]:";
        for (LXList<LXDefinition>::const_iterator d = t->getDefinitions().begin(); !d.isAtEnd(); ++d) {
            out += " " + text(d->getText()) + " [" + text(d->getPartOfSpeechName()) + "]";
            for (LXFeatureList::const_iterator f = d->getFeatures().begin(); !f.isAtEnd(); ++f)
                out += " {" + std::to_string(f->first) + " " + text(f->second) + "}";
            out += ";";
        }
        out += "\n";
    }
    return out;
}

TEST(ModuleWriterMemory, AModuleThatDroppedAnythingIsNotWritten)
{
    std::unique_ptr<LXCompressor> compressor(LXCompressor::create());
    std::unique_ptr<LXTokenizer> tokenizer(LXTokenizer::create());
    std::vector<LXTerm> terms = {makeTerm(LXEnglish, "cup", {"tasse"}, "n", 2, true),
                                 makeTerm(LXEnglish, "spoon", {"cuill\xC3\xA8re", "louche"}, "n", 2, true),
                                 makeTerm(LXEnglish, "to stir", {"remuer"}, "v", 3, true),
                                 makeTerm(LXFrench, "tasse", {"cup"}, "nf", 2, true)};
    LXDefinition &ladle = *++terms[1].getDefinitions().begin();
    ladle.getFeatures().push_back(LXFeature(9, u8("ladle")));
    const std::string path = tempPath("dropped.lxd");
    const std::string old = "the module in place";

    // Makes the module from the terms with a failure armed over it (none when `at` is far
    // away); whether the module was written.
    auto build = [&](uint64_t at, bool failTheRest, lxtest::AllocationKind kind, uint64_t *counted) {
        // The old contents are restored before every run, so a failed run can be checked against
        // them.
        writeFile(path, old);
        std::string why;
        // Reserved before the failure is armed, so growing the message up to 256 bytes takes no
        // allocation inside the armed span.
        why.reserve(256);
        bool written = false;
        // This equals the `at` of the reference run, so `far - countdown` is the number of
        // allocations made. For example, a countdown left at far - 40 gives 40.
        const uint64_t far = UINT64_MAX / 2;
        {
            lxtest::FailAllocation fail(at, failTheRest, kind);
            try {
                LXDWriter writer(compressor.get(), tokenizer.get(), LXEnglish, LXFrench);
                bool added = true;
                for (const LXTerm &t : terms)
                    added = writer.addTerm(t, why) && added;
                // The file is written only when every term was added.
                written = added && writer.write(path, why);
            } catch (const std::bad_alloc &) {
                written = false;   // a tool that stops here has written nothing
            }
            // Read while `fail` is still alive, before its scope ends.
            if (counted)
                *counted = far - lxtest::failingNew().countdown;
        }
        return written;
    };
    for (lxtest::AllocationKind kind : {lxtest::AllocationKind::NoThrow, lxtest::AllocationKind::All}) {
        uint64_t allocations = 0;
        // This reference run has no failure, and it records both the allocation count and the full
        // contents.
        ASSERT_TRUE(build(UINT64_MAX / 2, false, kind, &allocations));
        const std::string whole = moduleContents(path, compressor.get(), tokenizer.get());
        ASSERT_NE(whole.find("1 spoon <spoon> [n 2]: cuill\xC3\xA8re [n]; louche [n] {9 ladle};"), std::string::npos)
            << whole;
        // There are enough allocations for failing each one in turn to test something.
        ASSERT_GT(allocations, 10u);
        // When `failTheRest` is false, only allocation `at` fails. When it is true, every
        // allocation from `at` onward fails.
        for (bool failTheRest : {false, true}) {
            std::vector<std::string> wrong;
            for (uint64_t at = 0; at < allocations; ++at) {
                const bool written = build(at, failTheRest, kind, nullptr);
                std::string why;
                // A leftover ".part" file is checked first, whatever the result of the run.
                if (std::filesystem::exists(path + ".part"))
                    why = "a half-written file left";
                else if (!written && readFile(path) != old)
                    why = "failed, and the file in place changed";
                else if (written && moduleContents(path, compressor.get(), tokenizer.get()) != whole)
                    why = "written without everything:\n" + moduleContents(path, compressor.get(), tokenizer.get());
                // An empty reason means the run either wrote the whole module or failed and left
                // the old file in place.
                if (!why.empty())
                    wrong.push_back(std::to_string(at) + ": " + why);
            }
            EXPECT_TRUE(wrong.empty()) << (kind == lxtest::AllocationKind::All ? "all" : "no-throw")
                                       << " allocations, failing " << (failTheRest ? "from " : "") << "each in turn: "
                                       << wrong.size() << " of " << allocations << " wrote a wrong module, first "
                                       << (wrong.empty() ? "" : wrong.front());
        }
    }
    // The module file is removed once both allocation kinds have been tried.
    std::remove(path.c_str());
}

} // namespace
