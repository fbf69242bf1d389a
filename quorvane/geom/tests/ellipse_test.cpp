#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/curve.hpp"

namespace quorvane::geom {
namespace {

using ostrel::base::testing::expect_near;

// Whether every point of `a`'s tessellation lies on `b` (checked through b's own frame).
void expect_same_points(const Ellipse& a, const Ellipse& b) {
    std::vector<Vec2> pts;
    a.tessellate(0.01, pts);
    for (Vec2 p : pts) expect_near(b.point_at(b.param_of(p)), p, 1e-9);
}

TEST(Ellipse, TessellationHasAtLeastEightChords) {
    std::vector<Vec2> tiny_sweep;
    Ellipse{{0.0, 0.0}, {10.0, 0.0}, 0.5, 0.0, 1e-6}.tessellate(0.01, tiny_sweep);
    EXPECT_EQ(tiny_sweep.size(), 9u);

    std::vector<Vec2> degenerate;
    Ellipse{{3.0, 4.0}, {0.0, 0.0}, 0.5, 0.0, 1.0}.tessellate(0.01, degenerate);
    ASSERT_EQ(degenerate.size(), 9u);
    for (Vec2 p : degenerate) EXPECT_EQ(p, (Vec2{3.0, 4.0}));

    // A full ellipse uses the circle rule on its major length, and starts at `start`.
    Ellipse e{{0.0, 0.0}, {10.0, 0.0}, 0.5, PI / 2.0, PI / 2.0};
    std::vector<Vec2> full;
    e.tessellate(0.01, full);
    EXPECT_EQ(full.size(), 72u);
    expect_near(full.front(), {0.0, 5.0});
    expect_near(full.back(), {0.0, 5.0});
}

TEST(Ellipse, TransformedKeepsPointsAndDirection) {
    Ellipse e{{1.0, 2.0}, {3.0, 1.0}, 0.4, 0.3, 2.5};

    Ellipse mirrored = e.transformed(Mat3::mirror({0.0, 0.0}, {0.0, 1.0}));
    Mat3 mir = Mat3::mirror({0.0, 0.0}, {0.0, 1.0});
    // The image's arc holds the mirrored end points and runs counter-clockwise over them.
    expect_near(mirrored.point_at(mirrored.start), mir.apply(e.point_at(e.end)), 1e-9);
    expect_near(mirrored.point_at(mirrored.end), mir.apply(e.point_at(e.start)), 1e-9);
    EXPECT_NEAR(mirrored.sweep(), e.sweep(), 1e-12);
    EXPECT_NEAR(mirrored.ratio, 0.4, 1e-12);

    Ellipse scaled = e.transformed(Mat3::scale(2.0));
    EXPECT_NEAR(scaled.major.len(), 2.0 * e.major.len(), 1e-12);
    EXPECT_NEAR(scaled.ratio, e.ratio, 1e-12);
    EXPECT_NEAR(scaled.start, e.start, 1e-12);
    EXPECT_NEAR(scaled.end, e.end, 1e-12);

    Ellipse turned = e.transformed(Mat3::rotate_about({0.0, 0.0}, PI / 2.0));
    expect_near(turned.major, {-1.0, 3.0});
    EXPECT_NEAR(turned.start, e.start, 1e-12);
    EXPECT_NEAR(turned.end, e.end, 1e-12);
    expect_same_points(turned, Ellipse{{-2.0, 1.0}, {-1.0, 3.0}, 0.4, 0.0, 0.0});
}

TEST(Ellipse, TransformedByShearFindsNewAxes) {
    // A circle sheared into an ellipse: the new major axis is the longest semi-diameter.
    Ellipse c{{0.0, 0.0}, {1.0, 0.0}, 1.0, 0.0, 0.0};
    Mat3 shear{{1.0, 0.0, 1.0, 1.0, 0.0, 0.0}};
    Ellipse e = c.transformed(shear);
    EXPECT_EQ(e.start, 0.0);
    EXPECT_EQ(e.end, TAU);
    EXPECT_LT(e.ratio, 1.0);
    std::vector<Vec2> pts;
    c.tessellate(0.01, pts);
    for (Vec2 p : pts) {
        Vec2 q = shear.apply(p);
        expect_near(e.point_at(e.param_of(q)), q, 1e-9);
        EXPECT_LE(q.len(), e.major.len() + 1e-12);
    }
}

TEST(Ellipse, Bounds) {
    Ellipse e{{1.0, 1.0}, {2.0, 0.0}, 0.5, 0.0, 0.0};
    Bounds2 b = e.bounds();
    expect_near(b.min, {-1.0, 0.0});
    expect_near(b.max, {3.0, 2.0});
    // Rotated 45 degrees: extremes are not at the axis ends.
    Ellipse r{{0.0, 0.0}, {std::sqrt(2.0), std::sqrt(2.0)}, 0.5, 0.0, 0.0};
    Bounds2 rb = r.bounds();
    double half_width = std::sqrt(2.0 + 0.5);  // sqrt(a^2 cos^2 + b^2 sin^2)
    EXPECT_NEAR(rb.max.x, half_width, 1e-12);
    EXPECT_NEAR(rb.min.y, -half_width, 1e-12);
    // Upper half only: the lowest points are the ends.
    Bounds2 top = Ellipse{{0.0, 0.0}, {2.0, 0.0}, 0.5, 0.0, PI}.bounds();
    EXPECT_NEAR(top.min.y, 0.0, 1e-15);
    EXPECT_NEAR(top.max.y, 1.0, 1e-15);
}

TEST(Ellipse, ParamOfAndClosest) {
    Ellipse e{{1.0, 2.0}, {0.0, 3.0}, 0.5, 0.0, 0.0};
    EXPECT_EQ(e.param_of(e.center + e.major), 0.0);
    EXPECT_NEAR(e.param_of(e.center + e.minor()), PI / 2.0, 1e-15);
    EXPECT_EQ(e.param_of(e.center), 0.0);
    EXPECT_EQ((Ellipse{{0.0, 0.0}, {0.0, 0.0}, 0.5, 0.0, 0.0}).param_of({5.0, 5.0}), 0.0);

    Vec2 near = e.closest(e.center + e.major * 2.0);
    expect_near(near, e.center + e.major, 0.003 * 3.0);
    EXPECT_EQ((Ellipse{{4.0, 4.0}, {0.0, 0.0}, 0.5, 0.0, 0.0}).closest({0.0, 0.0}), (Vec2{4.0, 4.0}));
}

TEST(Ellipse, Length) {
    Ellipse circle{{0.0, 0.0}, {1.0, 0.0}, 1.0, 0.0, 0.0};
    EXPECT_NEAR(circle.length(), TAU, 1e-9);
    Ellipse e{{0.0, 0.0}, {2.0, 0.0}, 0.5, 0.0, 0.0};
    Ellipse half{{0.0, 0.0}, {2.0, 0.0}, 0.5, 0.0, PI};
    EXPECT_NEAR(half.length(), e.length() / 2.0, 1e-9);
    // Ramanujan's second approximation is far better than 1e-9 at this eccentricity.
    double a = 2.0, b = 1.0, h = (a - b) * (a - b) / ((a + b) * (a + b));
    EXPECT_NEAR(e.length(), PI * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h))), 1e-6);

    EXPECT_EQ(e.arc_length_from(0.0, 0.0), 0.0);
    EXPECT_EQ(e.arc_length_from(0.0, -1.0), 0.0);
    EXPECT_EQ(e.arc_length_from(std::nan(""), 1.0), 0.0);
}

TEST(Ellipse, ParamAtLength) {
    Ellipse circle{{0.0, 0.0}, {1.0, 0.0}, 1.0, 0.0, 0.0};
    double p = circle.length();
    auto fwd = circle.param_at_length(0.0, p / 4.0);
    ASSERT_TRUE(fwd);
    EXPECT_NEAR(*fwd, PI / 2.0, 1e-9);
    auto back = circle.param_at_length(0.0, -p / 4.0);
    ASSERT_TRUE(back);
    EXPECT_NEAR(*back, -PI / 2.0, 1e-9);
    EXPECT_FALSE(circle.param_at_length(0.0, p));
    EXPECT_FALSE(circle.param_at_length(std::nan(""), 1.0));
    EXPECT_FALSE((Ellipse{{0.0, 0.0}, {0.0, 0.0}, 1.0, 0.0, 0.0}).param_at_length(0.0, 0.0));
}

}  // namespace
}  // namespace quorvane::geom
