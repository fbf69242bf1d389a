#include "quorvane/fonts/stroke_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts {
namespace {

constexpr double EPS = 1e-9;

void expect_lines(const std::vector<Polyline>& got, const std::vector<Polyline>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << "polyline " << i;
        for (std::size_t j = 0; j < got[i].size(); ++j) {
            EXPECT_NEAR(got[i][j].x, want[i][j].x, EPS) << i << "/" << j;
            EXPECT_NEAR(got[i][j].y, want[i][j].y, EPS) << i << "/" << j;
        }
    }
}

TEST(StrokeFontTable, GlyphsParseOntoTheGrid) {
    std::size_t count = 0;
    for (char32_t c = 0; c < 0x30000; ++c) {
        auto g = stroke::glyph(c);
        if (!g) continue;
        ++count;
        // Every point of the table lies on the grid: x 0..4, y -2..9, and every stroke
        // has at least two points.
        std::vector<Polyline> lines;
        draw_stroke_glyph(lines, g->strokes, 0.0, 1.0, 1.0, 0.0);
        for (const auto& line : lines) {
            EXPECT_GE(line.size(), 2u) << std::hex << static_cast<unsigned>(c);
            for (Vec2 p : line) {
                EXPECT_TRUE(p.x >= 0 && p.x <= g->width + 1e-12) << std::hex << static_cast<unsigned>(c);
                EXPECT_TRUE(p.y >= -2 && p.y <= 9) << std::hex << static_cast<unsigned>(c);
            }
        }
    }
    EXPECT_EQ(count, 155u);
    EXPECT_FALSE(stroke::glyph(0x00C6));  // no AE ligature
    EXPECT_EQ(stroke::glyph(0x2300)->strokes, stroke::glyph(0x00D8)->strokes);
    EXPECT_EQ(stroke::glyph(U' ')->width, 2.4);
    EXPECT_TRUE(stroke::glyph(U' ')->strokes.empty());
}

TEST(StrokeFontDraw, StringFormat) {
    struct Case {
        const char* strokes;
        std::vector<Polyline> want;  // at pen 10, u 2, w 1, no shear
    };
    const std::vector<Case> cases = {
        {"0c2i", {{{10, 0}, {14, 12}}}},
        {"2e", {{{14, 4}, {14.4, 4}}}},                // one point: a dash of 0.2 u
        {"  0a1l  ", {{{10, -4}, {12, 18}}}},           // empty tokens skipped
        {"0c1", {{{10, 0}, {10.4, 0}}}},                // a lone last character is skipped
        {"/c0c1A2d", {{{10, 0}, {14, 2}}}},             // pairs below "0" or "a" are skipped
        {"!A", {}},                                     // a stroke left without points draws nothing
    };
    for (const auto& c : cases) {
        std::vector<Polyline> lines;
        draw_stroke_glyph(lines, c.strokes, 10.0, 2.0, 1.0, 0.0);
        SCOPED_TRACE(c.strokes);
        expect_lines(lines, c.want);
    }
}

TEST(StrokeFontShape, LettersAtHeightSix) {
    Shaped a = shape_stroke_dir("A", bidi::LTR, 6, 1, 0);
    expect_lines(a.lines, {{{0, 0}, {2, 6}, {4, 0}}, {{1, 3}, {3, 3}}});
    EXPECT_NEAR(a.width, 4.0, EPS);
    EXPECT_TRUE(a.outlines.empty());

    Shaped i = shape_stroke_dir("i", bidi::LTR, 6, 1, 0);
    expect_lines(i.lines, {{{0, 0}, {0, 4}}, {{0, 5}, {0, 6}}});

    // The second glyph starts at the first one's advance, 5.6 grid units times w.
    Shaped ab = shape_stroke_dir("AB", bidi::LTR, 6, 2, 0);
    EXPECT_NEAR(ab.lines[2][0].x, 11.2, EPS);
    EXPECT_NEAR(ab.width, 11.2 + 8, EPS);
}

TEST(StrokeFontShape, ObliqueShearsAndIsClamped) {
    double u = 1.0;
    struct Case {
        double oblique, top_x;
    };
    const std::vector<Case> cases = {
        {std::numbers::pi / 4, 1 + 6 * u},        // "l" top (1, 6) moves right by 6 u
        {89.99 * std::numbers::pi / 180, 1 + 60 * u},  // shear 10
        {-89.99 * std::numbers::pi / 180, 1 - 60 * u},
        {std::nan(""), 1},
    };
    for (const auto& c : cases) {
        Shaped l = shape_stroke_dir("l", bidi::LTR, 6, 1, c.oblique);
        ASSERT_FALSE(l.lines.empty());
        EXPECT_NEAR(l.lines[0][0].x, c.top_x, 1e-9) << c.oblique;
        EXPECT_NEAR(l.lines[0][0].y, 6.0, EPS);
    }
}

TEST(StrokeFontShape, WhiteSpaceAndMissingCharacters) {
    // A tab has no ink and advances 2/3 h w.
    Shaped t = shape_stroke_dir("\tA", bidi::LTR, 6, 2, 0);
    ASSERT_FALSE(t.lines.empty());
    EXPECT_NEAR(t.lines[0][0].x, 8.0, EPS);
    // A trailing space ends the width before its own gap.
    EXPECT_NEAR(shape_stroke_dir("A ", bidi::LTR, 6, 1, 0).width, 8.0, EPS);
    EXPECT_NEAR(shape_stroke_dir(" ", bidi::LTR, 6, 1, 0).width, 2.4, EPS);
    EXPECT_EQ(shape_stroke_dir("", bidi::LTR, 6, 1, 0).width, 0.0);

    // A character no font has: a box 4 u w wide and h high, advancing 14/15 h w.
    Shaped m = shape_stroke_dir("\U0010FFFDA", bidi::LTR, 6, 2, 0);
    ASSERT_EQ(m.lines.size(), 3u);
    expect_lines({m.lines[0]}, {{{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0}}});
    EXPECT_NEAR(m.lines[1][0].x, 6 * 14.0 / 15.0 * 2, EPS);
}

TEST(StrokeFontShape, BadHeightAndWidthFactor) {
    for (double h : {0.0, -1.0, std::nan("")}) EXPECT_NEAR(shape_stroke_dir("A", bidi::LTR, h, 1, 0).width, 4.0 / 6, EPS);
    for (double w : {0.0, 1e-7, HUGE_VAL}) EXPECT_NEAR(shape_stroke_dir("A", bidi::LTR, 6, w, 0).width, 4.0, EPS);
    EXPECT_NEAR(shape_stroke_dir("A", bidi::LTR, 6, -1, 0).width, 0.0, EPS);  // mirrored width is negative: 0
}

TEST(StrokeFontShape, UnderlineAndOverlineRuns) {
    struct Case {
        const char* text;
        std::vector<Polyline> deco;  // at h 6, w 1
    };
    const std::vector<Case> cases = {
        // Ends at the pen after the last underlined character's gap.
        {"%%uAB%%u C", {{{0, -1.2}, {11.2, -1.2}}}},
        // Reaching the end of the text, it stops at the width.
        {"A%%uB", {{{5.6, -1.2}, {9.6, -1.2}}}},
        // Zero-width characters do not break it.
        {"%%uA\u200DB", {{{0, -1.2}, {9.6, -1.2}}}},
        // Runs are written in the order in which they end; open runs end underline first.
        {"%%oA%%uB%%oC", {{{0, 7.2}, {11.2, 7.2}}, {{5.6, -1.2}, {15.2, -1.2}}}},
    };
    for (const auto& c : cases) {
        Shaped s = shape_stroke_dir(c.text, bidi::LTR, 6, 1, 0);
        SCOPED_TRACE(c.text);
        ASSERT_GE(s.lines.size(), c.deco.size());
        std::vector<Polyline> deco;
        auto at_deco_height = [](double y) { return std::fabs(y + 1.2) < EPS || std::fabs(y - 7.2) < EPS; };
        for (const auto& line : s.lines)
            if (line.size() == 2 && line[0].y == line[1].y && at_deco_height(line[0].y)) deco.push_back(line);
        expect_lines(deco, c.deco);
    }
}

TEST(StrokeFontShape, RightToLeftRequestGoesThroughComplexShaping) {
    // In a right-to-left run the stroke font draws "(" as ")".
    Shaped rtl = shape_stroke_dir("(", bidi::RTL, 6, 1, 0);
    Shaped close = shape_stroke_dir(")", bidi::LTR, 6, 1, 0);
    expect_lines(rtl.lines, close.lines);
}

TEST(StrokeFontMetrics, AdvancesAndFallbackScale) {
    struct Case {
        char32_t c;
        double want;  // at h 6, w 2
    };
    const std::vector<Case> cases = {
        {U'A', 11.2}, {U' ', 8.0}, {U'\t', 8.0}, {0x3000, 8.0}, {0x200B, 0.0}, {0xFEFF, 0.0}, {0x10FFFD, 11.2},
    };
    for (const auto& c : cases) EXPECT_NEAR(stroke_advance(c.c, 6, 2), c.want, EPS) << static_cast<unsigned>(c.c);
    EXPECT_NEAR(stroke_fallback_metrics(0x4E2D, 700, 6), 0.006, EPS);
    EXPECT_NEAR(stroke_fallback_metrics(0x05D0, 700, 7), 0.01, EPS);
    EXPECT_TRUE(is_wide(0xAC00));
    EXPECT_FALSE(is_wide(0xD7A4));
}

TEST(StrokeFontShape, BorrowedWideGlyphIsEmScaledAndRaised) {
    char32_t han = 0x4E2D;
    auto g = ttf::fallback_glyph(han);
    if (!g || !*g) GTEST_SKIP() << "no face with a CJK ideograph installed";
    const ttf::GlyphOutline& o = **g;
    double h = 6, w = 2;
    Shaped s = shape_stroke_dir("\xE4\xB8\xAD", bidi::LTR, h, w, 0);
    ASSERT_EQ(s.outlines.size(), 1u);
    ASSERT_EQ(s.glyphs.size(), 1u);
    const TextGlyph& rec = s.glyphs[0];
    EXPECT_EQ(rec.ch, han);
    EXPECT_EQ(rec.gid, o.glyph_id);
    EXPECT_NEAR(rec.origin.y, 0.12 * h, EPS);
    EXPECT_NEAR(rec.x_axis.x, h * w, EPS);  // 1000 glyph units = the text height
    EXPECT_NEAR(rec.y_axis.y, h, EPS);
    // No gap is taken off after a borrowed glyph.
    EXPECT_NEAR(s.width, h / 1000 * o.advance * w, EPS);
    // Its points follow the record's mapping.
    Vec2 p = (*o.contours)[0][0];
    Vec2 want = rec.origin + (rec.x_axis * p.x + rec.y_axis * p.y) / 1000.0;
    EXPECT_NEAR(s.outlines[0][0][0].x, want.x, 1e-9);
    EXPECT_NEAR(s.outlines[0][0][0].y, want.y, 1e-9);
}

}  // namespace
}  // namespace quorvane::fonts
