#include "ostrel/base/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::base {
namespace {

TEST(Utf8, CountsAndCutsOnCharacterBoundaries) {
    const std::string thai = "\u0E01\u0E02x";  // 3 + 3 + 1 bytes
    EXPECT_EQ(utf8_length(thai), 3u);
    EXPECT_EQ(utf8_prefix(thai, 1), "\u0E01");
    EXPECT_EQ(utf8_prefix_bytes(thai, 5), "\u0E01");
    EXPECT_EQ(utf8_prefix_bytes(thai, 6), "\u0E01\u0E02");
    EXPECT_EQ(utf8_length("\xC0\x80\xED\xA0\x80"), 5u);  // overlong and surrogate bytes count one by one
    std::string out;
    append_utf8(out, U'\U0001F600');
    EXPECT_EQ(out, "\U0001F600");
    EXPECT_EQ(utf8_at(out, 0).len, 4u);
}

}  // namespace
}  // namespace ostrel::base
