#include "ostrel/fonts/embedded.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace ostrel::fonts {
namespace {

TEST(EmbeddedFonts, TwelveFontFilesWithTheirStems) {
    const auto& fonts = embedded_fonts();
    ASSERT_EQ(fonts.size(), 12u);
    for (const auto& f : fonts) {
        ASSERT_GT(f.data.size(), 1000u) << f.stem();
        // Every slot holds a TrueType or OpenType file.
        std::uint32_t tag;
        std::memcpy(&tag, f.data.data(), 4);
        EXPECT_TRUE(tag == 0x00000100u || std::memcmp(f.data.data(), "OTTO", 4) == 0) << f.stem();
    }
    EXPECT_EQ(fonts[9].stem(), "notosanssymbols2-regular");
    EXPECT_TRUE(is_embedded("notosansthai-regular"));
    EXPECT_FALSE(is_embedded("NotoSansThai-Regular"));
}

}  // namespace
}  // namespace ostrel::fonts
