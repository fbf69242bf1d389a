#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/fit_params.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/spline_fit.hpp"

namespace quorvane::geom {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

FitOptions with_tolerance(double tol, KnotParam kind = KnotParam::Chord) {
    FitOptions o;
    o.knots = kind;
    o.tolerance = tol;
    return o;
}

// Distance from each point to the curve at that point's parameter.
double worst_miss(const Spline& s, const std::vector<Vec2>& pts, KnotParam kind, bool closed) {
    const auto t = spline_fit::params(pts, kind, closed);
    double worst = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) worst = std::max(worst, pts[i].dist(s.eval(t[i])));
    return worst;
}

std::size_t count_knot(const Spline& s, double u) {
    return static_cast<std::size_t>(
        std::count_if(s.knots.begin(), s.knots.end(), [&](double k) { return std::fabs(k - u) < 1e-12; }));
}

std::vector<Vec2> wavy(std::size_t n) {
    std::vector<Vec2> pts;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * 0.5;
        pts.push_back({x, std::sin(x) + 0.1 * static_cast<double>(i % 4)});
    }
    return pts;
}

TEST(SplineFit, SmallOpenFitsInterpolate) {
    struct Case {
        std::vector<Vec2> pts;
        std::size_t degree;
        std::vector<double> knots;  // empty: only the count is checked
        std::size_t knot_count;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {3, 4}}, 1, {0, 0, 1, 1}, 4},
        {{{0, 0}, {1, 2}, {3, 1}}, 2, {0, 0, 0, 1, 1, 1}, 6},
        {{{0, 0}, {1, 2}, {3, 1}, {4, 4}}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, 8},
        {{{0, 0}, {1, 2}, {3, 1}, {4, 4}, {6, 0}}, 3, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pts.size());
        const Spline s = Spline::fit_with(c.pts, false, FitOptions{});
        EXPECT_TRUE(s.is_valid());
        EXPECT_EQ(s.degree, c.degree);
        EXPECT_EQ(s.knots.size(), c.knot_count);
        if (!c.knots.empty()) {
            EXPECT_EQ(s.knots, c.knots);
        }
        EXPECT_EQ(s.control.size(), c.pts.size());
        EXPECT_EQ(s.fit, c.pts);
        EXPECT_TRUE(s.weights.empty());
        EXPECT_FALSE(s.closed);
        EXPECT_LT(worst_miss(s, c.pts, KnotParam::Chord, false), 1e-9);
    }
}

TEST(SplineFit, DegenerateInput) {
    const Spline none = Spline::fit_with({}, false, FitOptions{});
    EXPECT_EQ(none.degree, 1u);
    EXPECT_EQ(none.knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_TRUE(none.control.empty());
    EXPECT_FALSE(none.is_valid());

    FitOptions tangent;
    tangent.start_tangent = Vec2{1, 0};
    const Spline one = Spline::fit_with({{2, 3}}, false, tangent);
    EXPECT_EQ(one.control, (std::vector<Vec2>{{2, 3}}));
    EXPECT_EQ(one.fit, (std::vector<Vec2>{{2, 3}}));
    EXPECT_EQ(one.eval(0.5), (Vec2{2, 3}));

    // The same point twice is one point.
    const Spline twice = Spline::fit_with({{2, 3}, {2, 3}}, false, FitOptions{});
    EXPECT_EQ(twice.control, (std::vector<Vec2>{{2, 3}}));
    EXPECT_EQ(twice.fit, (std::vector<Vec2>{{2, 3}, {2, 3}}));

    const Spline closed_none = Spline::fit_with({}, true, FitOptions{});
    EXPECT_TRUE(closed_none.closed);
    EXPECT_TRUE(closed_none.control.empty());
}

TEST(SplineFit, OptionsAreCleanedAndStored) {
    struct Case {
        std::optional<Vec2> given;
        std::optional<Vec2> stored;
    };
    const std::vector<Case> cases = {
        {Vec2{3, 4}, Vec2{0.6, 0.8}},
        {Vec2{0, 0}, std::nullopt},
        {Vec2{NaN, 1}, std::nullopt},
        {Vec2{std::numeric_limits<double>::infinity(), 0}, std::nullopt},
        {Vec2{1e-12, 0}, std::nullopt},
        // Long enough to be kept but too short for a direction.
        {Vec2{1e-10, 0}, Vec2{0, 0}},
        {std::nullopt, std::nullopt},
    };
    const std::vector<Vec2> pts = {{0, 0}, {2, 1}, {4, 0}};
    for (const Case& c : cases) {
        FitOptions o;
        o.knots = KnotParam::SqrtChord;
        o.start_tangent = c.given;
        o.end_tangent = c.given;
        const Spline s = Spline::fit_with(pts, false, o);
        EXPECT_EQ(s.fit_opts.start_tangent, c.stored);
        EXPECT_EQ(s.fit_opts.end_tangent, c.stored);
        EXPECT_EQ(s.fit_opts.knots, KnotParam::SqrtChord);
    }
    for (double tol : {-1.0, NaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Spline::fit_with(pts, false, with_tolerance(tol)).fit_opts.tolerance, 0.0);
    }
    EXPECT_EQ(Spline::fit_with(pts, false, with_tolerance(0.5)).fit_opts.tolerance, 0.5);

    // A closed result keeps no tangents.
    FitOptions o;
    o.start_tangent = Vec2{1, 0};
    o.tolerance = 0.5;
    const Spline closed = Spline::fit_with({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, true, o);
    EXPECT_FALSE(closed.fit_opts.start_tangent.has_value());
    EXPECT_EQ(closed.fit_opts.tolerance, 0.5);
}

TEST(SplineFit, EndTangentsSetTheDirections) {
    const std::vector<Vec2> two = {{0, 0}, {4, 0}};
    FitOptions up;
    up.start_tangent = Vec2{0, 2};
    const Spline quad = Spline::fit_with(two, false, up);
    EXPECT_EQ(quad.degree, 2u);
    ASSERT_EQ(quad.control.size(), 3u);
    const Vec2 lead = quad.control[1] - quad.control[0];
    EXPECT_NEAR(lead.x, 0.0, 1e-12);
    EXPECT_GT(lead.y, 0.0);
    EXPECT_LT(worst_miss(quad, two, KnotParam::Chord, false), 1e-9);

    const std::vector<Vec2> pts = wavy(12);
    FitOptions both;
    both.start_tangent = Vec2{0, -1};
    both.end_tangent = Vec2{1, 1};
    const Spline s = Spline::fit_with(pts, false, both);
    EXPECT_EQ(s.control.size(), pts.size() + 2);
    EXPECT_LT(worst_miss(s, pts, KnotParam::Chord, false), 1e-9);
    const Vec2 t0 = s.unit_tangent(0.0);
    const Vec2 t1 = s.unit_tangent(1.0);
    EXPECT_NEAR(t0.x, 0.0, 1e-9);
    EXPECT_NEAR(t0.y, -1.0, 1e-9);
    EXPECT_NEAR(t1.x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(t1.y, std::sqrt(0.5), 1e-9);
}

TEST(SplineFit, ToleranceApproximatesOnlyWithinItsRange) {
    // Collinear, evenly spaced: every candidate passes, so the fewest control points win.
    std::vector<Vec2> line;
    for (int i = 0; i < 10; ++i) line.push_back({1.0 * i, 0.5 * i});
    const Spline straight = Spline::fit_with(line, false, with_tolerance(0.001));
    EXPECT_EQ(straight.degree, 3u);
    EXPECT_EQ(straight.control.size(), 4u);
    EXPECT_EQ(straight.fit, line);

    std::vector<Vec2> pts;
    for (int i = 0; i < 60; ++i) pts.push_back({0.2 * i, std::sin(0.2 * i)});
    const Spline approx = Spline::fit_with(pts, false, with_tolerance(0.05));
    EXPECT_LT(approx.control.size(), pts.size());
    EXPECT_GE(approx.control.size(), 4u);
    EXPECT_LE(worst_miss(approx, pts, KnotParam::Chord, false), 0.05);
    EXPECT_EQ(approx.control.front(), pts.front());
    EXPECT_EQ(approx.control.back(), pts.back());
    EXPECT_EQ(approx.fit, pts);

    // Outside 5 … 300 points the tolerance changes nothing.
    for (std::size_t n : {4u, 301u}) {
        const std::vector<Vec2> p = wavy(n);
        const Spline exact = Spline::fit_with(p, false, FitOptions{});
        const Spline tol = Spline::fit_with(p, false, with_tolerance(0.5));
        EXPECT_EQ(tol.control, exact.control);
        EXPECT_EQ(tol.knots, exact.knots);
    }
    // A tolerance of 0 interpolates five points.
    EXPECT_EQ(Spline::fit_with(wavy(5), false, with_tolerance(0.0)).control.size(), 5u);
}

TEST(SplineFit, ApproximationHonoursTangents) {
    const std::vector<Vec2> pts = wavy(40);
    FitOptions o = with_tolerance(0.1);
    o.start_tangent = Vec2{1, 0};
    o.end_tangent = Vec2{0, 1};
    const Spline s = Spline::fit_with(pts, false, o);
    ASSERT_LT(s.control.size(), pts.size());
    EXPECT_LE(worst_miss(s, pts, KnotParam::Chord, false), 0.1);
    const Vec2 lead = s.control[1] - s.control[0];
    const Vec2 tail = s.control.back() - s.control[s.control.size() - 2];
    EXPECT_NEAR(lead.y, 0.0, 1e-12);
    EXPECT_GT(lead.x, 0.0);
    EXPECT_NEAR(tail.x, 0.0, 1e-12);
    EXPECT_GT(tail.y, 0.0);
}

TEST(SplineFit, RepeatedInnerPointMakesACorner) {
    const std::vector<Vec2> given = {{0, 0}, {1, 2}, {3, 2}, {3, 2}, {3, 2}, {5, 0}, {6, 1}};
    const Spline s = Spline::fit_with(given, false, FitOptions{});
    EXPECT_TRUE(s.is_valid());
    EXPECT_EQ(s.degree, 3u);
    EXPECT_EQ(s.fit, given);  // the corner survives a refit
    EXPECT_EQ(s.knots.size(), s.control.size() + 4);
    // Two pieces with shares by the length of their fit polylines.
    const double l0 = Vec2{0, 0}.dist({1, 2}) + 2.0;
    const double l1 = Vec2{3, 2}.dist({5, 0}) + Vec2{5, 0}.dist({6, 1});
    const double joint = l0 / (l0 + l1);
    EXPECT_EQ(count_knot(s, joint), 3u);
    EXPECT_NEAR(s.eval(joint).dist({3, 2}), 0.0, 1e-12);
    const Vec2 before = s.unit_tangent(joint - 1e-7);
    const Vec2 after = s.unit_tangent(joint + 1e-7);
    EXPECT_LT(before.dot(after), 0.9);  // a corner, not a smooth pass
    for (const Vec2& p : given) {
        double best = 1e9;
        for (const Vec2& q : s.samples(2000)) best = std::min(best, p.dist(q));
        EXPECT_LT(best, 1e-2);
    }
    EXPECT_EQ(s.fit_opts, FitOptions{});
}

TEST(SplineFit, RepeatsAtTheEndsAreNotCorners) {
    const std::vector<Vec2> clean = {{0, 0}, {1, 2}, {3, 2}, {5, 0}, {6, 1}};
    const std::vector<Vec2> given = {{0, 0}, {0, 0}, {1, 2}, {3, 2}, {5, 0}, {6, 1}, {6, 1}};
    const Spline smooth = Spline::fit_with(clean, false, FitOptions{});
    const Spline s = Spline::fit_with(given, false, FitOptions{});
    EXPECT_EQ(s.control, smooth.control);
    EXPECT_EQ(s.knots, smooth.knots);
    EXPECT_EQ(s.fit, given);
}

TEST(SplineFit, KinkedPiecesAreRaisedToCubics) {
    // Pieces of two and three points fit as a line and a quadratic first.
    const std::vector<Vec2> given = {{0, 0}, {2, 0}, {2, 0}, {3, 1}, {4, 0}};
    FitOptions o;
    o.start_tangent = Vec2{1, 1};
    const Spline s = Spline::fit_with(given, false, o);
    EXPECT_EQ(s.degree, 3u);
    EXPECT_TRUE(s.is_valid());
    EXPECT_EQ(s.fit, given);
    EXPECT_EQ(s.fit_opts.start_tangent, (Vec2{1, 1}.normalized()));
    const Vec2 t0 = s.unit_tangent(0.0);
    EXPECT_NEAR(t0.x, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(t0.y, std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(s.eval(1.0).dist({4, 0}), 0.0, 1e-12);
    EXPECT_NEAR(s.eval(0.0).dist({0, 0}), 0.0, 1e-12);
}

TEST(SplineFit, ClosedFitsArePeriodic) {
    const std::vector<Vec2> loop = {{0, 0}, {4, 0}, {5, 3}, {1, 4}, {-1, 2}};
    for (KnotParam kind : {KnotParam::Chord, KnotParam::SqrtChord, KnotParam::Uniform}) {
        FitOptions o;
        o.knots = kind;
        const Spline s = Spline::fit_with(loop, true, o);
        EXPECT_TRUE(s.closed);
        EXPECT_EQ(s.degree, 3u);
        ASSERT_EQ(s.control.size(), loop.size() + 3);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.control[loop.size() + i], s.control[i]);
        EXPECT_EQ(s.knots.size(), loop.size() + 7);
        EXPECT_EQ(s.fit, loop);
        EXPECT_LT(worst_miss(s, loop, kind, true), 1e-9);
        EXPECT_LT(s.eval(0.0).dist(s.eval(1.0)), 1e-9);
        // Smooth through the seam.
        EXPECT_GT(s.unit_tangent(1e-9).dot(s.unit_tangent(1.0 - 1e-9)), 0.999);

        // A closing repeat of the first point is ignored.
        std::vector<Vec2> repeated = loop;
        repeated.push_back(loop.front());
        const Spline r = Spline::fit_with(repeated, true, o);
        EXPECT_EQ(r.control, s.control);
        EXPECT_EQ(r.knots, s.knots);
        EXPECT_EQ(r.fit, loop);
    }
}

TEST(SplineFit, ClosedApproximation) {
    std::vector<Vec2> circle;
    for (int i = 0; i < 48; ++i) circle.push_back(Vec2::polar(i * TAU / 48) * 10.0);
    const Spline s = Spline::fit_with(circle, true, with_tolerance(0.01));
    EXPECT_TRUE(s.closed);
    EXPECT_LT(s.control.size(), circle.size() + 3);
    EXPECT_LE(worst_miss(s, circle, KnotParam::Chord, true), 0.01);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.control[s.control.size() - 3 + i], s.control[i]);
}

TEST(SplineFit, ClosedFallbacksAndCorners) {
    // Two distinct points: an open fit there and back, marked closed.
    const Spline two = Spline::fit_with({{0, 0}, {4, 0}}, true, FitOptions{});
    EXPECT_TRUE(two.closed);
    EXPECT_EQ(two.degree, 2u);
    EXPECT_EQ(two.fit, (std::vector<Vec2>{{0, 0}, {4, 0}}));
    EXPECT_NEAR(two.eval(0.0).dist({0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(two.eval(0.5).dist({4, 0}), 0.0, 1e-9);
    EXPECT_NEAR(two.eval(1.0).dist({0, 0}), 0.0, 1e-12);

    // One corner: the curve is one open piece that starts and ends there,
    // not a periodic curve.
    const std::vector<Vec2> given = {{-1, 3}, {0, 0}, {0, 0}, {4, 1}, {3, 4}};
    const Spline kinked = Spline::fit_with(given, true, FitOptions{});
    EXPECT_TRUE(kinked.closed);
    EXPECT_TRUE(kinked.is_valid());
    EXPECT_EQ(kinked.fit, given);
    EXPECT_EQ(kinked.control.size(), 5u);
    EXPECT_EQ(kinked.knots.front(), 0.0);
    EXPECT_EQ(kinked.knots.back(), 1.0);
    EXPECT_NEAR(kinked.eval(0.0).dist({0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(kinked.eval(1.0).dist({0, 0}), 0.0, 1e-12);
    const std::vector<Vec2> order = {{0, 0}, {4, 1}, {3, 4}, {-1, 3}};
    EXPECT_LT(worst_miss(kinked, order, KnotParam::Chord, true), 1e-9);
}

TEST(SplineFit, KinkDetection) {
    const std::vector<Vec2> pts = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}};
    const auto open = spline_fit::kinks(pts, false);
    EXPECT_EQ(open.points, (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_EQ(open.flags, (std::vector<bool>{true, false, true, true}));
    const auto closed = spline_fit::kinks(pts, true);
    EXPECT_EQ(closed.points, (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(closed.flags, (std::vector<bool>{true, false, true}));
    // Three kept points are too few to fold the closing repeat.
    const auto short_loop = spline_fit::kinks(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 0}}, true);
    EXPECT_EQ(short_loop.points.size(), 3u);
    // Points only 1e-13 apart are repeats.
    EXPECT_EQ(spline_fit::kinks(std::vector<Vec2>{{1, 1}, {1, 1 + 1e-13}}, false).points.size(), 1u);
}

// Past the interpolation limit the points become control points; the curve
// no longer passes through them, so none are kept as fit points.
TEST(SplineFit, ManyPointsUseTheControlPolygonAndKeepNoFitPoints) {
    std::vector<Vec2> pts = wavy(4097);
    const Spline s = Spline::fit_with(pts, false, FitOptions{});
    EXPECT_EQ(s.degree, 3u);
    EXPECT_EQ(s.control, pts);
    EXPECT_TRUE(s.fit.empty());
    EXPECT_TRUE(s.is_valid());
    EXPECT_GT(worst_miss(s, pts, KnotParam::Chord, false), 1e-3);

    std::vector<Vec2> ring;
    for (int i = 0; i < 5000; ++i) ring.push_back(Vec2::polar(i * TAU / 5000) * (100.0 + (i % 5)));
    const Spline closed = Spline::fit_with(ring, true, FitOptions{});
    EXPECT_TRUE(closed.closed);
    EXPECT_EQ(closed.control.size(), ring.size() + 1);
    EXPECT_TRUE(closed.fit.empty());

    // A corner whose second piece is too long to interpolate: no kinked curve
    // that misses its points, the whole falls back.
    std::vector<Vec2> cornered = wavy(5000);
    cornered.insert(cornered.begin() + 100, cornered[100]);
    const Spline kinked = Spline::fit_with(cornered, false, FitOptions{});
    EXPECT_EQ(kinked.control, wavy(5000));
    EXPECT_TRUE(kinked.fit.empty());

    // 20001 points with repeats: the repeats are dropped, no corners are made.
    std::vector<Vec2> many = wavy(20000);
    many.insert(many.begin() + 5000, many[5000]);
    const Spline big = Spline::fit_with(many, false, FitOptions{});
    EXPECT_EQ(big.control, wavy(20000));
    EXPECT_TRUE(big.fit.empty());
}

TEST(SplineFit, LargestInterpolationsStaySolvable) {
    const std::vector<Vec2> pts = wavy(4096);
    const Spline open = Spline::fit_with(pts, false, FitOptions{});
    EXPECT_EQ(open.control.size(), pts.size());
    EXPECT_LT(worst_miss(open, pts, KnotParam::Chord, false), 1e-6);

    // A start tangent row wraps to column 0 and is solved at full width.
    FitOptions o;
    o.start_tangent = Vec2{1, 0};
    const Spline tangent = Spline::fit_with(pts, false, o);
    EXPECT_EQ(tangent.control.size(), pts.size() + 1);
    EXPECT_LT(worst_miss(tangent, pts, KnotParam::Chord, false), 1e-6);

    std::vector<Vec2> ring;
    for (int i = 0; i < 4096; ++i) ring.push_back(Vec2::polar(i * TAU / 4096) * (100.0 + (i % 5)));
    const Spline closed = Spline::fit_with(ring, true, FitOptions{});
    EXPECT_EQ(closed.control.size(), ring.size() + 3);
    EXPECT_LT(worst_miss(closed, ring, KnotParam::Chord, true), 1e-6);
}

TEST(SplineFit, NonFinitePointsNeverCrash) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<Vec2>> inputs = {
        {{0, 0}, {NaN, 1}, {2, 2}, {3, 0}, {4, 4}},
        {{0, 0}, {inf, 1}, {2, 2}, {3, 0}, {4, 4}, {5, 1}},
        {{NaN, NaN}, {NaN, NaN}, {NaN, NaN}},
        {{0, 0}, {1e308, 1e308}, {-1e308, 1e308}, {3, 0}},
    };
    for (const auto& pts : inputs) {
        for (bool closed : {false, true}) {
            const Spline s = Spline::fit_with(pts, closed, with_tolerance(0.1));
            EXPECT_EQ(s.closed, closed);
            EXPECT_FALSE(s.control.empty());
        }
    }
}

}  // namespace
}  // namespace quorvane::geom
