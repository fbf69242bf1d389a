#include <gtest/gtest.h>

#include "ostrel/dxf/version.hpp"

namespace ostrel::dxf::version {
namespace {

TEST(DxfVersion, ForAcadver) {
    struct Case {
        std::string_view text;
        std::optional<Version> want;
    };
    const Case cases[] = {
        {" ac1018 ", Version::R2004}, {"AC1015", Version::R2000}, {"AC1009", Version::R2000},
        {"AC1019", Version::R2004}, {"AC1021", Version::R2007}, {"AC1026", Version::R2010},
        {"AC1030", Version::R2013}, {"AC1032", Version::R2018}, {"AC1040", Version::R2018},
        {"AC", std::nullopt}, {"AC10X5", std::nullopt}, {"1015", std::nullopt}, {"", std::nullopt},
        {"AC99999999999", std::nullopt}, {"AC+1015", std::nullopt}, {"AC4294967295", Version::R2018},
    };
    for (const auto& c : cases) EXPECT_EQ(for_acadver(c.text), c.want) << c.text;
}

TEST(DxfVersion, Parse) {
    struct Case {
        std::string_view text;
        std::optional<Version> want;
    };
    const Case cases[] = {
        {"2013", Version::R2013}, {"R2013", Version::R2013}, {"r2013", Version::R2013},
        {" AC1027 ", Version::R2013}, {"ac1027", Version::R2013}, {"2000", Version::R2000},
        {"2005", std::nullopt}, {"R 2013", std::nullopt}, {"AC1009", std::nullopt}, {"", std::nullopt},
        {"RAC1027", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.want) << c.text;
    EXPECT_EQ(display(Version::R2018), "2018");
    EXPECT_LT(Version::R2004, Version::R2007);
}

}  // namespace
}  // namespace ostrel::dxf::version
