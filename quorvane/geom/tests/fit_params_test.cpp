#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/geom/banded_solver.hpp"
#include "quorvane/geom/fit_params.hpp"
#include "quorvane/geom/spline.hpp"

namespace quorvane::geom {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void expect_all_near(const std::vector<double>& got, const std::vector<double>& want, double tol = 1e-12) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "index " << i;
}

TEST(FitParams, SpacingByParameterisation) {
    struct Case {
        std::string name;
        std::vector<Vec2> points;
        KnotParam kind;
        bool closed;
        std::vector<double> want;
    };
    const std::vector<Vec2> steps_1_4 = {{0, 0}, {1, 0}, {1, 4}};
    const std::vector<Vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Case> cases = {
        {"chord", steps_1_4, KnotParam::Chord, false, {0, 0.2, 1}},
        {"sqrt", steps_1_4, KnotParam::SqrtChord, false, {0, 1.0 / 3.0, 1}},
        {"uniform", steps_1_4, KnotParam::Uniform, false, {0, 0.5, 1}},
        {"coincident pair", {{2, 2}, {2, 2}}, KnotParam::Chord, false, {0, 1}},
        {"closed square", square, KnotParam::Uniform, true, {0, 0.25, 0.5, 0.75, 1}},
        {"closed square by chord", square, KnotParam::Chord, true, {0, 0.25, 0.5, 0.75, 1}},
        {"single point", {{5, 5}}, KnotParam::Chord, false, {0}},
        {"single point closed", {{5, 5}}, KnotParam::Chord, true, {0, 1}},
        {"none", {}, KnotParam::Chord, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_all_near(spline_fit::params(c.points, c.kind, c.closed), c.want);
    }
}

TEST(FitParams, StayStrictlyRisingOnRepeatsAndNaN) {
    const std::vector<Vec2> pts = {{0, 0}, {0, 0}, {NaN, 0}, {3, 0}, {3, 0}};
    for (KnotParam kind : {KnotParam::Chord, KnotParam::SqrtChord}) {
        const auto t = spline_fit::params(pts, kind, false);
        ASSERT_EQ(t.size(), pts.size());
        EXPECT_EQ(t.front(), 0.0);
        EXPECT_EQ(t.back(), 1.0);
        for (std::size_t i = 1; i < t.size(); ++i) EXPECT_LT(t[i - 1], t[i]);
    }
}

TEST(InterpKnots, DegreeAndAveragedInnerKnots) {
    struct Case {
        std::vector<double> t;
        bool start;
        bool end;
        std::size_t degree;
        std::vector<double> knots;
    };
    const std::vector<double> five = {0, 0.1, 0.3, 0.8, 1};
    const std::vector<Case> cases = {
        {five, false, false, 3, {0, 0, 0, 0, (0.1 + 0.3 + 0.8) / 3, 1, 1, 1, 1}},
        {{0, 1}, true, true, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{0, 1}, false, false, 1, {0, 0, 1, 1}},
        {{0, 1}, true, false, 2, {0, 0, 0, 1, 1, 1}},
        {{0, 0.4, 1}, false, false, 2, {0, 0, 0, 1, 1, 1}},
        // The extended list repeats the end parameters once per tangent.
        {{0, 0.4, 1}, true, true, 3, {0, 0, 0, 0, (0 + 0.4 + 1) / 3, 1, 1, 1, 1}},
        {{0, 0.2, 0.5, 0.9, 1}, true, false, 3, {0, 0, 0, 0, (0 + 0.2 + 0.5) / 3, (0.2 + 0.5 + 0.9) / 3, 1, 1, 1, 1}},
        {{}, false, false, 1, {0, 0, 1, 1}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto got = spline_fit::interp_knots(cases[i].t, cases[i].start, cases[i].end);
        EXPECT_EQ(got.degree, cases[i].degree);
        expect_all_near(got.knots, cases[i].knots);
    }
}

TEST(LsqKnots, InnerKnotsInterpolateTheParameters) {
    std::vector<double> t;
    for (int i = 0; i < 10; ++i) t.push_back(i * i / 81.0);
    const double d = 10.0 / 3.0;
    const double k1 = (1 - (d - 3)) * t[2] + (d - 3) * t[3];
    const double k2 = (1 - (2 * d - 6)) * t[5] + (2 * d - 6) * t[6];
    expect_all_near(spline_fit::lsq_knots(t, 6, 3), {0, 0, 0, 0, k1, k2, 1, 1, 1, 1});
    // No inner knots when there are no more control points than degree + 1.
    expect_all_near(spline_fit::lsq_knots(t, 4, 3), {0, 0, 0, 0, 1, 1, 1, 1});
    expect_all_near(spline_fit::lsq_knots(t, 2, 3), {0, 0, 0, 0, 1, 1, 1, 1});
    // More control points than parameters: the knots are extrapolated from the
    // first parameters, and nothing is read outside the list.
    const std::vector<double> two = {0, 1};
    const auto k = spline_fit::lsq_knots(two, 8, 3);
    ASSERT_EQ(k.size(), 12u);
    EXPECT_DOUBLE_EQ(k[4], -0.6);  // x = 0.4 is extrapolated from t[0] and t[1]
    EXPECT_DOUBLE_EQ(k[7], 0.6);
}

TEST(PeriodicKnots, RepeatThePatternAPeriodAway) {
    expect_all_near(spline_fit::periodic_knots(std::vector<double>{0, 0.25, 0.5, 0.75, 1}, 4, 3),
                    {-0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75});
    expect_all_near(spline_fit::periodic_knots(std::vector<double>{0, 0.1, 0.6, 1}, 3, 2),
                    {-0.9, -0.4, 0, 0.1, 0.6, 1, 1.1, 1.6});
    // Zero segments count as one, and a short list reads 0.
    expect_all_near(spline_fit::periodic_knots(std::vector<double>{}, 0, 1), {-1, 0, 1, 2});
}

std::vector<std::vector<double>> rows(std::initializer_list<std::vector<double>> r) { return r; }

TEST(BandedSolve, PivotLimitsAndExchanges) {
    EXPECT_FALSE(spline::solve(rows({{1, 0}, {2, 0}}), {1, 2}).has_value());
    EXPECT_FALSE(spline::solve(rows({{1e-15}}), {1}).has_value());
    auto tiny = spline::solve(rows({{1e-14}}), {3});
    ASSERT_TRUE(tiny.has_value());
    EXPECT_DOUBLE_EQ((*tiny)[0], 3e14);
    auto swapped = spline::solve(rows({{0, 1}, {2, 3}}), {4, 11});
    ASSERT_TRUE(swapped.has_value());
    expect_all_near(*swapped, {-0.5, 4});
    auto empty = spline::solve({}, {});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(BandedSolve, HugeEntriesAreSolvedAtFullWidth) {
    // Upper triangular with a huge far entry: a narrow band would drop it.
    auto x = spline::solve(rows({{1, 0, 1e101}, {0, 1, 0}, {0, 0, 1}}), {1e101 + 1, 2, 1});
    ASSERT_TRUE(x.has_value());
    EXPECT_NEAR((*x)[0], 0.0, 1e86);
    EXPECT_EQ((*x)[1], 2.0);
    EXPECT_EQ((*x)[2], 1.0);
    auto y = spline::solve(rows({{2, 1}, {1, 1e101}}), {3, 1e101 + 1});
    ASSERT_TRUE(y.has_value());
    EXPECT_NEAR((*y)[1], 1.0, 1e-12);
}

TEST(BandedSolve, ShapeErrorsAnswerNone) {
    EXPECT_FALSE(spline::solve(rows({{1, 0}}), {1, 2}).has_value());
    EXPECT_FALSE(spline::solve(rows({{1, 0}, {1}}), {1, 2}).has_value());
    // Longer rows are fine: only the first n entries count.
    auto x = spline::solve(rows({{2, 0, 99}, {0, 4, 99}}), {2, 8});
    ASSERT_TRUE(x.has_value());
    expect_all_near(*x, {1, 2});
}

// Multiplies back to check a solution.
std::vector<double> times(const std::vector<std::vector<double>>& a, const std::vector<double>& x) {
    std::vector<double> out(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < x.size(); ++k) out[i] += a[i][k] * x[k];
    return out;
}

TEST(BandedSolve, BandedWrappedAndDenseSystems) {
    const std::size_t n = 40;
    std::vector<double> want(n);
    for (std::size_t i = 0; i < n; ++i) want[i] = std::sin(static_cast<double>(i));

    // Banded with pivoting inside the band, wrap-around corners, and a last
    // row that reaches back to column 0 (as a start tangent row does).
    auto banded = std::vector<std::vector<double>>(n, std::vector<double>(n, 0.0));
    auto wrapped = banded;
    auto tangent = banded;
    for (std::size_t i = 0; i < n; ++i) {
        banded[i][i] = (i % 3 == 0) ? 0.1 : 4.0;
        if (i + 1 < n) banded[i][i + 1] = 1.0;
        if (i + 2 < n) banded[i][i + 2] = 0.5;
        if (i > 0) banded[i][i - 1] = 2.0;
        for (std::size_t j = 0; j < 3; ++j) wrapped[i][(i + j) % n] = j == 1 ? 4.0 : 1.0;
        tangent[i][i] = 1.0 + 0.01 * static_cast<double>(i);
        if (i + 1 < n) tangent[i][i + 1] = 0.3;
    }
    tangent[n - 1][0] = -3.0;
    tangent[n - 1][1] = 3.0;
    for (const auto& a : {banded, wrapped, tangent}) {
        auto x = spline::solve(a, times(a, want));
        ASSERT_TRUE(x.has_value()) << (&a - &banded);
        expect_all_near(*x, want, 1e-9);
    }
}

TEST(InferKnotParam, RecognisesEachParameterisation) {
    const std::vector<Vec2> irregular = {{0, 0}, {1, 0.2}, {1.5, 2}, {4, 2.5}, {4.2, 6}, {9, 7}};
    for (KnotParam kind : {KnotParam::Chord, KnotParam::SqrtChord, KnotParam::Uniform}) {
        FitOptions o;
        o.knots = kind;
        Spline s = Spline::fit_with(irregular, false, o);
        s.fit_opts.knots = KnotParam::Chord;  // the stored value must not decide
        EXPECT_EQ(s.infer_knot_param(), kind);
        // Knots on another scale and offset still match once normalised.
        for (double& k : s.knots) k = 10.0 + 3.0 * k;
        EXPECT_EQ(s.infer_knot_param(), kind);

        o.start_tangent = Vec2{1, 0};
        o.end_tangent = Vec2{0, 1};
        Spline tangents = Spline::fit_with(irregular, false, o);
        EXPECT_EQ(tangents.infer_knot_param(), kind);

        Spline closed = Spline::fit_with(irregular, true, o);
        closed.fit_opts.knots = KnotParam::Chord;
        EXPECT_EQ(closed.infer_knot_param(), kind);
    }
}

TEST(InferKnotParam, ApproximationKnotsAndInsertedKnots) {
    std::vector<Vec2> wave;
    for (int i = 0; i < 40; ++i) wave.push_back({i * 0.25 + (i % 3) * 0.05, std::sin(i * 0.25)});
    FitOptions o;
    o.knots = KnotParam::SqrtChord;
    o.tolerance = 0.01;
    Spline approx = Spline::fit_with(wave, false, o);
    ASSERT_LT(approx.control.size(), wave.size());
    EXPECT_EQ(approx.infer_knot_param(), KnotParam::SqrtChord);

}

TEST(InferKnotParam, KnotsHoldingTheParametersAmongOthers) {
    // Knots that carry the fit parameters themselves (as some writers make
    // them), with an extra knot inserted later.
    const std::vector<Vec2> five = {{0, 0}, {1, 0}, {1.2, 3}, {5, 3.5}, {5.5, 9}};
    const auto t = spline_fit::params(five, KnotParam::SqrtChord, false);
    Spline s;
    s.degree = 3;
    s.knots = {0, 0, 0, 0, t[1], t[2], t[2], 0.5 * (t[2] + t[3]), t[3], 1, 1, 1, 1};
    s.control.assign(9, Vec2{});
    s.fit = five;
    ASSERT_TRUE(s.is_valid());
    EXPECT_EQ(s.infer_knot_param(), KnotParam::SqrtChord);
    auto inserted = s.insert_knot(0.9);
    ASSERT_TRUE(inserted.has_value());
    inserted->fit = five;
    EXPECT_EQ(inserted->infer_knot_param(), KnotParam::SqrtChord);
    // One inner parameter missing: nothing matches.
    s.knots.erase(s.knots.begin() + 8);
    s.control.pop_back();
    EXPECT_EQ(s.infer_knot_param(), KnotParam::Chord);
}

TEST(InferKnotParam, FallbacksAndAmbiguity) {
    // Evenly spaced collinear points: every parameterisation gives the same knots.
    std::vector<Vec2> even;
    for (int i = 0; i < 6; ++i) even.push_back({2.0 * i, 1.0 * i});
    FitOptions uniform;
    uniform.knots = KnotParam::Uniform;
    EXPECT_EQ(Spline::fit_with(even, false, uniform).infer_knot_param(), KnotParam::Chord);

    // Too few fit points to tell: the stored value stands.
    Spline two = Spline::fit_with({{0, 0}, {5, 1}}, false, uniform);
    two.knots = {0, 0, 7, 7};
    EXPECT_EQ(two.infer_knot_param(), KnotParam::Uniform);

    // Degenerate knots answer Chord.
    Spline s = Spline::fit_with({{0, 0}, {1, 5}, {3, 0}, {4, 4}}, false, uniform);
    s.fit_opts.knots = KnotParam::Uniform;
    Spline flat = s;
    for (double& k : flat.knots) k = 2.0;
    EXPECT_EQ(flat.infer_knot_param(), KnotParam::Chord);
    Spline short_knots = s;
    short_knots.knots.resize(2);
    EXPECT_EQ(short_knots.infer_knot_param(), KnotParam::Chord);
    Spline nan_knots = s;
    nan_knots.knots.back() = NaN;
    EXPECT_EQ(nan_knots.infer_knot_param(), KnotParam::Chord);
    Spline unrelated = s;
    unrelated.knots = {0, 0, 0, 0, 0.9, 0.95, 1, 1, 1, 1};
    unrelated.control.resize(6);
    EXPECT_EQ(unrelated.infer_knot_param(), KnotParam::Chord);
}

TEST(InferKnotParam, ClosedRepeatOfFirstPointIsIgnored) {
    const std::vector<Vec2> loop = {{0, 0}, {4, 0}, {5, 3}, {1, 2.5}, {-1, 1}};
    FitOptions o;
    o.knots = KnotParam::Uniform;
    Spline s = Spline::fit_with(loop, true, o);
    s.fit.push_back(s.fit.front());
    s.fit_opts.knots = KnotParam::Chord;
    EXPECT_EQ(s.infer_knot_param(), KnotParam::Uniform);
}

}  // namespace
}  // namespace quorvane::geom
