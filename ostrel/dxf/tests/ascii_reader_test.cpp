#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/dxf/reader.hpp"
#include "test_util.hpp"

namespace ostrel::dxf {
namespace {

using test::parse;

TEST(DxfAsciiRead, Errors) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string long_code(50, 'x');
    const Case cases[] = {
        {"", "not a DXF file"},
        {"\n  \n\r\n", "not a DXF file"},
        {"0\nSECTION\n0", "unexpected end of file"},
        {"0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1", "unexpected end of file"},  // a truncated section
        {"abc\nx\n", "line 1: bad group code `abc`"},
        {"0\nSECTION\n\n\n  zz \nx\n", "line 5: bad group code `zz`"},
        {long_code + "\nv\n", "line 1: bad group code `" + long_code.substr(0, 40) + "`"},
        {"-\nv\n", "line 1: bad group code `-`"},
        {"1.0\nv\n", "line 1: bad group code `1.0`"},
        {"99999999999\nv\n", "line 1: bad group code `99999999999`"},
        {"0\nA\n2147483648\nv\n", "line 3: bad group code `2147483648`"},
        {std::string(kBinarySentinel), "not a DXF file"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message(), c.message) << c.text;
    }
}

TEST(DxfAsciiRead, GroupCodeLines) {
    auto r = parse("  10  \n1.5\n+10\n2\n-1\nx\n\n\n0\nEOF\n");
    ASSERT_TRUE(r) << r.error().message();
    ASSERT_EQ(r->size(), 4u);
    EXPECT_EQ((*r)[0].code, 10);
    EXPECT_EQ((*r)[1].code, 10);
    EXPECT_EQ((*r)[2].code, -1);
    // A blank line where a value is expected is an empty value.
    auto e = parse("1\n\n8\nL\n");
    ASSERT_TRUE(e);
    ASSERT_EQ(e->size(), 2u);
    EXPECT_EQ((*e)[0].text(), "");
    EXPECT_EQ((*e)[1].code, 8);
}

TEST(DxfAsciiRead, ValuesByClass) {
    struct Case {
        int code;
        std::string line;
        Value want;
    };
    const Case cases[] = {
        {70, "70000", Value::integer(70000)},       // stored unchanged
        {70, "1e9", Value::integer(65535)},         // reals are clamped to the class
        {70, "-1e9", Value::integer(-32768)},
        {70, "1.9", Value::integer(1)},
        {70, "x", Value::integer(0)},
        {70, "", Value::integer(0)},
        {90, "1e12", Value::integer(4294967295)},
        {90, "-1e12", Value::integer(-2147483648LL)},
        {160, "1e30", Value::integer(9223372036854775807)},
        {160, "-9223372036854775808", Value::integer(std::numeric_limits<std::int64_t>::min())},
        {70, " nan ", Value::integer(0)},
        {290, "1", Value::boolean(true)},
        {290, "2", Value::boolean(true)},
        {290, " -1 ", Value::boolean(true)},
        {290, "0", Value::boolean(false)},
        {290, "1.0", Value::boolean(false)},
        {290, "yes", Value::boolean(false)},
        {290, "", Value::boolean(false)},
        {310, "0a1", Value::binary("0a10")},
        {310, "0A 1B", Value::binary("0A1B")},
        {310, "", Value::binary("")},
        {40, " 2.5 ", Value::real(2.5)},
        {40, "inf", Value::real(0.0)},
        {40, "1,5", Value::real(0.0)},
        {1, "  two spaces  ", Value::str("  two spaces  ")},
        {1, "A\\U+00E9B", Value::str("A\u00E9B")},
        {1, "\\U+D83D\\U+DE00", Value::str("\U0001F600")},
        {1, "\\U+d83d\\u+DE00", Value::str("\\U+d83d\\u+DE00")},
        {1, "\\U+D83D", Value::str("\\U+D83D")},
        {1, "\\U+DE00", Value::str("\\U+DE00")},
        {1, "\\U+12G4", Value::str("\\U+12G4")},
        {1, "C:\\U+005CU+0041", Value::str("C:\\U+0041")},
        {1, "\\M+182A0x", Value::str("\u3042x")},
        {1, "\\M+982A0", Value::str("\\M+982A0")},
        {1, "\\\\U+0041", Value::str("\\A")},
        {1, "end\\", Value::str("end\\")},
        {5, "1A2b", Value::str("1A2b")},
    };
    for (const auto& c : cases) {
        const std::string file = std::to_string(c.code) + "\n" + c.line + "\n0\nEOF\n";
        auto r = parse(file);
        ASSERT_TRUE(r) << file;
        ASSERT_EQ(r->size(), 2u) << file;
        EXPECT_EQ((*r)[0].value, c.want) << "code " << c.code << " line '" << c.line << "' gave '" << (*r)[0].str()
                                         << "'";
    }
}

TEST(DxfAsciiRead, LineEndingsGiveTheSameTags) {
    const std::string lf = "0\nSECTION\n2\nHEADER\n9\n$X\n40\n1.5\n1\n  a b \n0\nENDSEC\n0\nEOF";
    auto with = [&](std::string_view ending) {
        std::string s;
        for (char c : lf) {
            if (c == '\n')
                s += ending;
            else
                s += c;
        }
        return s;
    };
    const std::string crlf = with("\r\n"), cr = with("\r"), mixed_src = with("\r\n") + "\r\n";
    auto a = parse(lf), b = parse(crlf), c = parse(cr), d = parse(mixed_src);
    ASSERT_TRUE(a && b && c && d);
    ASSERT_EQ(a->size(), 7u);
    for (const auto* other : {&*b, &*c, &*d}) {
        ASSERT_EQ(other->size(), a->size());
        for (std::size_t i = 0; i < a->size(); ++i) EXPECT_EQ((*other)[i], (*a)[i]) << i;
    }
    EXPECT_EQ((*a)[4].text(), "  a b ");
}

// Lines are found sixteen bytes at a time; lines of every length up to a few
// windows, with every kind of ending, must split as a byte-by-byte walk does.
TEST(DxfAsciiRead, LinesOfEveryLengthAndEnding) {
    const std::string_view endings[] = {"\n", "\r\n", "\r"};
    std::string text;
    std::vector<std::string> want;
    for (int len = 0; len < 50; ++len)
        for (std::size_t e = 0; e < 3; ++e) {
            std::string line(static_cast<std::size_t>(len), static_cast<char>('a' + len % 26));
            text += line;
            text += endings[(static_cast<std::size_t>(len) + e) % 3];
            want.push_back(line);
        }
    text += "last";  // no final ending
    want.emplace_back("last");
    for (std::size_t skip = 0; skip < 17; ++skip) {  // every alignment of the windows
        const std::string shifted = std::string(skip, 'x') + "\n" + text;
        AsciiLines lines(shifted);
        ASSERT_EQ(lines.next(), std::string(skip, 'x'));
        for (const auto& w : want) ASSERT_EQ(lines.next(), w) << "skip " << skip;
        EXPECT_EQ(lines.next(), std::nullopt);
    }
}

std::string pairs_file(int pairs) {
    std::string s;
    for (int i = 0; i + 1 < pairs; ++i) s += "999\nc\n";
    return s + "0\nEOF\n";
}

TEST(DxfAsciiRead, TagLimit) {
    EXPECT_TRUE(parse(pairs_file(10), 10));
    auto r = parse(pairs_file(11), 10);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "drawing too large: 11 DXF group codes, more than the 10 Quorvane reads (set QUORVANE_MAX_DXF_TAGS to "
              "read more)");
    // Pairs after EOF are neither counted nor parsed.
    auto after = parse(pairs_file(10) + "abc\nx\n999\nc\n", 10);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), 10u);
    // The parser's own count agrees when the up-front count is low (no EOF tag).
    std::string no_eof;
    for (int i = 0; i < 4; ++i) no_eof += "999\nc\n";
    EXPECT_EQ(count_ascii_pairs(no_eof), 4u);
    EXPECT_FALSE(parse(no_eof, 3));
}

TEST(DxfAsciiRead, CountPairs) {
    EXPECT_EQ(count_ascii_pairs(""), 0u);
    EXPECT_EQ(count_ascii_pairs("\n\n"), 0u);
    EXPECT_EQ(count_ascii_pairs("0\n"), 0u);
    EXPECT_EQ(count_ascii_pairs("0\r\nA\r\n\r\n 0 \r\n EOF \r\n9\r\nx"), 2u);
}

TEST(DxfAsciiRead, ByteOrderMark) {
    auto plain = parse("0\nSECTION\n0\nEOF\n");
    auto marked = parse("\xEF\xBB\xBF" "0\nSECTION\n0\nEOF\n");
    ASSERT_TRUE(plain && marked);
    ASSERT_EQ(marked->size(), plain->size());
    for (std::size_t i = 0; i < plain->size(); ++i) EXPECT_EQ((*marked)[i], (*plain)[i]);
}

TEST(DxfAsciiRead, PlainTextsAreViewsIntoTheInput) {
    const std::string file = "1\nplain\n1\nA\\U+00E9\n0\nEOF\n";
    auto r = parse(file);
    ASSERT_TRUE(r);
    const char* begin = file.data();
    const char* end = begin + file.size();
    const auto inside = [&](std::string_view t) { return t.data() >= begin && t.data() + t.size() <= end; };
    EXPECT_TRUE(inside((*r)[0].text()));
    EXPECT_FALSE(inside((*r)[1].text()));
    EXPECT_EQ((*r)[1].text(), "A\u00E9");
}

TEST(DxfAsciiRead, ListOutlivesMovesAndDecodedText) {
    // A file that is not UTF-8 is decoded; its tags must point into text the list keeps.
    std::string file = "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n1\ncaf\xE9\n0\nEOF\n";
    TagList kept;
    {
        auto r = parse(file);
        ASSERT_TRUE(r);
        kept = std::move(*r);
    }
    file.assign(file.size(), '#');
    EXPECT_EQ(kept[kept.size() - 2].text(), "caf\u00E9");
}

}  // namespace
}  // namespace ostrel::dxf
