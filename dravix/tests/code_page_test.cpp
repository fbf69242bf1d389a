#include <gtest/gtest.h>

#include "dravix/types/code_page.hpp"

namespace dravix {
namespace {

std::vector<std::uint8_t> b(std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
}

TEST(CodePage, BothWays) {
    struct Case {
        std::uint16_t code_page;
        const char* text;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {1252, "café", b({'c', 'a', 'f', 0xE9})},
        {1251, "Мир", b({0xCC, 0xE8, 0xF0})},
        {866, "Мир", b({0x8C, 0xA8, 0xE0})},
        {932, "日本", b({0x93, 0xFA, 0x96, 0x7B})},
        {1200, "Aé", b({'A', 0, 0xE9, 0})},
        {1200, "𝄞", b({0x34, 0xD8, 0x1E, 0xDD})},
        {65001, "é", b({0xC3, 0xA9})},
        {4242, "é", b({0xE9})},  // unknown code pages use windows-1252
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_code_page(c.text, c.code_page), c.bytes) << c.code_page << " " << c.text;
        EXPECT_EQ(decode_code_page(c.bytes, c.code_page), c.text) << c.code_page << " " << c.text;
    }
}

TEST(CodePage, ReferencesMarksAndMalformedInput) {
    EXPECT_EQ(encode_code_page("a€Ж", 1252), b({'a', 0x80, '&', '#', '1', '0', '4', '6', ';'}));
    EXPECT_EQ(decode_code_page(b({0xEF, 0xBB, 0xBF, 'x'}), 1251), "x");
    EXPECT_EQ(decode_code_page(b({0xFE, 0xFF, 0, 'y'}), 1252), "y");
    EXPECT_EQ(decode_code_page(b({0xFF, 0xFE, 'z', 0}), 1252), "z");
    EXPECT_EQ(decode_code_page(b({0xFF}), 65001), "\uFFFD");
    EXPECT_EQ(decode_code_page(b({0x00, 0xD8}), 1200), "\uFFFD");  // an unpaired surrogate
    EXPECT_EQ(decode_code_page(b({'a', 0, 'b'}), 1200), "a\uFFFD");
}

}  // namespace
}  // namespace dravix
