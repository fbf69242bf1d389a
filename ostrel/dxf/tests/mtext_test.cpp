#include <gtest/gtest.h>


#include "ostrel/dxf/mtext.hpp"

namespace ostrel::dxf {
namespace {

TEST(DxfMText, UnescapeCodes) {
    struct Case {
        std::string_view in;
        std::string_view want;
    };
    const Case cases[] = {
        {"A\\U+00E9", "A\u00E9"},
        {"\\U+005C", "\\\\"},
        {"\\U+007B\\U+007d", "\\{\\}"},
        {"\\U+D83D\\U+DE00", "\U0001F600"},
        {"\\U+D83D", "\uFFFD"},
        {"\\U+D83Dx", "\uFFFDx"},
        {"\\U+DE00", "\uFFFD"},
        {"\\\\U+0041", "\\\\U+0041"},
        {"\\M+5wxyz", "\\M+5wxyz"},
        {"\\M+6B0A1", "\uFFFD"},
        {"\\M+182A0\\P", "\u3042\\P"},
        {"\\M+3B0A1", "\uAC00"},
        {"\\U+12G4 \\U+0041", "\\U+12G4 A"},
        {"end\\U+0041\\", "endA\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(mtext::unescape_codes(c.in).view(), c.want) << c.in;

    const std::string plain = "\\Pno \\{escapes}";
    const auto same = mtext::unescape_codes(plain);
    EXPECT_FALSE(same.is_owned());
    EXPECT_EQ(same.view().data(), plain.data());
    EXPECT_EQ(mtext::hex4("x00aF", 1), 0x00AF);
    EXPECT_EQ(mtext::hex4("x00a", 1), std::nullopt);
}

}  // namespace
}  // namespace ostrel::dxf
