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

}  // namespace
}  // namespace ostrel::base
