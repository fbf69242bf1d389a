#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quorvane/geom/gauss.hpp"

namespace quorvane::geom {
namespace {

TEST(Gauss, ExactForPolynomialsUpToDegreeNine) {
    auto p9 = [](double x) { return 3.0 * std::pow(x, 9) - 2.0 * std::pow(x, 4) + x + 1.0; };
    auto primitive = [](double x) { return 0.3 * std::pow(x, 10) - 0.4 * std::pow(x, 5) + 0.5 * x * x + x; };
    EXPECT_NEAR(nurbs::gauss(p9, -1.0, 2.0), primitive(2.0) - primitive(-1.0), 1e-11);
    EXPECT_EQ(nurbs::gauss([](double) { return 2.0; }, 0.0, 3.0), 6.0);
}

TEST(Gauss, AdaptiveStopsWhenHalvesAgree) {
    int calls = 0;
    auto two = [&calls](double) {
        ++calls;
        return 2.0;
    };
    double whole = nurbs::gauss(two, 0.0, 3.0);
    calls = 0;
    EXPECT_EQ(nurbs::adaptive_gauss(two, 10, 0.0, 3.0, whole), 6.0);
    EXPECT_EQ(calls, 10);  // the two halves, and no further split
}

TEST(Gauss, DepthZeroReturnsTheHalvesUnchecked) {
    int calls = 0;
    auto f = [&calls](double x) {
        ++calls;
        return std::sqrt(std::fabs(x));
    };
    double got = nurbs::adaptive_gauss(f, 0, -1.0, 1.0, 1e9);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(got, nurbs::gauss(f, -1.0, 0.0) + nurbs::gauss(f, 0.0, 1.0));
}

TEST(Gauss, AdaptiveRefinesAKink) {
    auto f = [](double x) { return std::sqrt(std::fabs(x)); };
    double got = nurbs::adaptive_gauss(f, 10, -1.0, 2.0, nurbs::gauss(f, -1.0, 2.0));
    double want = 2.0 / 3.0 * (1.0 + std::pow(2.0, 1.5));
    EXPECT_NEAR(got, want, 1e-6);
}

TEST(Gauss, NaNStopsRefinement) {
    int calls = 0;
    auto f = [&calls](double x) {
        ++calls;
        return x > 0.5 ? std::numeric_limits<double>::quiet_NaN() : 1.0;
    };
    double got = nurbs::adaptive_gauss(f, 10, 0.0, 1.0, 1.0);
    EXPECT_TRUE(std::isnan(got));
    EXPECT_EQ(calls, 10);
}

TEST(Gauss, HugeIntervalEndsDoNotOverflowTheMidpoint) {
    double big = 1.5e308;
    double seen_min = HUGE_VAL;
    auto f = [&seen_min](double x) {
        seen_min = std::fmin(seen_min, x);
        return 0.0;
    };
    nurbs::gauss(f, big, 1.7e308);
    EXPECT_TRUE(std::isfinite(seen_min));
    EXPECT_GT(seen_min, big);
}

}  // namespace
}  // namespace quorvane::geom
