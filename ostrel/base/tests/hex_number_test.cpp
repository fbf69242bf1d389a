#include "ostrel/base/hex_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace ostrel::base {
namespace {

TEST(HexNumber, ReadsOnlyPlainDigitsWithinSixtyFourBits) {
    const struct {
        std::string_view text;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"0", 0},
        {"1F", 0x1F},
        {"1f", 0x1F},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {"0000000000000000001", 1},  // leading zeros never overflow
        {"10000000000000000", std::nullopt},
        {"", std::nullopt},
        {"0x1F", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1G", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_hex_u64(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace ostrel::base
