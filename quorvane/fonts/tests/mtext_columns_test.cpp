// Paragraph placement: spacing, columns (static, dynamic, reversed), alignment and
// justification.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/fonts/mtext_columns.hpp"
#include "quorvane/fonts/mtext_measure.hpp"

namespace quorvane::fonts::mtext::para {
namespace {

constexpr double H = 2.5;
constexpr double PITCH = H * 5.0 / 3.0;

MTextParams params(double r, std::uint8_t attachment = 1) {
    MTextParams p;
    p.height = H;
    p.reference_width = r;
    p.attachment = attachment;
    return p;
}

MTextColumns static_columns(unsigned count, double height, double gutter) {
    MTextColumns c;
    c.count = count;
    c.height = height;
    c.gutter = gutter;
    return c;
}

Stacked stacked(std::string_view contents, const MTextParams& p) {
    Fmt base;
    base.height = H;
    const auto paras = Paragraphs::scan(contents);
    const auto parsed = parse(contents, base);
    const auto lines = LineBuilder(paras, parsed.formats, p.reference_width, H).build(parsed.items);
    return stack_lines(lines, paras, column_setup(p.columns, p.reference_width), H, 1.0, false);
}

std::string paragraphs(std::size_t n) {
    std::string s = "\\pxi0;";
    for (std::size_t i = 0; i < n; ++i) s += i == 0 ? "A" : "\\PA";
    return s;
}

// The horizontal ink extent of a piece.
std::pair<double, double> x_extent(const MTextPiece& piece) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const auto& line : piece.shaped.lines) {
        for (const auto& p : line) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
    }
    return {lo, hi};
}

double width(std::string_view text) { return line_width(text, H, 1.0); }

TEST(MTextColumns, SpacingAroundParagraphs) {
    struct Case {
        std::string_view contents;
        std::vector<double> depths;
    };
    const std::vector<Case> cases = {
        {"\\pxi0;a\\Pb\\Pc", {H, H + PITCH, H + 2 * PITCH}},
        {"\\pxa1;a\\Pb", {H, H + PITCH + H}},
        {"a\\P\\pxb2;b\\Pc", {H, H + PITCH + 2 * H, H + 2 * PITCH + 4 * H}},  // both later paragraphs
        {"\\pxa1;a b c d", {H}},  // one paragraph: no spacing inside it
    };
    for (const auto& c : cases) {
        const auto st = stacked(c.contents, params(100));
        ASSERT_EQ(st.depth.size(), c.depths.size()) << c.contents;
        for (std::size_t i = 0; i < c.depths.size(); ++i) EXPECT_NEAR(st.depth[i], c.depths[i], 1e-9) << c.contents;
        EXPECT_TRUE(std::all_of(st.column.begin(), st.column.end(), [](auto k) { return k == 0; })) << c.contents;
    }
    const auto l = layout(paragraphs(3), params(100), [] { Fmt f; f.height = H; return f; }());
    EXPECT_NEAR(l.frame_min.y, -(H + 2 * PITCH), 1e-9);
    EXPECT_NEAR(l.frame_max.x - l.frame_min.x, 100, 1e-9);
}

TEST(MTextColumns, StaticColumnsTakeTheirRoomEvenWhenEmpty) {
    auto p = params(30);
    p.columns = static_columns(3, 20, 5);
    const auto l = layout_mtext_with("\\pxi0;little", p);
    EXPECT_NEAR(l.frame_max.x - l.frame_min.x, 3 * 30 + 2 * 5, 1e-9);
    EXPECT_NEAR(l.frame_max.y - l.frame_min.y, 20, 1e-9);
    // Count 0 counts as one column; inactive columns (no width) are ignored.
    p.columns = static_columns(0, 20, 5);
    EXPECT_NEAR(layout_mtext_with("little", p).frame_max.x, 30, 1e-9);
    auto q = params(0);
    q.columns = static_columns(3, 20, 5);
    const auto inactive = layout_mtext_with("little", q);
    EXPECT_NEAR(inactive.frame_max.x - inactive.frame_min.x, width("little"), 1e-9);
    EXPECT_NEAR(inactive.frame_max.y - inactive.frame_min.y, H, 1e-9);
}

TEST(MTextColumns, DynamicColumnsGrowWithTheText) {
    auto p = params(30);
    MTextColumns c;
    c.dynamic = true;
    c.height = 10;
    c.gutter = 5;
    p.columns = c;
    // Six lines are 2.5 + 5 pitches = 23.3 deep; two fit in a column of height 10.
    const auto st = stacked(paragraphs(6), p);
    EXPECT_EQ(st.column, (std::vector<std::size_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_NEAR(st.depth[2], H, 1e-12);
    const auto l = layout_mtext_with(paragraphs(6), p);
    EXPECT_NEAR(l.frame_max.x - l.frame_min.x, 3 * 30 + 2 * 5, 1e-9);
    EXPECT_NEAR(l.frame_max.y - l.frame_min.y, 10, 1e-9);
    // Per-column heights: the last entry serves the later columns.
    c.heights = {3, 100};
    p.columns = c;
    EXPECT_EQ(stacked(paragraphs(4), p).column, (std::vector<std::size_t>{0, 1, 1, 1}));
}

TEST(MTextColumns, ColumnBreakCodeMovesOnOnlyWithColumns) {
    auto p = params(30);
    p.columns = static_columns(2, 100, 5);
    EXPECT_EQ(stacked("a\\Nb\\Nc", p).column, (std::vector<std::size_t>{0, 1, 1}));  // no third column
    auto without = params(30);
    const auto st = stacked("\\pxi0;a\\Nb", without);
    EXPECT_EQ(st.column, (std::vector<std::size_t>{0, 0}));
    EXPECT_NEAR(st.depth[1], H + PITCH, 1e-9);
}

TEST(MTextColumns, ReversedColumnsRunRightToLeft) {
    for (const bool reversed : {false, true}) {
        auto p = params(30);
        auto c = static_columns(2, 100, 5);
        c.reversed = reversed;
        p.columns = c;
        const auto l = layout_mtext_with("\\C1;AA\\N\\C2;AA", p);
        ASSERT_EQ(l.pieces.size(), 2u);
        const double first = x_extent(l.pieces[0]).first;
        const double second = x_extent(l.pieces[1]).first;
        EXPECT_NEAR(first, reversed ? 35 : 0, 1e-9);
        EXPECT_NEAR(second, reversed ? 0 : 35, 1e-9);
    }
}

TEST(MTextColumns, JustifiedAndDistributedLines) {
    // "A" has ink up to its advance, so the ink of a line ending in "A" ends where the
    // line ends.
    const double aa = width("AA");
    const double s = space_width([] { Fmt f; f.height = H; return f; }());
    const double r = 3 * aa + 2 * s + 0.5;
    struct Case {
        std::string code;
        double first_end, second_end;
    };
    const double last_two = 2 * aa + s;
    const std::vector<Case> cases = {
        {"\\pxqj;", r, last_two},
        {"\\pxqd;", r, r},
        {"\\pxql;", 3 * aa + 2 * s, last_two},
        {"\\pxqr;", r, r},
        {"\\pxqc;", r - 0.25, (r + last_two) / 2},
    };
    for (const auto& c : cases) {
        const auto l = layout_mtext_with(c.code + "AA AA AA {\\C1;AA AA}", params(r));
        ASSERT_EQ(l.line_texts.size(), 2u) << c.code;
        ASSERT_EQ(l.pieces.size(), 2u) << c.code;
        EXPECT_NEAR(x_extent(l.pieces[0]).second, c.first_end, 1e-9) << c.code;
        EXPECT_NEAR(x_extent(l.pieces[1]).second, c.second_end, 1e-9) << c.code;
    }
    // A line without spaces is never stretched.
    const auto single = layout_mtext_with("\\pxqd;AAAA", params(r));
    EXPECT_NEAR(x_extent(single.pieces[0]).second, width("AAAA"), 1e-9);
}

TEST(MTextColumns, AttachmentAlignsLinesWithoutAlignment) {
    const double w1 = width("AA");
    const double w2 = width("AAAA");
    struct Case {
        std::uint8_t attachment;
        double x1, x2;  // left ink of each line
    };
    const std::vector<Case> cases = {
        {1, 0, 0},
        {5, -w1 / 2, -w2 / 2},
        {3, -w1, -w2},
        {9, -w1, -w2},
    };
    for (const auto& c : cases) {
        const auto l = layout_mtext_with("\\pxi0;\\C1;AA\\P\\C2;AAAA", params(30, c.attachment));
        ASSERT_EQ(l.pieces.size(), 2u);
        EXPECT_NEAR(x_extent(l.pieces[0]).first, c.x1, 1e-9) << int(c.attachment);
        EXPECT_NEAR(x_extent(l.pieces[1]).first, c.x2, 1e-9) << int(c.attachment);
    }
    // An explicit alignment wins over the attachment.
    const auto left = layout_mtext_with("\\pxql;AA", params(30, 5));
    EXPECT_NEAR(x_extent(left.pieces[0]).first, -15, 1e-9);
}

TEST(MTextColumns, FrameWidthWithoutWrapping) {
    // Without a reference width the column is as wide as the widest line plus its right
    // indent.
    const auto l = layout_mtext_with("\\pxr2;AAAA\\PAA", params(0));
    EXPECT_NEAR(l.frame_max.x - l.frame_min.x, width("AAAA") + 2, 1e-9);
    EXPECT_EQ(l.line_texts, (std::vector<std::string>{"AAAA", "AA"}));
}

}  // namespace
}  // namespace quorvane::fonts::mtext::para
