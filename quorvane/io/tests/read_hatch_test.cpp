#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_read/hatch.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

std::optional<doc::Hatch> hatch_of(const Pairs& pairs, hatch::HatchBudget& budget) {
    const auto r = parse(Pairs{{0, "HATCH"}} + pairs);
    return hatch::hatch(r.tags(), RecordView(r.tags()), budget);
}
std::optional<doc::Hatch> hatch_of(const Pairs& pairs) {
    hatch::HatchBudget b;
    return hatch_of(pairs, b);
}

Pairs edges(int n) { return {{91, "1"}, {92, "1"}, {93, std::to_string(n)}}; }
Pairs arc(double cx, double cy, double r, double a0, double a1, std::optional<int> ccw) {
    Pairs p{{72, "2"}, {10, std::to_string(cx)}, {20, std::to_string(cy)}, {40, std::to_string(r)},
            {50, std::to_string(a0)}, {51, std::to_string(a1)}};
    if (ccw) p.emplace_back(73, std::to_string(*ccw));
    return p;
}
Pairs ellipse(double a0, double a1) {
    return {{72, "3"}, {10, "0"}, {20, "0"}, {11, "4"}, {21, "0"}, {40, "0.5"},
            {50, std::to_string(a0)}, {51, std::to_string(a1)}, {73, "1"}};
}

TEST(ReadHatch, CircularArcEdgesBothWays) {
    struct Case {
        const char* what;
        double a0, a1;
        std::optional<int> ccw;
        std::vector<geom::PolyVertex> want;
    };
    const double q = std::tan(PI / 8);
    const std::vector<Case> cases{
        {"counter-clockwise quarter", 0, 90, 1, {{{1, 0}, q, 0, 0}, {{0, 1}, 0, 0, 0}}},
        {"no flag is counter-clockwise", 0, 90, std::nullopt, {{{1, 0}, q, 0, 0}, {{0, 1}, 0, 0, 0}}},
        {"clockwise quarter", 0, 90, 0, {{{1, 0}, -q, 0, 0}, {{0, -1}, 0, 0, 0}}},
        {"clockwise three quarters", 90, 0, 0, {{{0, -1}, std::tan(-3 * PI / 8), 0, 0}, {{1, 0}, 0, 0, 0}}},
        {"full circle", 30, 30, 1, {{{std::cos(PI / 6), 0.5}, 1, 0, 0}, {{-std::cos(PI / 6), -0.5}, 1, 0, 0}}},
        {"clockwise full circle", 30, 30, 0, {{{std::cos(PI / 6), -0.5}, -1, 0, 0}, {{-std::cos(PI / 6), 0.5}, -1, 0, 0}}},
    };
    for (const Case& c : cases) {
        // Without a flag the arc must end the record: the flag is read by position.
        const auto h = hatch_of(edges(1) + arc(0, 0, 1, c.a0, c.a1, c.ccw) + (c.ccw ? Pairs{{97, "0"}} : Pairs{}));
        ASSERT_TRUE(h) << c.what;
        const auto& vs = h->loops.at(0).vertices;
        ASSERT_EQ(vs.size(), c.want.size()) << c.what;
        for (std::size_t k = 0; k < vs.size(); ++k) {
            EXPECT_NEAR(vs[k].p.x, c.want[k].p.x, 1e-9) << c.what << " " << k;
            EXPECT_NEAR(vs[k].p.y, c.want[k].p.y, 1e-9) << c.what << " " << k;
            EXPECT_NEAR(vs[k].bulge, c.want[k].bulge, 1e-9) << c.what << " " << k;
        }
    }
}

TEST(ReadHatch, LineEdgesShareTheirEnds) {
    const Pairs line1{{72, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
    const Pairs line2{{72, "1"}, {10, "1"}, {20, "0"}, {11, "1"}, {21, "1"}};
    const Pairs line3{{72, "1"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "0"}};
    const auto h = hatch_of(edges(3) + line1 + line2 + line3);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->loops[0].vertices.size(), 3u);
}

TEST(ReadHatch, StructureThatCannotBeFollowedDropsTheRecord) {
    EXPECT_FALSE(hatch_of({{2, "SOLID"}}));
    const auto empty = hatch_of({{91, "0"}});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->loops.empty());
    EXPECT_FALSE(hatch_of({{91, "2"}, {92, "2"}, {93, "0"}}));
    EXPECT_FALSE(hatch_of({{91, "1"}, {92, "2"}, {93, "2"}, {10, "0"}, {20, "0"}, {10, "1"}}));
    EXPECT_FALSE(hatch_of(edges(2) + arc(0, 0, 1, 0, 90, 1)));
}

TEST(ReadHatch, PolylinePathsAndSources) {
    const auto h = hatch_of({{91, "2"}, {92, "3"}, {72, "1"}, {73, "1"}, {93, "2"}, {10, "0"}, {20, "0"}, {42, "1"},
                             {10, "2"}, {20, "0"}, {97, "2"}, {330, "1A"}, {330, "zz"}, {92, "2"}, {93, "2"}, {10, "0"},
                             {20, "0"}, {10, "3"}, {20, "0"}, {97, "1"}, {330, "2B"}});
    ASSERT_TRUE(h);
    ASSERT_EQ(h->loops.size(), 2u);
    EXPECT_TRUE(h->loops[0].outer);
    EXPECT_FALSE(h->loops[1].outer);
    EXPECT_EQ(h->loops[0].vertices[0].bulge, 1.0);
    EXPECT_EQ(h->loops[0].sources, (std::vector<doc::Handle>{doc::Handle{0x1A}}));
    EXPECT_EQ(h->loops[1].sources, (std::vector<doc::Handle>{doc::Handle{0x2B}}));
}

TEST(ReadHatch, SplineEdgesKeepTheSourcesThatFollowThem) {
    const Pairs spline{{72, "4"}, {94, "1"}, {73, "0"}, {74, "0"}, {95, "4"}, {96, "2"}, {40, "0"}, {40, "0"},
                       {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}};
    const Pairs fit{{97, "2"}, {11, "0"}, {21, "0"}, {11, "5"}, {21, "5"}, {12, "1"}, {22, "1"}, {13, "1"}, {23, "1"}};
    const Pairs sources{{97, "1"}, {330, "1A"}};
    struct Case {
        const char* what;
        Pairs body;
    };
    const std::vector<Case> cases{
        {"before 2010: the count after the control points is the source count", spline + sources},
        {"from 2010: fit points and tangents, then the sources", spline + fit + sources},
        {"from 2010: no fit points, then the sources", spline + Pairs{{97, "0"}} + sources},
    };
    for (const Case& c : cases) {
        const auto h = hatch_of(edges(1) + c.body);
        ASSERT_TRUE(h) << c.what;
        EXPECT_EQ(h->loops[0].sources, (std::vector<doc::Handle>{doc::Handle{0x1A}})) << c.what;
        EXPECT_GE(h->loops[0].vertices.size(), 2u) << c.what;
    }
}

TEST(ReadHatch, PointBudget) {
    struct Case {
        const char* what;
        std::uint64_t points;
        Pairs body;
        std::size_t vertices;  // 0: at least 9
        std::uint64_t coarse;
    };
    const Pairs two = edges(2) + ellipse(0, 90) + ellipse(90, 180);
    const std::vector<Case> cases{
        {"spent budget: nine points an edge", 0, edges(1) + ellipse(0, 90), 9, 1},
        {"two coarse edges count the hatch once", 0, two, 18, 1},
        {"budget left: tessellated", 16'000'000, edges(1) + ellipse(0, 90), 0, 0},
        {"lines cost nothing", 0, edges(1) + Pairs{{72, "1"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}}, 2, 0},
    };
    for (const Case& c : cases) {
        hatch::HatchBudget b{c.points, 0};
        const auto h = hatch_of(c.body, b);
        ASSERT_TRUE(h) << c.what;
        const std::size_t n = h->loops[0].vertices.size();
        if (c.vertices != 0) EXPECT_EQ(n, c.vertices) << c.what;
        else EXPECT_GE(n, 9u) << c.what;
        EXPECT_EQ(b.coarse, c.coarse) << c.what;
        if (c.points > 0) EXPECT_EQ(b.points, c.points - n) << c.what;
    }
}

TEST(ReadHatch, BudgetIsSharedAndOnlyShrinks) {
    hatch::HatchBudget b{30, 0};
    const Pairs one = edges(1) + ellipse(0, 350);
    ASSERT_TRUE(hatch_of(one, b));
    const std::uint64_t after_first = b.points;
    EXPECT_LT(after_first, 30u);
    while (b.points > 0) ASSERT_TRUE(hatch_of(one, b));
    EXPECT_EQ(b.coarse, 0u);
    ASSERT_TRUE(hatch_of(one, b));
    EXPECT_EQ(b.coarse, 1u);
    // A rejected record leaves the budget as it was.
    hatch::HatchBudget fresh{1000, 0};
    EXPECT_FALSE(hatch_of({{91, "2"}, {92, "1"}, {93, "1"}, {72, "3"}, {11, "1"}}, fresh));
    EXPECT_EQ(fresh.points, 1000u);
}

TEST(ReadHatch, ClockwiseEllipticEdgeRunsBackwards) {
    Pairs cw = ellipse(0, 90);
    cw.back().second = "0";
    hatch::HatchBudget b{0, 0};
    const auto h = hatch_of(edges(1) + cw, b);
    const auto& vs = h->loops[0].vertices;
    EXPECT_NEAR(vs.front().p.x, 4, 1e-9);
    EXPECT_NEAR(vs.back().p.x, 0, 1e-9);
    EXPECT_NEAR(vs.back().p.y, -2, 1e-9);
}

TEST(ReadHatch, PatternNameSolidAndScale) {
    const auto lower = hatch_of({{2, "solid"}, {70, "0"}, {91, "0"}});
    EXPECT_TRUE(lower->solid);
    EXPECT_EQ(lower->pattern, "SOLID");
    const auto lines = hatch_of({{2, "ANSI31"}, {70, "0"}, {91, "0"}, {41, "0"}, {52, "0"}, {78, "1"}, {53, "45"},
                                 {43, "1"}, {44, "0"}, {45, "0"}, {46, "2"}, {79, "2"}, {49, "4"}, {49, "-2"}});
    EXPECT_EQ(lines->scale, 0.0);
    ASSERT_EQ(lines->pattern_lines.size(), 1u);
    const auto& l = lines->pattern_lines[0];
    EXPECT_EQ(l.angle, 45.0);
    EXPECT_EQ(l.dashes, (std::vector<double>{4, -2}));
    EXPECT_NEAR(l.delta[0], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(l.delta[1], std::sqrt(2.0), 1e-12);
    EXPECT_EQ(l.origin[0], 1.0);
}

TEST(ReadHatch, GradientsAndOwnData) {
    const auto none = hatch_of({{91, "0"}, {450, "0"}, {1001, "QUORVANE"}, {1000, "GRADIENT"}});
    EXPECT_FALSE(none->gradient);
    const auto plain = hatch_of({{91, "0"}, {450, "1"}});
    ASSERT_TRUE(plain->gradient);
    EXPECT_EQ(plain->gradient->color1, color::Color::index(5));
    EXPECT_EQ(plain->gradient->color2, color::Color::index(7));
    EXPECT_EQ(plain->gradient->name, "LINEAR");
    const auto slots = hatch_of({{91, "0"}, {450, "1"}, {461, "0.5"}, {463, "0"}, {63, "256"}, {463, "1"}, {63, "3"},
                                 {421, "65280"}, {470, "CYLINDER"}});
    EXPECT_EQ(slots->gradient->color1, color::Color::by_layer());
    EXPECT_EQ(slots->gradient->color2, color::Color::true_color(0, 255, 0));
    EXPECT_FALSE(slots->gradient->centered);
    EXPECT_EQ(slots->gradient->name, "CYLINDER");
    const auto own = hatch_of({{91, "0"}, {1001, "QUORVANE"}, {1000, "HATCH"}, {1011, "3"}, {1021, "4"}, {1031, "0"},
                               {1000, "red"}, {1000, "GRADIENT"}, {1000, "SPHERE"}, {1000, "blue"}});
    EXPECT_EQ(own->origin, (geom::Vec2{3, 4}));
    EXPECT_EQ(own->background, color::Color::index(1));
    ASSERT_TRUE(own->gradient);
    EXPECT_EQ(own->gradient->name, "SPHERE");
    EXPECT_EQ(own->gradient->color1, color::Color::index(5));
    EXPECT_TRUE(own->gradient->centered);
}

}  // namespace
