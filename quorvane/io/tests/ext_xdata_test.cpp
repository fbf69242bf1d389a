#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_ext;
using ext_test::make_tags;
using ext_test::own_record;
using ext_test::Pairs;
using ext_test::pairs_of;

TEST(ExtLookup, FindsTheFirstBlockOfTheApplicationOnly) {
    const auto tags = make_tags({{0, "VIEWPORT"},
                                 {1001, "ACAD"},
                                 {1000, "X"},
                                 {1001, "  quorvane "},
                                 {1000, "first"},
                                 {1001, "OTHER"},
                                 {1000, "other"},
                                 {1001, "QUORVANE"},
                                 {1000, "second"}});
    EXPECT_EQ(pairs_of(xdata(tags, APP)), (Pairs{{1000, "first"}}));
    EXPECT_TRUE(xdata(tags, "MISSING").empty());
}

TEST(ExtLookup, NamedLists) {
    struct Case {
        const char* what;
        Pairs tags;
        Pairs body;
    };
    const std::vector<Case> cases = {
        {"lower-case name", {{1000, "assoc"}, {1002, "{"}, {1000, "a"}, {1002, "}"}}, {{1000, "a"}}},
        {"nested groups balance",
         {{1000, "ASSOC"}, {1002, " {"}, {1002, "{"}, {1000, "a"}, {1002, "}"}, {1000, "b"}, {1002, "}"}, {1000, "c"}},
         {{1002, "{"}, {1000, "a"}, {1002, "}"}, {1000, "b"}}},
        {"first name not followed by a brace",
         {{1000, "ASSOC"}, {1000, "x"}, {1000, "ASSOC"}, {1002, "{"}, {1000, "a"}, {1002, "}"}},
         {}},
        {"unclosed list runs to the end", {{1000, "ASSOC"}, {1002, "{"}, {1000, "a"}, {1070, "3"}}, {{1000, "a"}, {1070, "3"}}},
        {"name as last tag", {{1000, "ASSOC"}}, {}},
    };
    for (const Case& c : cases) {
        const auto tags = make_tags(c.tags);
        EXPECT_EQ(pairs_of(xdata_list(tags, "ASSOC")), c.body) << c.what;
    }
}

TEST(ExtText, WrittenLengthAndPieces) {
    // Pieces are measured as a file with escapes writes them: \U+XXXX per character.
    struct Case {
        std::string text;
        std::size_t limit;
        std::vector<std::size_t> chars;
    };
    std::string bmp;
    for (int i = 0; i < 40; ++i) ostrel::base::append_utf8(bmp, U'\u00e9');
    std::string astral;
    for (int i = 0; i < 20; ++i) ostrel::base::append_utf8(astral, U'\U0001F600');
    const std::vector<Case> cases = {
        {std::string(1000, 'a'), 240, {240, 240, 240, 240, 40}},
        {bmp, 240, {34, 6}},
        {astral, 240, {17, 3}},
        {std::string(251, 'a'), 250, {250, 1}},
        {std::string(250, 'a'), 250, {250}},
        {"", 250, {}},
    };
    for (const Case& c : cases) {
        const auto pieces = written_pieces(c.text, c.limit);
        std::vector<std::size_t> chars;
        std::string joined;
        for (const auto& p : pieces) {
            chars.push_back(ostrel::base::utf8_length(p));
            EXPECT_LE(written_length(p), c.limit);
            joined += p;
        }
        EXPECT_EQ(chars, c.chars) << c.text.size();
        EXPECT_EQ(joined, c.text);
    }
    std::string cjk;
    for (int i = 0; i < 100; ++i) ostrel::base::append_utf8(cjk, U'\u4e2d');
    EXPECT_EQ(ostrel::base::utf8_length(fit_written(cjk)), 36u);  // 36 * 7 = 252 <= 255
    EXPECT_EQ(fit_written("short"), "short");
    EXPECT_EQ(written_length("a\\U+0041%"), 1u + 7 + 6 + 7);
}

TEST(ExtArray, PiecesStayWithinWhatReadersKeepAndJoinBack) {
    // The array parameters reach this layer as their compact JSON text. Each
    // case must round-trip through the tags to the same JSON value.
    std::string wide;
    for (int i = 0; i < 120; ++i) ostrel::base::append_utf8(wide, U'\u4e2d');
    const std::vector<nlohmann::json> docs = {
        {{"source", "BLK"}, {"levels", 1}},
        {{"source", std::string("back\\slash\\\\x")}, {"levels", 2}},
        {{"source", wide}, {"note", std::string(600, 'q')}},
        {{"source", std::string("\U0001F600") + wide + "\\"}},
    };
    for (const auto& doc : docs) {
        const std::string text = json::write(doc);
        const TagList tags = array_xdata_text(text);
        ASSERT_GE(tags.size(), 3u);
        EXPECT_EQ(pairs_of(tags.tags().first(2)), (Pairs{{1000, "ARRAY"}, {1002, "{"}}));
        EXPECT_EQ(tags[tags.size() - 1].str(), "}");
        for (const Tag& t : tags.tags().subspan(2, tags.size() - 3)) {
            EXPECT_EQ(t.code, 1000);
            EXPECT_LE(written_length(t.text()), 240u);
            EXPECT_EQ(t.text().find("\\\\"), std::string_view::npos);
        }
        const auto joined = read_array_text(own_record(tags));
        ASSERT_TRUE(joined);
        auto back = json::parse(*joined);
        ASSERT_TRUE(back) << *joined;
        EXPECT_EQ(*back, doc);
    }
    // A backslash in a text is written through its escape.
    const TagList tags = array_xdata_text(json::write(nlohmann::json{{"source", "a\\b"}}));
    EXPECT_NE(tags[2].text().find("\\u005c"), std::string_view::npos);
    EXPECT_TRUE(array_xdata_text("").empty());
    EXPECT_FALSE(read_array_text(make_tags({{0, "BLOCK_RECORD"}})));
}

TEST(ExtArray, ReadsOnlyTheFirst4096TagsOfTheList) {
    Pairs body{{1000, "ARRAY"}, {1002, "{"}};
    for (int i = 0; i < 4096; ++i) body.emplace_back(1000, "a");
    body.emplace_back(1000, "b");
    body.emplace_back(1002, "}");
    const auto joined = read_array_text(own_record(make_tags(body)));
    ASSERT_TRUE(joined);
    EXPECT_EQ(*joined, std::string(4096, 'a'));
}

TEST(ExtBackslash, PairsBecomeEscapes) {
    struct Case {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {R"("a\\b")", R"("a\u005cb")"},
        {R"("\\\n")", R"("\u005c\n")"},  // the third backslash stays with its character
        {R"("\"")", R"("\"")"},
        {R"(x\)", R"(x\)"},
    };
    for (const Case& c : cases) EXPECT_EQ(escape_backslash_pairs(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quorvane::io
