#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/base/wide_integer_text.hpp"

namespace ostrel::base {
namespace {

TEST(WideIntegerText, DigitsAndExactWholeValues) {
    EXPECT_EQ(u128_text(0), "0");
    EXPECT_EQ(u128_text(~u128{0}), "340282366920938463463374607431768211455");
    // 1e20 and 1e38 are whole doubles; their exact digits come back.
    EXPECT_EQ(u128_text(*whole_u128(1e20)), "100000000000000000000");
    EXPECT_EQ(u128_text(*whole_u128(1e38)), "99999999999999997748809823456034029568");
    for (const double bad : {-1.0, 0.5, 1.8e38, std::nan(""), double(INFINITY)}) EXPECT_FALSE(whole_u128(bad)) << bad;
}

}  // namespace
}  // namespace ostrel::base
