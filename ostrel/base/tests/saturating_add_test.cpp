#include "ostrel/base/saturating_add.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ostrel::base {
namespace {

TEST(SaturatingAdd, StopsAtTheMaximum) {
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(sat_add<std::uint64_t>(MAX - 1, 1), MAX);
    EXPECT_EQ(sat_add<std::uint64_t>(MAX - 1, 2), MAX);
    EXPECT_EQ(sat_add<std::uint8_t>(200, 100), 255);
    EXPECT_EQ(sat_add<std::uint64_t>(3, 4), 7u);
}

TEST(SaturatingAdd, SignedStopsAtEitherEnd) {
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(sat_add<std::int64_t>(MAX - 1, 5), MAX);
    EXPECT_EQ(sat_add<std::int64_t>(MIN + 1, -5), MIN);
    EXPECT_EQ(sat_add<std::int64_t>(-3, 4), 1);
    EXPECT_EQ(sat_add<std::int8_t>(100, 100), 127);
}

}  // namespace
}  // namespace ostrel::base
