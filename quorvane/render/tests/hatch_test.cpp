#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/render/hatch.hpp"
#include "quorvane/render/tests/build_fixture.hpp"

namespace quorvane::render::hatch {
namespace {

using geom::Vec2;

doc::HatchLoop square(double x0, double y0, double x1, double y1, bool clockwise = false) {
    doc::HatchLoop l;
    std::vector<Vec2> pts{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise) std::reverse(pts.begin(), pts.end());
    for (const Vec2 p : pts) l.vertices.push_back(geom::PolyVertex{p});
    return l;
}

doc::PatternLine family(double angle, Vec2 delta, std::vector<double> dashes = {}) {
    doc::PatternLine l;
    l.angle = angle;
    l.delta = {delta.x, delta.y};
    l.dashes = std::move(dashes);
    return l;
}

struct Fixture : testing::BuildFixture {
    doc::Entity entity;

    const DisplayList& draw(const doc::Hatch& h) {
        hatch::draw(b, ctx, entity, h, ink, 0.0f, 0.01);
        return b.list;
    }
};

bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const double d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// The colour of the last fill that covers the point, as the rasteriser would show it.
std::optional<color::Rgb> colour_at(const DisplayList& list, Vec2 p) {
    std::optional<color::Rgb> out;
    for (const DPrim& d : list.prims) {
        if (d.kind != PrimKind::Fill) continue;
        for (std::uint32_t i = d.start; i + 2 < d.start + d.count; i += 3)
            if (in_triangle(p, list.tri_points[i], list.tri_points[i + 1], list.tri_points[i + 2]))
                out = color::Rgb{d.rgb[0], d.rgb[1], d.rgb[2]};
    }
    return out;
}

std::size_t count(const DisplayList& list, PrimKind kind) {
    return static_cast<std::size_t>(
        std::count_if(list.prims.begin(), list.prims.end(), [kind](const DPrim& d) { return d.kind == kind; }));
}

TEST(HatchLoops, TheSameLoopEitherWayRoundOrFromAnotherVertexCountsOnce) {
    doc::Hatch h;
    h.loops = {square(0, 0, 4, 4), square(0, 0, 4, 4, true)};
    doc::HatchLoop rotated = square(0, 0, 4, 4);
    std::rotate(rotated.vertices.begin(), rotated.vertices.begin() + 2, rotated.vertices.end());
    h.loops.push_back(rotated);
    EXPECT_EQ(canonical_key(h.loops[0]), canonical_key(h.loops[1]));
    EXPECT_EQ(canonical_key(h.loops[0]), canonical_key(h.loops[2]));
    EXPECT_EQ(fill_loops(h, 0.01).size(), 1u);

    doc::HatchLoop arc = square(0, 0, 4, 4);
    arc.vertices[0].bulge = 0.5;
    EXPECT_NE(canonical_key(arc), canonical_key(h.loops[0]));
    doc::HatchLoop arc_back = arc;
    // Reversed, the bulge travels to the other end of its segment and changes sign.
    std::reverse(arc_back.vertices.begin(), arc_back.vertices.end());
    for (auto& v : arc_back.vertices) v.bulge = 0.0;
    arc_back.vertices[2].bulge = -0.5;  // the segment from (4, 0) back to (0, 0)
    EXPECT_EQ(canonical_key(arc), canonical_key(arc_back));
}

TEST(HatchDraw, IslandStylesDecideWhichNestedSquaresFill) {
    struct Case {
        std::uint8_t style;
        std::size_t polygons;
        bool ring, middle, centre;  // filled between outer and middle, middle and inner, inside inner
    };
    for (const Case c : {Case{0, 3, true, false, true}, Case{1, 2, true, false, false}, Case{2, 1, true, true, true}}) {
        doc::Hatch h;
        h.solid = true;
        h.style = c.style;
        h.loops = {square(0, 0, 30, 30), square(10, 10, 20, 20), square(13, 13, 17, 17)};
        Fixture f;
        EXPECT_EQ(fill_loops(h, 0.01).size(), c.polygons) << int(c.style);
        const DisplayList& list = f.draw(h);
        EXPECT_EQ(colour_at(list, {5, 5}).has_value(), c.ring) << int(c.style);
        EXPECT_EQ(colour_at(list, {11, 15}).has_value(), c.middle) << int(c.style);
        EXPECT_EQ(colour_at(list, {15, 15}).has_value(), c.centre) << int(c.style);
    }
}

TEST(HatchDraw, SolidNamesAndDensePatternsFillWhileSparseOnesHatch) {
    struct Case {
        const char* pattern;
        double pixel_size;
        bool filled;
    };
    // ANSI31 lines lie 0.125 apart (inches) across 45 degrees: 0.0884 along y.
    const Case cases[] = {{"solid", 0.0, true}, {"ANSI31", 0.0, false}, {"ANSI31", 1.0, true},
                          {"ANSI31", 0.01, false}, {"NO-SUCH-PATTERN", 0.01, false}};
    for (const Case& c : cases) {
        Fixture f;
        f.options.pixel_size = c.pixel_size;
        doc::Hatch h;
        h.pattern = c.pattern;
        h.loops = {square(0, 0, 2, 2)};
        const DisplayList& list = f.draw(h);
        EXPECT_EQ(count(list, PrimKind::Fill), c.filled ? 1u : 0u) << c.pattern << " at " << c.pixel_size;
        EXPECT_EQ(count(list, PrimKind::Stroke) > 0, !c.filled) << c.pattern << " at " << c.pixel_size;
    }
    // An unknown name draws what ANSI31 draws.
    doc::Hatch unknown, ansi;
    unknown.pattern = "NO-SUCH-PATTERN";
    ansi.pattern = "ANSI31";
    unknown.loops = ansi.loops = {square(0, 0, 2, 2)};
    const auto polys = fill_loops(ansi, 0.01);
    const doc::Drawing d = doc::Drawing::bare();
    EXPECT_EQ(pattern_lines_within(d, unknown, polys, {}), pattern_lines_within(d, ansi, polys, {}));
}

TEST(HatchDraw, GradientBandsFollowTheirKind) {
    struct Case {
        const char* name;
        bool centered;
        double x;
        color::Rgb want;
    };
    const color::Rgb red{255, 0, 0}, blue{0, 0, 255};
    const Case cases[] = {
        {"CYLINDER", true, 50, blue},    {"CYLINDER", true, 0.5, red},    {"CYLINDER", true, 99.5, red},
        {"INVCYLINDER", true, 50, red},  {"INVCYLINDER", true, 0.5, blue}, {"LINEAR", false, 0.5, red},
        {"linear", false, 99.5, blue},
    };
    for (const Case& c : cases) {
        doc::Hatch h;
        h.pattern = "SOLID";
        h.solid = true;
        h.loops = {square(0, 0, 100, 10)};
        h.gradient = doc::Gradient{c.name, color::Color::index(1), color::Color::index(5), 0.0, c.centered};
        Fixture f;
        const DisplayList& list = f.draw(h);
        EXPECT_GT(count(list, PrimKind::Fill), 2u) << c.name;
        const auto got = colour_at(list, {c.x, 5});
        ASSERT_TRUE(got) << c.name;
        EXPECT_NEAR(got->r, c.want.r, 6) << c.name << " at " << c.x;
        EXPECT_NEAR(got->b, c.want.b, 6) << c.name << " at " << c.x;
    }
    // Not centered, a linear gradient reaches its middle band at 30 % of its extent.
    doc::Hatch h;
    h.solid = true;
    h.loops = {square(0, 0, 100, 10)};
    h.gradient = doc::Gradient{"LINEAR", color::Color::index(1), color::Color::index(5), 0.0, false};
    Fixture f;
    const auto mid = colour_at(f.draw(h), {30, 5});
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->r, 128, 8);
}

TEST(HatchPattern, FamiliesTooManyLinesApartAreSkippedAlone) {
    struct Case {
        double top;
        bool drawn;
    };
    for (const Case c : {Case{19999.5, true}, Case{20000.5, false}}) {
        doc::Hatch h;
        h.pattern_lines = {family(0, {0, 1}), family(90, {0, 1000})};
        h.loops = {square(0, 0.5, 1000, c.top)};
        const doc::Drawing d = doc::Drawing::bare();
        std::size_t horizontal = 0, vertical = 0;
        for (const auto& p : pattern_lines_within(d, h, fill_loops(h, 0.01), {}))
            (std::fabs(p[0].x - p[1].x) > 1e-9 ? horizontal : vertical)++;
        EXPECT_EQ(horizontal, c.drawn ? 19999u : 0u) << c.top;
        EXPECT_GT(vertical, 0u) << "the other family still draws";
    }
}

TEST(HatchPattern, DotsBecomePointsAndDashPhasesFollowTheDelta) {
    doc::Hatch dotted;
    dotted.pattern_lines = {family(0, {0, 1}, {0.0, -1.0})};
    dotted.loops = {square(0.5, 0.5, 10.5, 3.5)};
    Fixture f;
    const DisplayList& list = f.draw(dotted);
    EXPECT_EQ(count(list, PrimKind::Dot), 30u);
    EXPECT_EQ(count(list, PrimKind::Stroke), 0u);

    struct Case {
        double delta_y, line_y, bottom, top;
    };
    for (const Case c : {Case{1, 1, -0.5, 1.5}, Case{-1, -1, -1.5, 0.5}}) {
        doc::Hatch h;
        h.pattern_lines = {family(0, {0.5, c.delta_y}, {1.0, -1.0})};
        h.loops = {square(0, c.bottom, 10, c.top)};
        const doc::Drawing d = doc::Drawing::bare();
        const Pieces pieces = pattern_lines_within(d, h, fill_loops(h, 0.01), {});
        std::optional<double> base_start, shifted_start;
        for (const auto& p : pieces) {
            if (std::fabs(p[0].y) < 1e-9 && !base_start) base_start = p[0].x;
            if (std::fabs(p[0].y - c.line_y) < 1e-9 && !shifted_start) shifted_start = p[0].x;
        }
        ASSERT_TRUE(base_start && shifted_start) << c.delta_y;
        EXPECT_NEAR(*base_start, 0.0, 1e-9) << c.delta_y;
        EXPECT_NEAR(*shifted_start, 0.5, 1e-9) << c.delta_y;
    }
}

TEST(HatchPattern, SwatchesShowAboutSixPeriods) {
    const std::vector<doc::PatternLine> lines{family(0, {0, 1})};
    EXPECT_TRUE(pattern_swatch(lines, 0.0).empty());
    EXPECT_TRUE(pattern_swatch({}, 10.0).empty());
    const Pieces pieces = pattern_swatch(lines, 12.0);
    EXPECT_EQ(pieces.size(), 6u);
    for (const auto& p : pieces) EXPECT_NEAR(p[1].x - p[0].x, 12.0, 1e-9);
}

TEST(HatchDraw, PatternLinesOutsideTheWindowAreNotSwept) {
    Fixture f;
    f.options.window = geom::Bounds2{{0, 0}, {1, 1}};
    doc::Hatch h;
    h.pattern_lines = {family(0, {0, 0.1})};
    h.loops = {square(0, 0, 100, 100)};
    const DisplayList& list = f.draw(h);
    EXPECT_EQ(count(list, PrimKind::Stroke), 11u);
    EXPECT_LE(list.bounds.max.x, 1.0 + 1e-9);
}

}  // namespace
}  // namespace quorvane::render::hatch
