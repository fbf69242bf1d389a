// Paragraph line building: paragraph scanning, indents, tab stops and wrapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/fonts/mtext_lines.hpp"
#include "quorvane/fonts/mtext_measure.hpp"

namespace quorvane::fonts::mtext::para {
namespace {

constexpr double H = 2.5;

std::vector<PLine> plines(std::string_view contents, double r) {
    Fmt base;
    base.height = H;
    const auto paras = Paragraphs::scan(contents);
    const auto parsed = parse(contents, base);
    return LineBuilder(paras, parsed.formats, r, H).build(parsed.items);
}

double width(std::string_view text) { return line_width(text, H, 1.0); }

TEST(MTextParagraphs, ScanAssignsCodesToTheirParagraphOnwards) {
    struct Case {
        std::string_view contents;
        std::size_t props;
        std::vector<std::size_t> paragraph_props;
        std::vector<bool> column_breaks;
    };
    const std::vector<Case> cases = {
        {"a\\Pb\\Pc", 1, {0, 0, 0}, {false, false, false}},
        {"a\\Pb\\pxqc;b2\\Pc", 2, {0, 1, 1}, {false, false, false}},
        {"a\\Nb", 1, {0, 0}, {true, false}},
        {"a\nb\\\nc", 1, {0, 0, 0}, {false, false, false}},
        {"\\pxi1;\\pxl2;a", 3, {2}, {false}},
        {"", 1, {0}, {false}},
        {"\\S\\pxqc\\;1/2;x", 1, {0}, {false}},  // inside a stack a paragraph code is text
    };
    for (const auto& c : cases) {
        const auto p = Paragraphs::scan(c.contents);
        EXPECT_EQ(p.props.size(), c.props) << c.contents;
        EXPECT_EQ(p.paragraph_props, c.paragraph_props) << c.contents;
        EXPECT_EQ(p.column_breaks, c.column_breaks) << c.contents;
    }
    const auto p = Paragraphs::scan("\\pxi1;\\pxl2;a");
    EXPECT_EQ(p.of(0).first_indent, 1.0);
    EXPECT_EQ(p.of(0).left_indent, 2.0);
    EXPECT_EQ(&p.of(7), &p.of(0));  // beyond the list: the last paragraph's properties
    EXPECT_EQ(Paragraphs{}.of(0), DEFAULT_PROPS);
}

TEST(MTextParagraphs, ParagraphCodeCountIsBounded) {
    std::string contents;
    for (std::size_t i = 0; i < MAX_PROPS + 10; ++i) contents += "\\pxqc;";
    EXPECT_EQ(Paragraphs::scan(contents).props.size(), MAX_PROPS);
}

TEST(MTextLines, TabStops) {
    const double abc = width("ABC");
    const double wide = width(std::string(30, 'W'));
    ASSERT_GT(wide, 50.0);
    struct Case {
        std::string contents;
        double x;  // of the last part
    };
    const std::vector<Case> cases = {
        {"\tX", 10},
        {"\\pxi5;\tX", 10},
        {"\\pxi10;\tX", 20},
        {"\\pxi9.9999999999;\tX", 20},
        {"\\pxi9.99;\tX", 10},
        {"\\pxi2;\t\tX", 20},
        {"\\pxt3;\tX", 3},
        {"\\pxt3;AAAA\tX", 10},  // past the last stop: default stops every 4 heights
        {"\\pxtr50;\tABC", 50 - abc},
        {"\\pxtd50;\tABC", 50 - abc},
        {"\\pxtc50;\tABC", 50 - abc / 2},
        {"\\pxtr50;\t" + std::string(30, 'W'), 0},
        {"\\pxtc50;\t" + std::string(30, 'W'), 50 - wide / 2},
    };
    for (const auto& c : cases) {
        const auto lines = plines(c.contents, 0.0);
        ASSERT_EQ(lines.size(), 1u) << c.contents;
        ASSERT_FALSE(lines[0].parts.empty()) << c.contents;
        EXPECT_NEAR(lines[0].parts.back().x, std::max(c.x, 0.0), 1e-9) << c.contents;
    }
}

TEST(MTextLines, ListItemsHangFromTheirLabels) {
    const std::vector<std::string> items = {"one two three four five six", "x"};
    const std::string contents = list_contents(items, ListStyle::Number, 3);
    const double r = 3 + width("one two three") + 0.01;
    const auto lines = plines(contents, r);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].parts[0].x, 0.0);            // the label at the hanging first indent
    EXPECT_EQ(lines[0].parts[1].x, 3.0);            // the text at the tab stop
    EXPECT_EQ(lines[0].text, "1. one two three");
    EXPECT_EQ(lines[1].parts[0].x, 3.0);            // continuation lines at the left indent
    EXPECT_FALSE(lines[0].ends_para);
    const auto& last = lines.back();
    EXPECT_EQ(last.text, "2. x");
    EXPECT_EQ(last.parts[1].x, 3.0);
    EXPECT_TRUE(last.ends_para);
    EXPECT_EQ(last.para, 1u);
}

TEST(MTextLines, TabPastTheWrappingWidthEndsTheLine) {
    const auto lines = plines("\\pxl2,t30;AB\tCD", 20.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].ends_para);
    EXPECT_EQ(lines[0].text, "AB");
    EXPECT_EQ(lines[1].parts[0].x, 2.0);
    EXPECT_EQ(lines[1].text, "CD");
    EXPECT_TRUE(lines[1].ends_para);
}

TEST(MTextLines, SpacesBeforeATabVanishAndRunsAreOneGap) {
    const auto lines = plines("a   b  \tc", 0.0);
    ASSERT_EQ(lines.size(), 1u);
    const auto& l = lines[0];
    EXPECT_EQ(l.text, "a b c");
    EXPECT_EQ(l.gaps, 1u);
    ASSERT_EQ(l.parts.size(), 3u);
    EXPECT_EQ(l.parts[1].gaps, 1u);
    EXPECT_EQ(l.parts[2].x, 10.0);
    EXPECT_NEAR(l.parts[1].x, width("a") + space_width(Fmt{TextFont{}, {}, H}), 1e-12);
}

TEST(MTextLines, IndentsAndRightIndentWrap) {
    // First line at first + left indent, later lines at the left indent; the right indent
    // narrows the room.
    const double aa = width("AA");
    const double s = space_width(Fmt{TextFont{}, {}, H});
    const double r = 10 + 1 + aa + s + aa + 0.001;
    const auto lines = plines("\\pxi1,l10,r1;AA AA AA", r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].parts[0].x, 11.0);
    EXPECT_EQ(lines[1].parts[0].x, 10.0);
    EXPECT_EQ(lines[1].text, "AA AA");
    EXPECT_NEAR(lines[1].x, 10 + aa + s + aa, 1e-12);
    // A negative sum of indents starts at 0.
    EXPECT_EQ(plines("\\pxi-5,l2;A", 0)[0].parts[0].x, 0.0);
}

TEST(MTextLines, WordTooWideForAFreshLine) {
    const std::string thai = "\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A\u0E1C\u0E21";
    const auto cut = plines("\\pxi0;" + thai, 3 * H);
    EXPECT_GT(cut.size(), 1u);
    std::string joined;
    for (const auto& l : cut) joined += l.text;
    EXPECT_EQ(joined, thai);

    const auto whole = plines("\\pxi0;AB ABCDEFGHIJKLMNOP CD", 3 * H);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[1].text, "ABCDEFGHIJKLMNOP");
    EXPECT_GT(whole[1].x, 3 * H);
}

TEST(MTextLines, EmptyLinesTakeTheirFormatHeight) {
    const auto lines = plines("\\pxi0;\\H4;\\P\\H2; ", 0.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].height, 4.0);
    EXPECT_EQ(lines[1].height, 2.0);  // the last line: its last item's format
    EXPECT_TRUE(lines[0].ends_para);
    EXPECT_EQ(lines[1].para, 1u);
}

}  // namespace
}  // namespace quorvane::fonts::mtext::para
