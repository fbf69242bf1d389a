#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {
namespace {

using ostrel::base::testing::expect_near;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double DMAX = std::numeric_limits<double>::max();

TEST(Vec, EqualityIsExactAndNaNNeverEqual) {
    EXPECT_EQ((Vec2{0.0, 1.0}), (Vec2{-0.0, 1.0}));
    EXPECT_NE((Vec2{NaN, 1.0}), (Vec2{NaN, 1.0}));
    EXPECT_NE((Vec3{1.0, 2.0, 3.0}), (Vec3{1.0, 2.0, 3.0000000000000004}));
}

TEST(Vec, MidNeverOverflows) {
    Vec2 big{1.7e308, 1.7e308};
    EXPECT_EQ(Vec2::mid(big, big), big);
    EXPECT_EQ(Vec2::mid(Vec2{-DMAX, DMAX}, Vec2{DMAX, DMAX}), (Vec2{0.0, DMAX}));
    EXPECT_EQ(Vec2::mid(Vec2{1.0, 2.0}, Vec2{3.0, 6.0}), (Vec2{2.0, 4.0}));
}

TEST(Vec, MirrorInLine) {
    expect_near(Vec2::mirror({1.0, 0.0}, {0.0, 0.0}, {1.0, 1.0}), {0.0, 1.0});
    expect_near(Vec2::mirror({3.0, 5.0}, {0.0, 1.0}, {2.0, 1.0}), {3.0, -3.0});
    // Coincident (or nearly coincident) line points define no line.
    EXPECT_EQ(Vec2::mirror({3.0, 5.0}, {1.0, 1.0}, {1.0, 1.0}), (Vec2{3.0, 5.0}));
    EXPECT_EQ(Vec2::mirror({3.0, 5.0}, {1.0, 1.0}, {1.0 + 1e-10, 1.0}), (Vec2{3.0, 5.0}));
}

TEST(Vec, LengthsAreOverflowSafe) {
    EXPECT_DOUBLE_EQ((Vec2{3e200, 4e200}).len(), 5e200);
    EXPECT_DOUBLE_EQ((Vec3{2e300, 3e300, 6e300}).len(), 7e300);
    EXPECT_EQ((Vec3{1e-10, 0.0, 0.0}).normalized(), (Vec3{}));
    EXPECT_EQ((Vec3{0.0, 0.0, -5.0}).normalized(), (Vec3{0.0, 0.0, -1.0}));
    EXPECT_EQ((Vec2{1e-10, 0.0}).normalized(), (Vec2{}));
}

TEST(Mat3, ThenBeforeAppliesSecondArgumentFirst) {
    Mat3 rot = Mat3::rotate_about({0.0, 0.0}, PI / 2.0);
    Mat3 move = Mat3::translate({1.0, 0.0});
    Mat3 both = Mat3::then_before(rot, move);
    Vec2 p{2.0, 3.0};
    expect_near(both.apply(p), rot.apply(move.apply(p)));
    // Translated first to (3, 3), then turned to (-3, 3).
    expect_near(both.apply(p), {-3.0, 3.0});
}

TEST(Mat3, InverseThresholdAndRoundTrip) {
    EXPECT_FALSE((Mat3{{1e-301, 0.0, 0.0, 1.0, 0.0, 0.0}}).inverse());
    EXPECT_TRUE((Mat3{{1e-299, 0.0, 0.0, 1.0, 0.0, 0.0}}).inverse());
    EXPECT_FALSE((Mat3{{INF, 0.0, 0.0, 1.0, 0.0, 0.0}}).inverse());
    EXPECT_FALSE((Mat3{{NaN, 0.0, 0.0, 1.0, 0.0, 0.0}}).inverse());

    Mat3 m{{2.0, 1.0, -1.0, 3.0, 5.0, -7.0}};
    auto inv = m.inverse();
    ASSERT_TRUE(inv);
    Vec2 p{1.5, -2.25};
    expect_near(inv->apply(m.apply(p)), p);
    expect_near(Mat3::then_before(m, *inv).apply(p), p);
}

TEST(Mat3, RotateAboutAndMirror) {
    Vec2 c{5.0, -2.0};
    expect_near(Mat3::rotate_about(c, PI / 2.0).apply(c + Vec2{1.0, 0.0}), c + Vec2{0.0, 1.0});
    EXPECT_EQ(Mat3::mirror({2.0, 2.0}, {2.0, 2.0}), Mat3::identity());
    expect_near(Mat3::mirror({0.0, 0.0}, {1.0, 1.0}).apply({1.0, 0.0}), {0.0, 1.0});
    // Points of the mirror line stay where they are, even off the origin.
    Mat3 m = Mat3::mirror({1.0, 2.0}, {4.0, 6.0});
    expect_near(m.apply({7.0, 10.0}), {7.0, 10.0});
    expect_near(m.apply({1.0, 2.0}), {1.0, 2.0});
    EXPECT_NEAR(m.det(), -1.0, 1e-15);
}

TEST(Mat3, SimilarityScale) {
    struct Case {
        Mat3 m;
        std::optional<double> want;
    };
    const std::vector<Case> cases = {
        {{{2.0, 0.0, 0.0, 2.0, 5.0, 5.0}}, 2.0},
        {{{1.0, 0.0, 0.0, -1.0, 0.0, 0.0}}, 1.0},
        {{{2.0, 0.0, 0.0, 3.0, 0.0, 0.0}}, std::nullopt},
        {{{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}, std::nullopt},
        {{{1.0, 0.0, 0.5, 1.0, 0.0, 0.0}}, std::nullopt},  // shear
        {Mat3::rotate_about({3.0, 4.0}, 0.7), 1.0},
    };
    for (const Case& c : cases) {
        auto got = c.m.similarity_scale();
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.want, 1e-15);
        }
    }
}

TEST(Mat4, OcsIdentityCases) {
    for (Vec3 n : {Vec3{0.0, 0.0, 1.0}, Vec3{0.0, 0.0, 0.0}, Vec3{1e-13, 0.0, 1.0}, Vec3{0.0, 0.0, 7.0}})
        EXPECT_EQ(Mat4::ocs(n), Mat4::identity());
}

TEST(Mat4, OcsAxes) {
    // Columns of the matrix are the images of the object X, Y and Z axes.
    auto axis = [](const Mat4& m, int col) { return Vec3{m.m[col], m.m[4 + col], m.m[8 + col]}; };

    Mat4 down = Mat4::ocs({0.0, 0.0, -1.0});
    EXPECT_EQ(axis(down, 0), (Vec3{-1.0, 0.0, 0.0}));
    EXPECT_EQ(axis(down, 1), (Vec3{0.0, 1.0, 0.0}));
    EXPECT_EQ(down.apply({2.0, 3.0, 4.0}), (Vec3{-2.0, 3.0, -4.0}));

    // Below 1/64 the X axis comes from world Y x N and has no Y component ...
    Vec3 wy = axis(Mat4::ocs({0.01, 0.0, 1.0}), 0);
    EXPECT_EQ(wy.y, 0.0);
    EXPECT_GT(wy.x, 0.99);
    // ... above it from world Z x N, which lies in the XY plane.
    Vec3 wz = axis(Mat4::ocs({0.02, 0.0, 1.0}), 0);
    EXPECT_EQ(wz.z, 0.0);
    EXPECT_NEAR(wz.y, 1.0, 1e-12);

    // A general normal gives a right-handed orthonormal frame with N as Z.
    Mat4 m = Mat4::ocs({1.0, 2.0, 3.0});
    Vec3 x = axis(m, 0), y = axis(m, 1), z = axis(m, 2);
    EXPECT_NEAR(x.len(), 1.0, 1e-15);
    EXPECT_NEAR(x.dot(y), 0.0, 1e-15);
    Vec3 xy = x.cross(y);
    EXPECT_NEAR((xy - z).len(), 0.0, 1e-15);
    EXPECT_NEAR((z - Vec3{1.0, 2.0, 3.0}.normalized()).len(), 0.0, 1e-15);
}

TEST(Mat4, ApplyWithZeroWeightDividesByOne) {
    Mat4 m;
    m.m[15] = 0.0;
    EXPECT_EQ(m.apply({1.0, 2.0, 3.0}), (Vec3{1.0, 2.0, 3.0}));
    m.m[15] = 2.0;
    EXPECT_EQ(m.apply({1.0, 2.0, 3.0}), (Vec3{0.5, 1.0, 1.5}));
}

TEST(Bounds, EmptyBox) {
    std::vector<Vec2> none;
    Bounds2 b = Bounds2::from_points(none);
    EXPECT_TRUE(b.is_empty());
    EXPECT_EQ(b, Bounds2::empty());
    EXPECT_EQ(b.center(), (Vec2{}));
    EXPECT_EQ(b.width(), 0.0);
    EXPECT_EQ(b.height(), 0.0);
    EXPECT_TRUE(Bounds2::from_points({Vec2{NaN, 1.0}, Vec2{INF, 0.0}}).is_empty());
    EXPECT_TRUE((Bounds2{{NaN, 0.0}, {1.0, 1.0}}).is_empty());
}

TEST(Bounds, FromPointsSkipsNonFinite) {
    std::vector<Vec2> pts{{1.0, 2.0}, {NaN, 1.0}, {-3.0, 5.0}, {0.0, -INF}};
    Bounds2 b = Bounds2::from_points(pts);
    EXPECT_EQ(b.min, (Vec2{-3.0, 2.0}));
    EXPECT_EQ(b.max, (Vec2{1.0, 5.0}));
    EXPECT_EQ(b.center(), (Vec2{-1.0, 3.5}));
    EXPECT_EQ(b.width(), 4.0);
    EXPECT_EQ(b.height(), 3.0);
}

TEST(Bounds, HugeBoxesDoNotOverflow) {
    Bounds2 b = Bounds2::from_points({Vec2{-1e308, -DMAX}, Vec2{1e308, DMAX}});
    EXPECT_EQ(b.width(), DMAX);
    EXPECT_EQ(b.height(), DMAX);
    EXPECT_EQ(b.center(), (Vec2{0.0, 0.0}));
    Bounds2 pos = Bounds2::from_points({Vec2{1e308, 1e308}, Vec2{DMAX, DMAX}});
    EXPECT_TRUE(std::isfinite(pos.center().x));
    EXPECT_GT(pos.center().x, 1e308);
}

TEST(Angle, NormAngle) {
    EXPECT_EQ(norm_angle(0.0), 0.0);
    EXPECT_EQ(norm_angle(TAU), 0.0);
    EXPECT_EQ(norm_angle(NaN), 0.0);
    EXPECT_EQ(norm_angle(INF), 0.0);
    EXPECT_NEAR(norm_angle(-PI / 2.0), 3.0 * PI / 2.0, 1e-15);
    EXPECT_NEAR(norm_angle(5.0 * PI), PI, 1e-14);
    // A tiny negative angle would round up to 2*pi; it must wrap to 0 instead.
    double r = norm_angle(-1e-20);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, TAU);
}

TEST(Angle, SweepAndInSweep) {
    EXPECT_EQ(sweep_of(1.0, 1.0), TAU);
    EXPECT_EQ(sweep_of(1.0, 1.0 + 1e-10), TAU);
    EXPECT_NEAR(sweep_of(350.0 * PI / 180.0, 10.0 * PI / 180.0), 20.0 * PI / 180.0, 1e-14);

    struct Case {
        double t, start, end;
        bool in;
    };
    const std::vector<Case> cases = {
        {0.0, 350.0 * PI / 180.0, 10.0 * PI / 180.0, true},  // through zero
        {PI, 350.0 * PI / 180.0, 10.0 * PI / 180.0, false},
        {1.0 - 1e-13, 1.0, 2.0, true},  // a hair before the start
        {1.0 - 1e-6, 1.0, 2.0, false},
        {2.0 + 1e-13, 1.0, 2.0, true},  // a hair past the end
        {2.0 + 1e-6, 1.0, 2.0, false},
        {4.0, 1.0, 1.0, true},  // full turn
    };
    for (const Case& c : cases) EXPECT_EQ(angle_in_sweep(c.t, c.start, c.end), c.in) << c.t;
}

}  // namespace
}  // namespace quorvane::geom
