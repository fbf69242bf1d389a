#include <gtest/gtest.h>

#include "ostrel/base/utf8_lossy.hpp"

namespace ostrel::base {
namespace {

TEST(Utf8Lossy, StrayBytesBecomeReplacementCharacters) {
    EXPECT_EQ(utf8_lossy("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(utf8_lossy("a\xff" "b"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(utf8_lossy("\xef\xbf\xbd"), "\xef\xbf\xbd");
    EXPECT_EQ(utf8_lossy("\xc3"), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace ostrel::base
