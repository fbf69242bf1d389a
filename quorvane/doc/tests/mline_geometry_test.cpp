#include "quorvane/doc/entities/mline_geometry.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/doc/entities/mline.hpp"

namespace quorvane::doc {
namespace {

using ostrel::base::testing::expect_near;

constexpr double PI = std::numbers::pi;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double EPS = 1e-12;

MLine path(std::vector<geom::Vec2> points, bool closed = false) {
    return MLine::make(MLineStyle::default_style(), points, closed, MLineJust::Zero, 1.0);
}

MLineStyle with_offsets(const std::vector<double>& offsets) {
    MLineStyle s;
    s.elements.clear();
    for (double o : offsets) s.elements.push_back(MLineElement{o, {}, "ByLayer"});
    return s;
}

void expect_pieces(const std::vector<MLinePiece>& got, const std::vector<MLinePiece>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = what + " piece " + std::to_string(i);
        EXPECT_EQ(got[i].element, want[i].element) << at;
        expect_near(got[i].start, want[i].start, EPS, at);
        expect_near(got[i].end, want[i].end, EPS, at);
    }
}

void expect_segments(const std::vector<geom::Segment>& got, const std::vector<geom::Segment>& want,
                     const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = what + " segment " + std::to_string(i);
        if (want[i].as_line() != nullptr) {
            ASSERT_TRUE(got[i].as_line()) << at;
            expect_near(got[i].start(), want[i].start(), EPS, at);
            expect_near(got[i].end(), want[i].end(), EPS, at);
            continue;
        }
        const auto* g = got[i].as_arc();
        const auto* w = want[i].as_arc();
        ASSERT_TRUE(g) << at;
        expect_near(g->arc.center, w->arc.center, EPS, at);
        EXPECT_NEAR(g->arc.radius, w->arc.radius, EPS) << at;
        EXPECT_NEAR(g->arc.start, w->arc.start, EPS) << at;
        EXPECT_NEAR(g->arc.end, w->arc.end, EPS) << at;
        EXPECT_EQ(g->ccw, w->ccw) << at;
    }
}

void expect_rings(const std::vector<std::vector<geom::Vec2>>& got, const std::vector<std::vector<geom::Vec2>>& want,
                  const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), want[r].size()) << what << " ring " << r;
        for (std::size_t i = 0; i < got[r].size(); ++i)
            expect_near(got[r][i], want[r][i], EPS, what + " ring " + std::to_string(r) + " #" + std::to_string(i));
    }
}

geom::Segment line(geom::Vec2 a, geom::Vec2 b) { return geom::Segment::line(a, b); }
geom::Segment arc(geom::Vec2 c, double r, double start, double end, bool ccw) {
    return geom::Segment::arc(geom::Arc{c, r, start, end}, ccw);
}

const std::vector<MLinePiece> STRAIGHT{{0, {0, 0.5}, {10, 0.5}}, {1, {0, -0.5}, {10, -0.5}}};

TEST(MLineGeometryTest, Make) {
    MLineStyle s = with_offsets({1, -1});
    s.name = "Road";
    const std::vector<geom::Vec2> points{{1, 2}, {3, 4}};
    const MLine m = MLine::make(s, points, true, MLineJust::Bottom, 2.5);
    EXPECT_EQ(m.style, "Road");
    EXPECT_EQ(m.def, s);
    EXPECT_EQ(m.scale, 2.5);
    EXPECT_EQ(m.justification, MLineJust::Bottom);
    EXPECT_TRUE(m.closed);
    EXPECT_FALSE(m.no_start_caps);
    EXPECT_FALSE(m.no_end_caps);
    EXPECT_EQ(m.vertices, (std::vector<MLineVertex>{{{1, 2, 0}, {}}, {{3, 4, 0}, {}}}));
}

TEST(MLineGeometryTest, Pieces) {
    struct Case {
        std::string name;
        std::vector<MLineSpan> gaps;
        std::vector<MLineSpan> want;
    };
    const std::vector<Case> cases{
        {"no gap", {}, {{0, 10}}},
        {"one gap", {{2, 4}}, {{0, 2}, {4, 10}}},
        {"overlapping gaps merge", {{2, 5}, {1, 3}}, {{0, 1}, {5, 10}}},
        {"touching gaps merge", {{1, 3}, {3, 5}}, {{0, 1}, {5, 10}}},
        {"a gap inside another", {{1, 8}, {2, 3}}, {{0, 1}, {8, 10}}},
        {"gap at the start", {{0, 3}}, {{3, 10}}},
        {"whole length", {{0, 10}}, {}},
        {"no sliver between near gaps", {{1, 3}, {3 + 1e-13, 5}}, {{0, 1}, {5, 10}}},
        {"no sliver at the end", {{1, 10 - 1e-13}}, {{0, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.gaps, 10.0), c.want) << c.name;
}

TEST(MLineGeometryTest, ElementLinesBetweenCuts) {
    struct Case {
        std::string name;
        std::vector<MLineCut> cuts;  // on the first vertex
        std::vector<MLinePiece> want;
    };
    const std::vector<Case> cases{
        {"no cut", {}, STRAIGHT},
        {"element 0 cut from 2 to 4",
         {{0, 2, 4}},
         {{0, {0, 0.5}, {2, 0.5}}, {0, {4, 0.5}, {10, 0.5}}, {1, {0, -0.5}, {10, -0.5}}}},
        {"element 1 cut, in any order",
         {{1, 4, 2}, {1, 1, 3}},
         {{0, {0, 0.5}, {10, 0.5}}, {1, {0, -0.5}, {1, -0.5}}, {1, {4, -0.5}, {10, -0.5}}}},
        {"an element the style does not have", {{2, 2, 4}}, STRAIGHT},
    };
    for (const Case& c : cases) {
        MLine m = path({{0, 0}, {10, 0}});
        m.vertices[0].cuts = c.cuts;
        expect_pieces(m.geometry().lines, c.want, c.name);
    }
    MLine last = path({{0, 0}, {10, 0}});
    last.vertices[1].cuts = {{0, 0, 10}};
    expect_pieces(last.geometry().lines, STRAIGHT, "a cut on the last vertex of an open path");
    // The zero-length first segment gives no piece.
    expect_pieces(path({{0, 0}, {0, 0}, {10, 0}}).geometry().lines, STRAIGHT, "repeated first vertex");
}

TEST(MLineGeometryTest, Caps) {
    struct Case {
        std::string name;
        MLineCaps start;
        MLineCaps end;
        bool no_start = false;
        bool no_end = false;
        std::vector<geom::Segment> want;
    };
    const MLineCaps none{};
    const MLineCaps cap_line{true, false, false, PI / 2};
    const MLineCaps outer{false, true, false, PI / 2};
    const MLineCaps all{true, true, true, PI / 2};
    const std::vector<Case> cases{
        {"none", none, none, false, false, {}},
        {"start line", cap_line, none, false, false, {line({0, 0.5}, {0, -0.5})}},
        {"start outer arc, behind the first vertex", outer, none, false, false,
         {arc({0, 0}, 0.5, PI / 2, 3 * PI / 2, true)}},
        {"end outer arc, beyond the last vertex", none, outer, false, false,
         {arc({10, 0}, 0.5, 3 * PI / 2, PI / 2, false)}},
        {"line before arc, start before end", all, all, false, false,
         {line({0, 0.5}, {0, -0.5}), arc({0, 0}, 0.5, PI / 2, 3 * PI / 2, true), line({10, 0.5}, {10, -0.5}),
          arc({10, 0}, 0.5, 3 * PI / 2, PI / 2, false)}},
        {"no start caps", all, none, true, false, {}},
        {"no end caps", none, all, false, true, {}},
    };
    for (const Case& c : cases) {
        MLine m = path({{0, 0}, {10, 0}});
        m.def.start_caps = c.start;
        m.def.end_caps = c.end;
        m.no_start_caps = c.no_start;
        m.no_end_caps = c.no_end;
        const MLineGeometry g = m.geometry();
        expect_pieces(g.lines, STRAIGHT, c.name);
        expect_segments(g.caps_and_joints, c.want, c.name);
        EXPECT_TRUE(g.fills.empty()) << c.name;
    }
}

TEST(MLineGeometryTest, CapArcsPairElementsFromTheOutsideIn) {
    struct Case {
        std::string name;
        std::vector<double> offsets;
        MLineCaps caps;
        std::vector<geom::Segment> start;  // the start cap; the end cap is checked by count
        std::size_t total;
    };
    const MLineCaps inner{false, false, true, PI / 2};
    const MLineCaps both{true, true, true, PI / 2};
    const std::vector<Case> cases{
        {"four elements, inner arcs only", {0.5, 1.5, -1.5, -0.5}, inner, {arc({0, 0}, 0.5, PI / 2, 3 * PI / 2, true)},
         2},
        {"three elements: the middle one is never paired", {1, 0, -1}, inner, {}, 0},
        {"one element: no cap line or arc", {0.25}, both, {}, 0},
        {"four elements, everything",
         {1.5, 0.5, -0.5, -1.5},
         both,
         {line({0, 1.5}, {0, -1.5}), arc({0, 0}, 1.5, PI / 2, 3 * PI / 2, true),
          arc({0, 0}, 0.5, PI / 2, 3 * PI / 2, true)},
         6},
    };
    for (const Case& c : cases) {
        MLine m = path({{0, 0}, {10, 0}});
        m.def = with_offsets(c.offsets);
        m.def.start_caps = c.caps;
        m.def.end_caps = c.caps;
        const auto got = m.geometry().caps_and_joints;
        ASSERT_EQ(got.size(), c.total) << c.name;
        expect_segments({got.begin(), got.begin() + static_cast<std::ptrdiff_t>(c.start.size())}, c.start, c.name);
    }
}

TEST(MLineGeometryTest, JointsAndFills) {
    struct Case {
        std::string name;
        MLine m;
        std::vector<geom::Segment> caps_and_joints;
        std::vector<std::vector<geom::Vec2>> fills;
    };
    const auto styled = [](MLine m, bool joints, bool caps) {
        m.def.joints = joints;
        m.def.fill = color::Color::index(2);
        if (caps) m.def.start_caps = m.def.end_caps = MLineCaps{true, true, true, PI / 2};
        return m;
    };
    MLine single = path({{0, 0}, {10, 0}});
    single.def = with_offsets({0.25});
    single.def.joints = true;
    single.def.fill = color::Color::index(1);
    MLine reversed = styled(path({{0, 0}, {10, 0}}), false, false);
    reversed.scale = -1;  // element 1 is now the outermost on the left
    const std::vector<Case> cases{
        {"open band, one ring", styled(path({{0, 0}, {10, 0}}), false, false), {},
         {{{0, 0.5}, {10, 0.5}, {10, -0.5}, {0, -0.5}}}},
        {"closed square: joints at every vertex, no caps, two rings",
         styled(path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), true, true),
         {line({0.5, 0.5}, {-0.5, -0.5}), line({9.5, 0.5}, {10.5, -0.5}), line({9.5, 9.5}, {10.5, 10.5}),
          line({0.5, 9.5}, {-0.5, 10.5})},
         {{{0.5, 0.5}, {9.5, 0.5}, {9.5, 9.5}, {0.5, 9.5}}, {{-0.5, -0.5}, {10.5, -0.5}, {10.5, 10.5}, {-0.5, 10.5}}}},
        {"open corner: a joint at the inner vertex only",
         styled(path({{0, 0}, {10, 0}, {10, 10}}), true, false),
         {line({9.5, 0.5}, {10.5, -0.5})},
         {{{0, 0.5}, {9.5, 0.5}, {9.5, 10}, {10.5, 10}, {10.5, -0.5}, {0, -0.5}}}},
        {"one element: the ring runs along it", single, {}, {{{0, 0.25}, {10, 0.25}, {10, 0.25}, {0, 0.25}}}},
        {"a negative scale swaps the outer elements", reversed, {},
         {{{0, 0.5}, {10, 0.5}, {10, -0.5}, {0, -0.5}}}},
    };
    for (const Case& c : cases) {
        const MLineGeometry g = c.m.geometry();
        expect_segments(g.caps_and_joints, c.caps_and_joints, c.name);
        expect_rings(g.fills, c.fills, c.name);
    }
    // Order within caps_and_joints: start cap, end cap, joints.
    const auto all = styled(path({{0, 0}, {10, 0}, {10, 10}}), true, true).geometry().caps_and_joints;
    ASSERT_EQ(all.size(), 5u);
    expect_segments({all[0], all[2], all[4]},
                    {line({0, 0.5}, {0, -0.5}), line({9.5, 10}, {10.5, 10}), line({9.5, 0.5}, {10.5, -0.5})},
                    "order");
}

TEST(MLineGeometryTest, UnusablePathsGiveNothing) {
    struct Case {
        std::string name;
        MLine m;
    };
    MLine all_marks = path({{0, 0}, {INF, 0}});
    all_marks.def.joints = true;
    all_marks.def.fill = color::Color::index(1);
    all_marks.def.start_caps.line = true;
    const std::vector<Case> cases{
        {"infinite vertex", all_marks},
        {"NaN vertex", path({{0, 0}, {5, std::numeric_limits<double>::quiet_NaN()}, {10, 0}})},
        {"one vertex", path({{3, 3}})},
        {"no vertex", path({})},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.m.geometry().empty()) << c.name;
        EXPECT_TRUE(c.m.segments().empty()) << c.name;
    }
    // No elements: no lines, and nothing of caps, joints or fill either.
    MLine bare = all_marks;
    bare.vertices[1].p.x = 10;
    bare.def.elements.clear();
    EXPECT_TRUE(bare.geometry().empty());
}

TEST(MLineGeometryTest, SegmentsAreTheLinesThenCapsAndJoints) {
    MLine m = path({{0, 0}, {10, 0}});
    m.def.start_caps.line = true;
    m.def.fill = color::Color::index(1);  // not a segment
    expect_segments(m.segments(),
                    {line({0, 0.5}, {10, 0.5}), line({0, -0.5}, {10, -0.5}), line({0, 0.5}, {0, -0.5})},
                    "segments");
}

}  // namespace
}  // namespace quorvane::doc
