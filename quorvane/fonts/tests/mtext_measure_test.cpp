// Measuring and drawing MText segments: text runs, the three stack kinds, decorations
// and the stroke-font stand-in for a face that cannot shape.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/mtext_measure.hpp"
#include "quorvane/fonts/stroke_font.hpp"

namespace quorvane::fonts::mtext {
namespace {

using ostrel::base::testing::expect_near;

constexpr double H = 6.0;
constexpr double S = 0.7 * H;  // stack height

Fmt stroke_fmt(std::uint8_t alignment = 1) {
    Fmt f;
    f.height = H;
    f.alignment = alignment;
    return f;
}

Shaped stroke(std::string_view text, double h) { return shape_stroke_dir(text, bidi::AUTO, h, 1.0, 0.0); }

// `part` must appear in `whole` from line `first` on, moved by `at`.
void expect_moved(const Shaped& whole, std::size_t first, const Shaped& part, Vec2 at, const std::string& what) {
    ASSERT_GE(whole.lines.size(), first + part.lines.size()) << what;
    for (std::size_t i = 0; i < part.lines.size(); ++i) {
        ASSERT_EQ(whole.lines[first + i].size(), part.lines[i].size()) << what;
        for (std::size_t k = 0; k < part.lines[i].size(); ++k) {
            expect_near(whole.lines[first + i][k], part.lines[i][k] + at, 1e-9, what);
        }
    }
}

TEST(MTextMeasure, TextRunIsTheFontsLayoutAtThePen) {
    const Fmt f = stroke_fmt();
    const Seg seg = TextRun{"AB 1"};
    EXPECT_DOUBLE_EQ(seg_width(seg, f), line_width("AB 1", H, 1.0));
    const Shaped s = seg_shape(7.5, seg, f);
    expect_moved(s, 0, stroke("AB 1", H), {7.5, 0.0}, "run");
    EXPECT_EQ(s.lines.size(), stroke("AB 1", H).lines.size());
    EXPECT_TRUE(seg_shape(0, TextRun{""}, f).lines.empty());
}

TEST(MTextMeasure, StackWidthsAndPlacement) {
    const double x = 10.0;
    struct Case {
        char kind;
        std::uint8_t alignment;
        std::string upper, lower;
        // Offsets of the halves as functions of a, b and W.
        double width_extra;  // W = extra * H + combine(a, b)
        bool sum;            // combine: a + b, else max
        double up_y, low_y;
        bool centred;        // halves centred in W ("/")
        bool low_after_upper;  // lower starts after the upper text and half a height ("#")
        std::optional<std::pair<Vec2, Vec2>> stroke;  // relative to (x + a, 0) for "#", (x, 0) for "/"
    };
    const std::vector<Case> cases = {
        {'/', 1, "1", "16", 0.2, false, 0.57, -0.37, true, false, std::pair{Vec2{0, 0.45 * H}, Vec2{0, 0.45 * H}}},
        {'#', 1, "1", "4", 0.5, true, 0.4, -0.05, false, true, std::pair{Vec2{0.1 * H, -0.1 * H}, Vec2{0.4 * H, 1.1 * H}}},
        {'^', 0, "+0.1", "-0.25", 0.0, false, 0.8, 0.0, false, false, std::nullopt},
        {'^', 1, "+0.1", "-0.25", 0.0, false, 0.55, -0.25, false, false, std::nullopt},
        {'^', 2, "+0.1", "-0.25", 0.0, false, 0.0, -0.8, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(1, c.kind) + std::to_string(c.alignment);
        const Fmt f = stroke_fmt(c.alignment);
        const Seg seg = StackSeg{c.upper, c.lower, c.kind};
        const double a = line_width(c.upper, S, 1.0);
        const double b = line_width(c.lower, S, 1.0);
        const double w = c.width_extra * H + (c.sum ? a + b : std::max(a, b));
        EXPECT_NEAR(seg_width(seg, f), w, 1e-12) << what;

        const Shaped s = seg_shape(x, seg, f);
        const Shaped up = stroke(c.upper, S);
        const Shaped low = stroke(c.lower, S);
        const double up_x = c.centred ? x + (w - a) / 2 : x;
        const double low_x = c.centred ? x + (w - b) / 2 : c.low_after_upper ? x + a + 0.5 * H : x;
        expect_moved(s, 0, up, {up_x, c.up_y * H}, what + " upper");
        expect_moved(s, up.lines.size(), low, {low_x, c.low_y * H}, what + " lower");
        const std::size_t strokes = c.stroke ? 1 : 0;
        ASSERT_EQ(s.lines.size(), up.lines.size() + low.lines.size() + strokes) << what;
        if (!c.stroke) continue;
        const auto& line = s.lines.back();
        ASSERT_EQ(line.size(), 2u) << what;
        if (c.kind == '/') {
            expect_near(line[0], {x, 0.45 * H}, 1e-9, what + " bar");
            expect_near(line[1], {x + w, 0.45 * H}, 1e-9, what + " bar");
        } else {
            expect_near(line[0], Vec2{x + a, 0} + c.stroke->first, 1e-9, what + " slash");
            expect_near(line[1], Vec2{x + a, 0} + c.stroke->second, 1e-9, what + " slash");
        }
    }
}

TEST(MTextMeasure, DecorationsSpanTheWholeSegment) {
    Fmt f = stroke_fmt();
    f.underline = true;
    f.overline = true;
    const Seg stack = StackSeg{"1", "16", '/'};
    const double w = seg_width(stack, f);
    const Shaped s = seg_shape(2.0, stack, f);
    ASSERT_GE(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[s.lines.size() - 2], (Polyline{{2.0, -0.2 * H}, {2.0 + w, -0.2 * H}}));
    EXPECT_EQ(s.lines.back(), (Polyline{{2.0, 1.2 * H}, {2.0 + w, 1.2 * H}}));

    const Seg run = TextRun{"AB"};
    const Shaped r = seg_shape(1.0, run, f);
    EXPECT_EQ(r.lines[r.lines.size() - 2], (Polyline{{1.0, -0.2 * H}, {1.0 + seg_width(run, f), -0.2 * H}}));
}

TEST(MTextMeasure, EmptyLowerTextGivesUpperAndStroke) {
    const Fmt f = stroke_fmt();
    const Shaped s = seg_shape(0.0, StackSeg{"12", "", '/'}, f);
    EXPECT_EQ(s.lines.size(), stroke("12", S).lines.size() + 1);
}

TEST(MTextMeasure, FaceThatCannotShapeFallsBackToTheStrokeFont) {
    Fmt f = stroke_fmt();
    auto junk = std::make_shared<ttf::Bytes>(64, std::byte{0x5A});
    f.font = TextFont{TextFont::Ttf{ttf::Face{junk, 0}}};
    const Seg seg = TextRun{"Hi"};
    EXPECT_DOUBLE_EQ(seg_width(seg, f), line_width("Hi", H, 1.0));
    const Shaped s = seg_shape(3.0, seg, f);
    const Shaped expected = stroke("Hi", H);
    EXPECT_EQ(s.lines.size(), expected.lines.size());
    expect_moved(s, 0, expected, {3.0, 0.0}, "fallback");
    EXPECT_TRUE(s.outlines.empty());
}

TEST(MTextMeasure, SpaceAdvanceIncludesTheGap) {
    Fmt f = stroke_fmt();
    f.width_factor = 0.5;
    EXPECT_NEAR(space_width(f), H * 0.5 * 14.0 / 15.0, 1e-12);
}

}  // namespace
}  // namespace quorvane::fonts::mtext
