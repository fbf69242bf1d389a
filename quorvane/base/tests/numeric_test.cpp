#include "quorvane/base/cow.hpp"
#include "quorvane/base/number_text.hpp"
#include "quorvane/base/numeric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, ShortestRoundTripWithWholeNumbersKeepingPointZero) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},   {-0.0, "-0.0"},      {1.0, "1.0"},        {-2.0, "-2.0"},  {0.1, "0.1"},
        {1e21, "1e21"}, {1.5e-7, "1.5e-7"},  {123456789.0, "123456789.0"},         {2.5, "2.5"},
        {1e300, "1e300"}, {NaN, "NaN"},      {INF, "inf"},        {-INF, "-inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number(c.v), c.text) << c.v;
    for (double v : {0.1, 1.0 / 3.0, 6.283185307179586, 1e-310, 1.7976931348623157e308})
        EXPECT_EQ(std::strtod(format_number(v).c_str(), nullptr), v);
}

TEST(Numeric, NanAwareMinMaxAndTotalOrder) {
    EXPECT_EQ(nan_min(NaN, 2.0), 2.0);
    EXPECT_EQ(nan_max(3.0, NaN), 3.0);
    EXPECT_TRUE(std::isnan(nan_min(NaN, NaN)));
    std::vector<double> v{3.0, NaN, -INF, 0.0, -0.0, INF, -1.0};
    std::sort(v.begin(), v.end(), total_less);
    EXPECT_EQ(v[0], -INF);
    EXPECT_EQ(v[1], -1.0);
    EXPECT_TRUE(std::signbit(v[2]));
    EXPECT_FALSE(std::signbit(v[3]));
    EXPECT_EQ(v[5], INF);
    EXPECT_TRUE(std::isnan(v[6]));
}

TEST(CopyOnWrite, ClonesOnlyWhenShared) {
    auto p = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2});
    const auto* before = p.get();
    make_mut(p).push_back(3);  // sole holder: changed in place
    EXPECT_EQ(p.get(), before);
    auto snapshot = p;
    make_mut(p).push_back(4);  // shared: the snapshot keeps its version
    EXPECT_NE(p.get(), snapshot.get());
    EXPECT_EQ(snapshot->size(), 3u);
    EXPECT_EQ(p->size(), 4u);
}

}  // namespace
}  // namespace quorvane
