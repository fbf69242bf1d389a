#include "ostrel/base/saturate.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ostrel::base {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Saturate, SaturatingCastsClampAndMapNanToZero) {
    EXPECT_EQ(sat_cast<int>(NaN), 0);
    EXPECT_EQ(sat_cast<int>(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(sat_cast<int>(-INF), std::numeric_limits<int>::min());
    EXPECT_EQ(sat_cast<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(sat_cast<std::uint64_t>(1.9e19), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(sat_cast<std::uint8_t>(-3.0), 0);
    EXPECT_EQ(sat_cast<int>(-2.7), -2);
    EXPECT_EQ((sat_int<std::int16_t>(std::int64_t{70000})), 32767);
}

}  // namespace
}  // namespace ostrel::base
