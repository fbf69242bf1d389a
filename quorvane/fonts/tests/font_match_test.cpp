// Name matching: query forms, names that are not TrueType names, file-name forms, the
// ranking of resembling file names and the family-name check, and the result cache.
#include <gtest/gtest.h>

#include "quorvane/fonts/tests/ttf_fixtures.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts::ttf {
namespace {

namespace fs = std::filesystem;
using testing::place_font;
using testing::ScratchDir;
using testing::touch;

// A database over one scratch folder holding copies of fixture fonts (and empty files
// where only the key matters), without the built-in fonts.
using Files = std::vector<std::pair<std::string, std::string>>;

struct ScratchDb {
    ScratchDir dir;
    Db db;
    ScratchDb(std::vector<std::pair<std::string, std::string>> fonts) {
        for (const auto& [fixture_name, file] : fonts) {
            if (fixture_name.empty())
                touch(dir.path() / file);
            else
                place_font(fixture_name, dir.path() / file);
        }
        const std::vector<fs::path> dirs = {dir.path()};
        db = Db::build(dirs, {});
    }
    bool is_file(const std::optional<Face>& face, const std::string& key) {
        return face && db.file_data.count(key) && face->data == db.file_data.at(key);
    }
};

TEST(FontMatch, QueryForms) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"  ARIAL.TTF \t", "arial"},
        {"arial", "arial"},
        {"font.ttf.otf", "font.ttf"},  // ".ttf" is stripped before ".otf"
        {"x.ttf.ttf", "x"},
        {"Arial Bold", "arial bold"},
        {"", std::nullopt},
        {"  .ttf ", std::nullopt},
        {"Romans.SHX", std::nullopt},
        {"fonts/romans.shx", std::nullopt},
        {"C:\\Fonts\\txt.shx", std::nullopt},
        {"Quorvane Stroke", std::nullopt},
        {"txt", std::nullopt},
        {"ROMANS", std::nullopt},
        {"simplex", std::nullopt},
        {"simplex2", "simplex2"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(find_query(name), want) << name;
}

TEST(FontMatch, NonTrueTypeNamesGiveNoneAtOnce) {
    // These are answered before the process-wide database is even locked; the answer is
    // none whatever fonts the system has.
    for (const char* name : {"Romans.SHX", "fonts/romans.shx", "txt", "Quorvane Stroke", "  "})
        EXPECT_FALSE(find(name).has_value()) << name;
}

TEST(FontMatch, CommonPrefixAndWeightPenalty) {
    EXPECT_EQ(common_prefix("sourcesans", "sourcesanspro"), 10u);
    EXPECT_EQ(common_prefix("\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA0"), 2u);  // code points, not bytes
    EXPECT_EQ(common_prefix("", "a"), 0u);

    const std::vector<std::tuple<std::string, std::string, std::size_t>> cases = {
        {"sourcesans-bold", "sourcesans", 1},
        {"sourcesanspro-regular", "sourcesans", 0},
        {"Foo SemiBold", "foo", 2},        // "semibold" and "bold"
        {"foo-extrabold", "foobold", 0},
        {"foo-bold-italic", "foobold", 1},
        {"Mono_Condensed Light", "", 3},
    };
    for (const auto& [key, q, want] : cases) EXPECT_EQ(weight_penalty(key, q), want) << key;
}

TEST(FontMatch, FileNameFormsComeFirst) {
    ScratchDb s({{"quad_cap.ttf", "arial.ttf"},
                 {"myfamily.ttf", "arialnarrow.ttf"},
                 {"cubic.otf", "dejavu sans regular.ttf"},
                 {"pair.ttc", "helveticaneue-regular.ttc"},
                 {"", "broken.ttf"}});
    EXPECT_TRUE(s.is_file(find_in(s.db, "arial"), "arial"));
    EXPECT_TRUE(s.is_file(find_in(s.db, "arial narrow"), "arialnarrow"));
    EXPECT_TRUE(s.is_file(find_in(s.db, "dejavu sans"), "dejavu sans regular"));
    auto neue = find_in(s.db, "helvetica neue");
    ASSERT_TRUE(s.is_file(neue, "helveticaneue-regular"));
    EXPECT_EQ(neue->index, 0u);
    // A key that is a file without faces is passed over.
    EXPECT_FALSE(find_in(s.db, "broken"));
}

TEST(FontMatch, ResemblingFileWithMatchingFamily) {
    // q = "myfamilyregular": the file shares "myfamily" and its face's family name
    // followed by "regular" equals q.
    ScratchDb s({{"myfamily.ttf", "myfamily-book.otf"}, {"quad_cap.ttf", "myfamilyx.ttf"}});
    EXPECT_TRUE(s.is_file(find_in(s.db, "myfamily regular"), "myfamily-book"));
    // The family name itself, when no file is named after it.
    EXPECT_TRUE(s.is_file(find_in(s.db, "myfamily"), "myfamily-book"));
    // A resembling file whose names do not match is not taken.
    EXPECT_FALSE(find_in(s.db, "myfamilyxyz"));
}

TEST(FontMatch, CandidateRanking) {
    ScratchDb s({{"", "sourcesans-bold.ttf"},
                 {"", "sourcesanspro-regular.ttf"},
                 {"", "sourcxyz.ttf"},
                 {"", "abcdq.ttf"},
                 {"", "abcdzzzz-long.ttf"},
                 {"", "abcde-bold.ttf"},
                 {"", "unrelated.ttf"}});
    // The key adding no style word comes first even against a longer shared prefix;
    // among equal penalties the longer shared prefix ("sourcxyz" shares only 5) first.
    auto keys = candidate_keys(s.db, "source sans", "sourcesans");
    EXPECT_EQ(keys, (std::vector<std::string>{"sourcesanspro-regular", "sourcxyz", "sourcesans-bold"}));
    // Second list: first word "abcd" (4 characters); keys starting with it but sharing no
    // more than 4 characters with q, shorter key first, after the first list.
    keys = candidate_keys(s.db, "abcd efgh", "abcdefgh");
    EXPECT_EQ(keys, (std::vector<std::string>{"abcde-bold", "abcdq", "abcdzzzz-long"}));
}

TEST(FontMatch, ShortQueriesDoNotSearch) {
    ScratchDb s({{"myfamily.ttf", "abcdzz.ttf"}, {"myfamily.ttf", "abcdezz.ttf"}});
    // No file key is a form of these, and the fonts' names do not match, so the answers
    // are none; only the longer query reads the candidate file.
    EXPECT_FALSE(find_in(s.db, "abcd"));
    EXPECT_TRUE(s.db.file_data.empty());
    EXPECT_FALSE(find_in(s.db, "abcde"));
    EXPECT_EQ(s.db.file_data.count("abcdezz"), 1u);
}

TEST(FontMatch, ResultsAndMissesAreCached) {
    ScratchDb s(Files{{"quad_cap.ttf", "arial.ttf"}});
    const auto n = find_query("  ARIAL.TTF ");
    ASSERT_TRUE(n);
    auto face = find_in(s.db, *n);
    ASSERT_TRUE(face);
    EXPECT_EQ(find_in(s.db, *find_query("arial")), face);
    EXPECT_EQ(s.db.find_cache.size(), 1u);

    find_in(s.db, "nothing here");
    ASSERT_EQ(s.db.find_cache.count("nothing here"), 1u);
    EXPECT_FALSE(s.db.find_cache.at("nothing here").has_value());

    // The entry after the last one that fits empties the cache first.
    for (std::size_t i = s.db.find_cache.size(); i < kFindCacheLimit; ++i)
        s.db.find_cache.emplace("filler" + std::to_string(i), std::nullopt);
    find_in(s.db, "zzzz");
    EXPECT_EQ(s.db.find_cache.size(), 1u);
}

}  // namespace
}  // namespace quorvane::fonts::ttf
