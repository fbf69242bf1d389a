#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <optional>

#include "ostrel/dxf/dxf_error.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"

namespace ostrel::dxf {
namespace {

TEST(DxfValue, TextAsIntegerFollowsBothGrammars) {
    struct Case {
        std::string_view text;
        std::int64_t want;
    };
    const Case cases[] = {
        {" 42 ", 42}, {"+7", 7}, {"1e3", 1000}, {"2.9", 2}, {"-2.9", -2},
        {"1e30", std::numeric_limits<std::int64_t>::max()}, {"-1e30", std::numeric_limits<std::int64_t>::min()},
        {"-", 0}, {"abc", 0}, {"nan", 0}, {"inf", 0}, {"", 0}, {"+-5", 0}, {"1e", 0}, {".", 0},
        {"9223372036854775807", 9223372036854775807}, {"9223372036854775808", 9223372036854775807},
        {"\u00A0 12\u3000", 12}, {"0x10", 0}, {"1,5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Value::str(c.text).as_i64(), c.want) << "text '" << c.text << "'";
}

TEST(DxfValue, NumbersOfEveryKind) {
    EXPECT_EQ(Value::real(-2.9).as_i64(), -2);
    EXPECT_EQ(Value::real(std::nan("")).as_i64(), 0);
    EXPECT_EQ(Value::real(1e300).as_i64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value::boolean(true).as_i64(), 1);
    EXPECT_EQ(Value::binary("FF").as_i64(), 0);

    EXPECT_EQ((Tag{40, Value::str("inf")}).f64(), 0.0);
    EXPECT_EQ((Tag{40, Value::str(" 2.5 ")}).f64(), 2.5);
    EXPECT_EQ((Tag{40, Value::str("")}).f64(), 0.0);
    EXPECT_EQ((Tag{40, Value::str("1e400")}).f64(), 0.0);
    EXPECT_EQ((Tag{40, Value::str("-.5E+1")}).f64(), -5.0);
    EXPECT_EQ((Tag{40, Value::str("1.")}).f64(), 1.0);
    EXPECT_EQ((Tag{40, Value::str("1e-400")}).f64(), 0.0);
    EXPECT_EQ((Tag{290, Value::boolean(true)}).f64(), 1.0);
    EXPECT_EQ((Tag{40, Value::real(INFINITY)}).f64(), 0.0);
    EXPECT_EQ((Tag{70, Value::integer(-3)}).f64(), -3.0);

    EXPECT_EQ((Tag{40, Value::real(1.0)}).str(), "1.0");
    EXPECT_EQ((Tag{70, Value::integer(-5)}).str(), "-5");
    EXPECT_EQ((Tag{290, Value::boolean(false)}).str(), "0");
    EXPECT_EQ((Tag{310, Value::binary("0a1B")}).str(), "0a1B");
}

TEST(DxfValue, KindsAndSizeStayCompact) {
    EXPECT_EQ(sizeof(Tag), 16u);
    EXPECT_EQ(Value{}.kind(), ValueKind::Str);
    EXPECT_EQ(Value::binary("AB").kind(), ValueKind::Binary);
    EXPECT_EQ(Value::binary("AB").text(), "AB");
    EXPECT_EQ(Value::integer(-1).kind(), ValueKind::Int);
    EXPECT_FALSE(Value::str("1") == Value::binary("1"));
    EXPECT_TRUE(Value::str(std::string("ab")) == Value::str("ab"));
}

TEST(DxfGroupCode, Classes) {
    struct Case {
        int code;
        GroupClass want;
    };
    const Case cases[] = {
        {10, GroupClass::Real}, {59, GroupClass::Real}, {1059, GroupClass::Real}, {460, GroupClass::Real},
        {60, GroupClass::Int16}, {1070, GroupClass::Int16}, {409, GroupClass::Int16},
        {90, GroupClass::Int32}, {1071, GroupClass::Int32}, {459, GroupClass::Int32},
        {160, GroupClass::Int64}, {290, GroupClass::Bool}, {310, GroupClass::Binary}, {1004, GroupClass::Binary},
        {0, GroupClass::Text}, {-1, GroupClass::Text}, {1005, GroupClass::Text}, {1072, GroupClass::Text},
        {100, GroupClass::Text}, {470, GroupClass::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(group_class(c.code), c.want) << c.code;
}

TEST(DxfRealText, FormatTable) {
    struct Case {
        double x;
        std::string_view want;
    };
    const Case cases[] = {
        {1.0, "1.0"}, {0.5, "0.5"}, {100.0, "100.0"}, {-0.0, "-0.0"}, {0.0, "0.0"},
        {1e15, "1000000000000000.0"}, {1e16, "1.0E+16"}, {1.5e-11, "1.5E-11"}, {1e-100, "1.0E-100"},
        {5e-324, "5.0E-324"}, {-2.5e20, "-2.5E+20"}, {1e-10, "0.0000000001"}, {9.999e-11, "9.999E-11"},
        {std::nan(""), "0.0"}, {INFINITY, "0.0"}, {-INFINITY, "0.0"}, {0.1 + 0.2, "0.30000000000000004"},
        {1e300, "1.0E+300"}, {123456.789, "123456.789"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_real(c.x), c.want) << c.x;
    std::string buf = "x=";
    push_real(buf, 2.0);
    EXPECT_EQ(buf, "x=2.0");
}

TEST(DxfError, MessagesAreExact) {
    EXPECT_EQ(DxfError::not_dxf().message(), "not a DXF file");
    EXPECT_EQ(DxfError::bad_group_code(3, "abc").message(), "line 3: bad group code `abc`");
    EXPECT_EQ(DxfError::unexpected_eof().message(), "unexpected end of file");
    EXPECT_EQ(DxfError::too_large(1234567, 1000000).message(),
              "drawing too large: 1234567 DXF group codes, more than the 1000000 Quorvane reads (set "
              "QUORVANE_MAX_DXF_TAGS to read more)");
    EXPECT_EQ(DxfError::out_of_memory(12).message(), "not enough memory to read this drawing's 12 DXF group codes");
}

TEST(DxfTagLimit, EnvironmentForms) {
    struct Case {
        std::optional<std::string_view> env;
        std::uint64_t want;
    };
    const Case cases[] = {
        {std::nullopt, 100'000'000}, {"1_000_000", 1'000'000}, {" 25 ", 25}, {"+30", 30}, {"0", 100'000'000},
        {"-5", 100'000'000}, {"", 100'000'000}, {"1e6", 100'000'000}, {"12a", 100'000'000}, {"_", 100'000'000},
        {"99999999999999999999999", 100'000'000}, {"\xFF" "12", 100'000'000}, {"+", 100'000'000},
    };
    for (const auto& c : cases) {
        if (c.env)
            setenv("QUORVANE_MAX_DXF_TAGS", std::string(*c.env).c_str(), 1);
        else
            unsetenv("QUORVANE_MAX_DXF_TAGS");
        EXPECT_EQ(max_tags(), c.want) << (c.env ? *c.env : "(unset)");
    }
    unsetenv("QUORVANE_MAX_DXF_TAGS");
}

// Tags from (code, text) pairs, texts kept by the list.
TagList tags_of(std::initializer_list<std::pair<int, std::string_view>> pairs) {
    TagList list;
    for (const auto& [code, text] : pairs) list.push_str(code, text);
    return list;
}

TEST(DxfSlices, Sections) {
    const TagList list = tags_of({{999, "before"}, {0, "SECTION "}, {2, "HEADER  "}, {9, "$X"}, {0, "ENDSEC"},
                                  {999, "between"}, {0, " SECTION"}, {2, "NOT"}, {0, "SECTION"}, {5, "no name"},
                                  {1, "body"}, {0, "EOF"}});
    const auto s = section_slices(list);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].name, "HEADER");
    ASSERT_EQ(s[0].tags.size(), 1u);
    EXPECT_EQ(s[0].tags[0].text(), "$X");
    // The body starts two tags after SECTION even without a name tag.
    EXPECT_EQ(s[1].name, "");
    ASSERT_EQ(s[1].tags.size(), 1u);
    EXPECT_EQ(s[1].tags[0].text(), "body");

    const TagList open = tags_of({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}});
    const auto o = section_slices(open);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].tags.size(), 1u);
    const TagList bare = tags_of({{0, "SECTION"}});
    ASSERT_EQ(section_slices(bare).size(), 1u);
    EXPECT_TRUE(section_slices(bare)[0].tags.empty());
}

TEST(DxfSlices, Records) {
    EXPECT_TRUE(record_slices({}).empty());
    const TagList none = tags_of({{5, "A"}, {8, "0"}});
    EXPECT_TRUE(record_slices(none).empty());
    const TagList body = tags_of({{5, "stray"}, {0, "LINE"}, {8, "0"}, {0, "CIRCLE"}, {40, "1"}, {8, "L"}});
    const auto r = record_slices(body);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, "LINE");
    EXPECT_EQ(r[0].tags.size(), 1u);
    EXPECT_EQ(r[1].name, "CIRCLE");
    EXPECT_EQ(r[1].tags.size(), 2u);
}

TEST(DxfSlices, HexBytes) {
    EXPECT_EQ(hex_bytes("0A ff-1"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_TRUE(hex_bytes("").empty());
    EXPECT_EQ(hex_bytes("x1y2"), (std::vector<std::uint8_t>{0x12}));
}

}  // namespace
}  // namespace ostrel::dxf

// A range replaced by another list's tags keeps every text readable, the
// replaced ones from the other list's storage after that list is gone.
TEST(TagListReplace, GrowsShrinksAndKeepsTexts) {
    using ostrel::dxf::TagList;
    struct Case {
        const char* name;
        std::size_t first, last;
        std::vector<std::string> with;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases{
        {"grow", 1, 2, {"x", "y", "z"}, {"a", "x", "y", "z", "c", "d"}},
        {"shrink", 0, 3, {"x"}, {"x", "d"}},
        {"same size", 2, 4, {"x", "y"}, {"a", "b", "x", "y"}},
        {"insert only", 4, 4, {"x"}, {"a", "b", "c", "d", "x"}},
        {"remove only", 1, 3, {}, {"a", "d"}},
    };
    for (const Case& c : cases) {
        TagList tags;
        for (const char* t : {"a", "b", "c", "d"}) tags.push_str(1, std::string(t));
        {
            TagList with;
            for (const std::string& t : c.with) with.push_str(1, std::string(t));
            tags.replace(c.first, c.last, std::move(with));
        }
        std::vector<std::string> got;
        for (const auto& t : tags) got.emplace_back(t.text());
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// Many ranges replaced at once, some growing and some shrinking, land where
// one replacement after another (from the back) would put them.
TEST(TagListSplice, ManyEditsInOnePass) {
    using ostrel::dxf::TagList;
    using ostrel::dxf::TagSplice;
    struct Edit {
        std::size_t first, last;
        std::vector<std::string> with;
    };
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::string want;  // one letter per tag
    };
    const std::vector<Case> cases{
        {"grow then shrink", {{1, 2, {"x", "y", "z"}}, {4, 7, {"w"}}}, "axyzcdwh"},
        {"shrink then grow", {{0, 3, {}}, {5, 5, {"x", "y"}}}, "dexyfgh"},
        {"insert at both ends", {{0, 0, {"x"}}, {8, 8, {"y"}}}, "xabcdefghy"},
        {"alternating", {{1, 2, {"x", "x"}}, {3, 5, {}}, {6, 6, {"y", "y", "y"}}, {7, 8, {"z"}}}, "axxcfyyygz"},
        {"no edits", {}, "abcdefgh"},
    };
    for (const Case& c : cases) {
        TagList tags;
        for (const char* t : {"a", "b", "c", "d", "e", "f", "g", "h"}) tags.push_str(1, std::string(t));
        std::vector<TagSplice> edits;
        TagList source;
        for (const Edit& e : c.edits) {
            edits.push_back(TagSplice{e.first, e.last, source.size(), e.with.size()});
            for (const std::string& t : e.with) source.push_str(1, t);
        }
        tags.splice(edits, std::move(source));
        std::string got;
        for (const auto& t : tags) got += t.text();
        EXPECT_EQ(got, c.want) << c.name;
    }
}
