// A folder of its own per test with a small published English-French module, a data
// manager on it, and what the additions tests read back.
#ifndef WORDMERE_ENGINE_TESTS_LXADDITIONS_FIXTURE_H
#define WORDMERE_ENGINE_TESTS_LXADDITIONS_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/lxutilities.h"
#include "lxdm_fixture.h"
#include "search/lxdatamanager.h"
#include "testing/lxtest_text.h"
#include "testing/lxtest_files.h"

namespace lxadditions {

inline std::string fileBytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A container's stream as its directory entry gives it.
struct StoredStream {
    size_t entry;
    uint32_t offset, length, stored;
};

inline StoredStream storedStream(const std::string &bytes, int stream)
{
    StoredStream s;
    s.entry = 16 * (1 + static_cast<size_t>(stream));
    EXPECT_GT(bytes.size(), s.entry + 16);
    const uint8_t *at = reinterpret_cast<const uint8_t *>(&bytes[s.entry]);
    s.offset = LXUtilities::readInt32FromBuffer(at);
    s.length = LXUtilities::readInt32FromBuffer(at + 4);
    s.stored = LXUtilities::readInt32FromBuffer(at + 8);
    return s;
}

// The compressed stream's last block (its only one in a small file) no longer inflates: its
// deflated bytes behind the zlib header are overwritten.
inline void spoilBlock(std::string &bytes, int stream)
{
    const StoredStream s = storedStream(bytes, stream);
    const uint32_t blocks = (s.length + 1023) / 1024;
    ASSERT_GT(blocks, 0u);
    const uint8_t *entry = reinterpret_cast<const uint8_t *>(&bytes[s.offset + 3 * size_t(blocks - 1)]);
    const uint32_t start = (uint32_t(entry[0]) << 16) | (uint32_t(entry[1]) << 8) | entry[2];
    ASSERT_GT(s.stored, start + 8);
    for (uint32_t i = start + 4; i < s.stored; ++i)
        bytes[s.offset + 3 * size_t(blocks) + i] = static_cast<char>(0xA5);
}

// The directory says the stream is one byte longer than its one block inflates to.
inline void lengthenStream(std::string &bytes, int stream)
{
    const StoredStream s = storedStream(bytes, stream);
    ASSERT_LT(s.length + 1, 1024u) << "more than one block";
    LXUtilities::writeInt32ToBuffer(reinterpret_cast<uint8_t *>(&bytes[s.entry + 4]), s.length + 1);
}

// A new data manager with every module of the folder registered, as the module scan does.
inline std::unique_ptr<LXDataManager> managerOf(const std::string &folder)
{
    std::unique_ptr<LXDataManager> dm(LXDataManager::create());
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".lxd") {
            EXPECT_EQ(dm->addDictionaryModule(u8(entry.path().u8string())), 0) << entry.path();
        }
    }
    return dm;
}

// The entries filed under the word whose headword is the word: "headword [pos]: text/origin;
// text/origin", entries separated by " | "; headword entries without definitions left out.
inline std::string lookUp(LXDataManager &dm, const std::string &word, LXLanguage language, LXLanguage other)
{
    LXDMIterator it;
    dm.find(u8(word), language, other, 10, it);
    std::string out;
    for (; !it.isAtEnd(); ++it) {
        const LXTerm &t = *it;
        if (text(t.getHeadword()) != word) {
            if (!out.empty() || t.getSearchKey().compare(u8(word), true, true, language) != 0)
                break;
            continue;
        }
        if (t.getDefinitions().empty())
            continue;
        out += (out.empty() ? "" : " | ") + lxdm::label(t) + ":";
        const char *sep = " ";
        for (LXList<LXDefinition>::const_iterator d = t.getDefinitions().begin(); !d.isAtEnd(); ++d) {
            out += sep + text(d->getText()) + "/" + std::to_string(d->getOriginNumber());
            sep = "; ";
        }
    }
    return out;
}

// Deletes the first definition the user added to the word's entries.
inline bool deleteUserDefinition(LXDataManager &dm, const std::string &word, LXLanguage language, LXLanguage other)
{
    LXDMIterator it;
    dm.find(u8(word), language, other, 10, it);
    for (; !it.isAtEnd() && text((*it).getHeadword()) == word; ++it) {
        int32_t n = 1;
        for (LXList<LXDefinition>::const_iterator d = (*it).getDefinitions().begin(); !d.isAtEnd(); ++d, ++n) {
            if (it.isDefinitionModifiable(n))
                return it.deleteDefinition(n);
        }
    }
    return false;
}

// An English term of the user's with one French translation.
inline LXTerm userTerm(const std::string &headword, const std::string &pos, const std::string &translation)
{
    LXTerm t = lxdm::term(LXEnglish, headword, {translation}, pos, 2);
    t.setTranslationLanguage(LXFrench);
    t.setSearchKey(u8(headword));
    LXDefinition &d = *t.getDefinitions().begin();
    d.setOriginNumber(100);
    d.getFeatures().push_back(LXFeature(73, u8("")));
    return t;
}

class AdditionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = testRunFolder() + "additions-" + info->name() + "/";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        dm.reset(LXDataManager::create());
        ASSERT_TRUE(dm);
        lxdm::ModuleContents c;
        c.terms = {lxdm::term(LXEnglish, "house", {"maison"}, "n", 2), lxdm::term(LXEnglish, "cat", {"chat"}, "n", 2),
                   lxdm::term(LXFrench, "maison", {"house"}, "n", 2)};
        for (LXTerm &t : c.terms)
            t.setTranslationLanguage(t.getLanguage() == LXEnglish ? LXFrench : LXEnglish);
        const std::string written = lxdm::writeModule(dm->getCompressor(), dm->getTokenizer(), c, "additions-base");
        publishedPath = folder + "english-french.lxd";
        std::filesystem::copy_file(written, publishedPath, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(dm->addDictionaryModule(u8(publishedPath)), 0);
    }
    void TearDown() override
    {
        dm.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    lxstring dir() const { return u8(folder.substr(0, folder.size() - 1)); }
    // A second manager on the folder. The first one's files are closed: Windows does not
    // let a file that another reader holds open be replaced (such a write keeps the old
    // file and answers false).
    std::unique_ptr<LXDataManager> restart() const
    {
        dm->closeAllDictionaries();
        return managerOf(folder);
    }

    std::string folder, publishedPath;
    std::unique_ptr<LXDataManager> dm;
};

} // namespace lxadditions

#endif
