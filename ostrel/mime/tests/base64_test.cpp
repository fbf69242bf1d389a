#include <gtest/gtest.h>

#include "ostrel/mime/base64.hpp"

namespace ostrel::mime::base64 {
namespace {

TEST(Base64, KnownTextsRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(encode(plain), coded);
        EXPECT_EQ(decode(coded), plain);
    }
}

TEST(Base64, MalformedTextIsRefused) {
    for (std::string_view bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg="}) EXPECT_EQ(decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ostrel::mime::base64
