// MText contents parsing: items, segments, formats, limits and plain text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvane/fonts/mtext_parse.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts::mtext {
namespace {

Fmt base_fmt(double height = 1.0) {
    Fmt f;
    f.height = height;
    return f;
}

WordSeg run(std::string text, std::size_t fmt) { return WordSeg{TextRun{std::move(text)}, fmt}; }

// A compact picture of the items: W(word with its segments), S, B.
std::string shape_of(const Parsed& p) {
    std::string s;
    for (const auto& atom : p.items) {
        if (std::holds_alternative<Space>(atom)) {
            s += "S";
        } else if (std::holds_alternative<Break>(atom)) {
            s += "B";
        } else {
            s += "W";
        }
    }
    return s;
}

TEST(MTextParse, GroupsKeepOneWordWithFormatRuns) {
    const auto p = parse("A{\\H2x;B}C", base_fmt(2.5));
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(std::get<Word>(p.items[0]), (Word{run("A", 0), run("B", 1), run("C", 0)}));
    ASSERT_EQ(p.formats.size(), 2u);
    EXPECT_EQ(p.formats[1].height, 5.0);
}

TEST(MTextParse, ItemSequences) {
    struct Case {
        std::string_view contents;
        std::string items;
    };
    const std::vector<Case> cases = {
        {"a  b", "WSSW"},
        {"a\\Pb", "WBW"},
        {"a\nb", "WBW"},
        {"a\r\nb", "WBW"},
        {"a\\Nb", "WBW"},
        {" a ", "SWS"},
        {"", ""},
        {"a\\ b", "WSW"},  // the backslash stays in the first word
    };
    for (const auto& c : cases) EXPECT_EQ(shape_of(parse(c.contents, base_fmt())), c.items) << c.contents;
}

TEST(MTextParse, CharactersKeptAndDropped) {
    struct Case {
        std::string_view contents;
        std::string text;  // the single word's single run
    };
    const std::vector<Case> cases = {
        {"\\Xy", "\\Xy"},
        {"a\\T2;b\\Kc\\kd", "abcd"},
        {"a\\~b", "a\u00A0b"},
        {"\\\\\\{\\}", "\\{}"},
        {"a\rb", "ab"},
        {"a\tb", "a\tb"},
        {"x\\p1;y", "xy"},
        {"a\\", "a"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.contents, base_fmt());
        ASSERT_EQ(p.items.size(), 1u) << c.contents;
        EXPECT_EQ(std::get<Word>(p.items[0]), (Word{run(c.text, 0)})) << c.contents;
    }
}

TEST(MTextParse, BackslashBeforeLineFeedStaysAndBreaks) {
    const auto p = parse("a\\\nb", base_fmt());
    EXPECT_EQ(shape_of(p), "WBW");
    EXPECT_EQ(std::get<Word>(p.items[0]), (Word{run("a\\", 0)}));
}

TEST(MTextParse, FormatCodes) {
    struct Case {
        std::string_view code;
        double base_height;
        bool changes;
        double height = 1.0;
        double width = 1.0;
        double oblique = 0.0;
    };
    const std::vector<Case> cases = {
        {"\\H0.0001x;", 1, true, 0.001},
        {"\\H0;", 1, false},
        {"\\H-1;", 1, false},
        {"\\H1000000;", 1, false},
        {"\\H999999;", 0.5, true, 999999},
        {"\\H 3 ;", 1, true, 3},
        {"\\H2 X;", 2, true, 4},
        {"\\H5000x;", 1, true, 1000},
        {"\\Hnan;", 1, false},
        {"\\Hx;", 1, false},
        {"\\W100;", 1, false},
        {"\\W0.01;", 1, false},
        {"\\W0.5x;", 1, true, 1, 0.5},
        {"\\W2;", 1, true, 1, 2},
        {"\\Q85;", 1, false},
        {"\\Q-85;", 1, false},
        {"\\Q15;", 1, true, 1, 1, 0.2617993877991494},
        {"\\A3;", 1, false},
    };
    for (const auto& c : cases) {
        const std::string contents = std::string(c.code) + "a";
        const auto p = parse(contents, base_fmt(c.base_height));
        ASSERT_EQ(p.formats.size(), c.changes ? 2u : 1u) << c.code;
        if (!c.changes) continue;
        const Fmt& f = p.formats[1];
        EXPECT_EQ(f.height, c.height) << c.code;
        EXPECT_EQ(f.width_factor, c.width) << c.code;
        EXPECT_EQ(f.oblique, c.oblique) << c.code;
        EXPECT_EQ(std::get<Word>(p.items[0]), (Word{run("a", 1)})) << c.code;
    }
}

TEST(MTextParse, ColoursAlignmentAndDecorations) {
    struct Case {
        std::string_view code;
        ColorChoice color;
        std::uint8_t alignment = 1;
        bool underline = false;
        bool overline = false;
    };
    const std::vector<Case> cases = {
        {"\\C7;", ColorIndex{7}},
        {"\\C+255;", ColorIndex{255}},
        {"\\C7;\\C0;", {}},
        {"\\C7;\\C256;", {}},
        {"\\C7;\\C65536;", ColorIndex{7}},  // beyond 16 bits: not a colour code
        {"\\c16711680;", TrueColor{0xFF0000}},
        {"\\c4294967295;", TrueColor{0xFFFFFF}},
        {"\\c-1;", {}},
        {"\\A0;", {}, 0},
        {"\\A+2;", {}, 2},
        {"\\L\\O", {}, 1, true, true},
        {"\\L\\O\\l", {}, 1, false, true},
    };
    for (const auto& c : cases) {
        const std::string contents = std::string(c.code) + "a";
        const auto p = parse(contents, base_fmt());
        const auto& w = std::get<Word>(p.items[0]);
        const Fmt& f = p.formats[w.back().fmt];
        EXPECT_EQ(f.color, c.color) << c.code;
        EXPECT_EQ(f.alignment, c.alignment) << c.code;
        EXPECT_EQ(f.underline, c.underline) << c.code;
        EXPECT_EQ(f.overline, c.overline) << c.code;
    }
}

TEST(MTextParse, FontCodeWithoutNameIsIgnored) {
    for (std::string_view code : {"\\f|b1;a", "\\F  |i1;a", "\\f;a"}) {
        EXPECT_EQ(parse(code, base_fmt()).formats.size(), 1u) << code;
    }
}

TEST(MTextParse, FontCodesPickStyledFaces) {
    if (!ttf::find("LiberationSans")) GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case {
        std::string_view code;
        std::string full_name;  // normalised
    };
    const std::vector<Case> cases = {
        {"\\fLiberationSans|b1|i1|c0|p34;", "liberationsansbolditalic"},
        {"\\FLiberationSans|b1;", "liberationsansbold"},
        {"\\fLiberationSans|i1;", "liberationsansitalic"},
        {"\\f LiberationSans |b0|i0;", "liberationsans"},
    };
    for (const auto& c : cases) {
        const std::string contents = std::string(c.code) + "a";
        const auto p = parse(contents, base_fmt());
        ASSERT_EQ(p.formats.size(), 2u) << c.code;
        const auto* face = p.formats[1].font.ttf();
        ASSERT_NE(face, nullptr) << c.code;
        const auto names = face->face.names();
        EXPECT_NE(std::find(names.begin(), names.end(), c.full_name), names.end()) << c.code;
    }
    // The stroke font by name, whatever the case.
    EXPECT_TRUE(parse("\\fquorvane stroke;a", base_fmt()).formats[1].font.is_stroke());
}

TEST(MTextParse, StacksStayInTheWord) {
    struct Case {
        std::string_view contents;
        StackSeg stack;
    };
    const std::vector<Case> cases = {
        {"1\\S1/2;", {"1", "2", '/'}},
        {"1\\S1#4;", {"1", "4", '#'}},
        {"1\\S+0.1^-0.2;", {"+0.1", "-0.2", '^'}},
        {"1\\S12;", {"12", "", '/'}},
        {"1\\Sa\\;b/c;", {"a;b", "c", '/'}},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.contents, base_fmt());
        ASSERT_EQ(p.items.size(), 1u) << c.contents;
        EXPECT_EQ(std::get<Word>(p.items[0]), (Word{run("1", 0), WordSeg{c.stack, 0}})) << c.contents;
    }
}

TEST(MTextParse, BraceDepthIsBounded) {
    // Each level holds a format of its own, so the group that a "}" returns to tells
    // whether the deepest "{" was taken.
    std::string contents;
    for (std::size_t i = 0; i <= MAX_BRACE_DEPTH; ++i) contents += "\\H2x;{";
    contents += "\\H2x;}X";
    const auto p = parse(contents, base_fmt());
    const auto& w = std::get<Word>(p.items[0]);
    EXPECT_EQ(w.back().fmt, MAX_BRACE_DEPTH);
    // An unbalanced "}" is ignored.
    EXPECT_EQ(std::get<Word>(parse("}}a", base_fmt()).items[0]), (Word{run("a", 0)}));
}

TEST(MTextParse, ItemAndFormatCountsAreBounded) {
    const auto spaces = parse(std::string(MAX_ITEMS + 5000, ' '), base_fmt());
    EXPECT_EQ(spaces.items.size(), MAX_ITEMS);

    std::string codes;
    for (std::size_t i = 0; i < MAX_FORMATS + 10; ++i) codes += "\\L";
    const auto many = parse(codes + "a\\H2;b", base_fmt());
    EXPECT_EQ(many.formats.size(), MAX_FORMATS);
    EXPECT_EQ(std::get<Word>(many.items[0]), (Word{run("ab", MAX_FORMATS - 1)}));
}

TEST(MTextPlain, PlainText) {
    struct Case {
        std::string_view contents;
        std::string plain;
    };
    const std::vector<Case> cases = {
        {"1\\S1/2;", "1 1/2"},
        {"x\\S2^;", "x2"},
        {"\\S1#4;", "1/4"},
        {"a\\S1/2;", "a1/2"},
        {"1\\S^2;", "1/2"},
        {"a\\~b", "a b"},
        {"a\\Pb\\Nc", "a\nb\nc"},
        {"{\\H2;\\C1;\\fArial|b1;A}\\L\\lB\\K\\k\\O\\o", "AB"},
        {"\\\\\\{\\}", "\\{}"},
        {"\\Xy", "\\Xy"},
        {"a\\\rb\r", "a\\b"},
        {"a\tb\nc", "a\tb\nc"},
        {"\\U+00E9t\\U+00E9", "\u00E9t\u00E9"},
        {"\\U+005CP", "\\P"},  // a decoded backslash is a literal one
        {"\\S1\\/2;", "1\\/2"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain_mtext(c.contents), c.plain) << c.contents;
}

}  // namespace
}  // namespace quorvane::fonts::mtext
