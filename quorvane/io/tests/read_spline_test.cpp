#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_read/spline.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

Pairs control4() {
    return {{10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "0"}, {10, "3"}, {20, "1"}};
}
Pairs knots(std::initializer_list<const char*> ks) {
    Pairs p;
    for (const char* k : ks) p.emplace_back(40, k);
    return p;
}
Pairs fit5() {
    Pairs p;
    for (int k = 0; k < 5; ++k) p = p + Pairs{{11, std::to_string(k)}, {21, std::to_string(k % 2)}};
    return p;
}

geom::Spline spline_of(const Pairs& pairs) {
    const auto r = parse(Pairs{{0, "SPLINE"}} + pairs);
    return entities::spline(RecordView(r.tags()));
}

TEST(ReadSpline, ConsistentDataIsKeptElseRepaired) {
    const auto kept = spline_of(Pairs{{71, "3"}} + knots({"0", "0", "0", "0", "1", "1", "1", "1"}) + control4());
    EXPECT_EQ(kept.knots.size(), 8u);
    EXPECT_EQ(kept.control.size(), 4u);

    const auto short_knots = spline_of(Pairs{{71, "3"}} + knots({"0", "0", "0", "1", "1", "1", "1"}) + control4());
    EXPECT_TRUE(short_knots.is_valid());
    EXPECT_EQ(short_knots, geom::Spline::from_control(kept.control, 3));

    const auto decreasing =
        spline_of(Pairs{{71, "3"}} + knots({"0", "0", "0", "0", "1", "0.5", "1", "1"}) + control4() + fit5());
    EXPECT_TRUE(decreasing.is_valid());
    EXPECT_EQ(decreasing.fit.size(), 5u);
}

TEST(ReadSpline, WeightsAreKeptOnlyOnePerControlPoint) {
    const Pairs base = Pairs{{71, "3"}} + knots({"0", "0", "0", "0", "1", "1", "1", "1"}) + control4();
    struct Case {
        Pairs weights;
        std::size_t kept;
    };
    const std::vector<Case> cases{{{{41, "1"}, {41, "2"}, {41, "2"}, {41, "1"}}, 4},
                                  {{{41, "1"}, {41, "2"}}, 0},
                                  {{{41, "1"}, {41, "1"}, {41, "1"}, {41, "1"}, {41, "1"}, {41, "1"}}, 0}};
    for (const Case& c : cases) {
        const auto s = spline_of(base + c.weights);
        EXPECT_EQ(s.weights.size(), c.kept);
        // Evaluating along the curve never reads a weight that is not there.
        EXPECT_FALSE(s.tessellate(0.01).empty());
    }
}

TEST(ReadSpline, DegreeTangentsAndTolerance) {
    EXPECT_EQ(spline_of({{71, "0"}}).degree, 1u);
    EXPECT_EQ(spline_of({{71, "25"}}).degree, 10u);
    EXPECT_EQ(spline_of({}).degree, 3u);
    const auto t = spline_of({{12, "3"}, {22, "4"}, {13, "0"}, {23, "0"}, {44, "-1"}});
    EXPECT_EQ(t.fit_opts.start_tangent, (geom::Vec2{0.6, 0.8}));
    EXPECT_FALSE(t.fit_opts.end_tangent);
    EXPECT_EQ(t.fit_opts.tolerance, 0.0);
}

doc::Helix helix_of(const Pairs& pairs) {
    const auto r = parse(Pairs{{0, "HELIX"}} + pairs);
    return entities::helix(r.tags());
}

TEST(ReadHelix, DefaultsAndDerivedValues) {
    const auto bare = helix_of({{10, "7"}, {40, "3"}});
    EXPECT_EQ(bare.center, (geom::Vec3{0, 0, 0}));
    EXPECT_EQ(bare.turns, 1.0);
    EXPECT_TRUE(bare.ccw);
    EXPECT_EQ(bare.constrain, doc::HelixConstrain::Height);

    const Pairs head{{100, "AcDbSpline"}, {10, "5"}, {20, "0"}, {30, "0"}, {10, "2"}, {20, "0"}, {30, "4"}, {100, "AcDbHelix"}};
    const auto h = helix_of(head + Pairs{{10, "0"}, {11, "5"}, {21, "0"}, {40, "-2"}, {41, "1000"}});
    EXPECT_EQ(h.base_radius, 5.0);
    EXPECT_EQ(h.turns, 500.0);
    EXPECT_EQ(h.height, 4.0);
    EXPECT_EQ(h.top_radius, 2.0);

    const auto pitch = helix_of(head + Pairs{{42, "2"}, {41, "3"}, {11, "0"}, {21, "1"}, {280, "1"}, {290, "0"}});
    EXPECT_EQ(pitch.height, 6.0);
    EXPECT_NEAR(pitch.start_angle, PI / 2, 1e-12);
    EXPECT_EQ(pitch.constrain, doc::HelixConstrain::Turns);
    EXPECT_FALSE(pitch.ccw);
    EXPECT_EQ(helix_of({{100, "AcDbHelix"}, {41, "0"}}).turns, 0.001);
}

}  // namespace
