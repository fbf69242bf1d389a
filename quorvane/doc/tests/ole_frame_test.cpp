#include "quorvane/doc/entities/ole_frame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "quorvane/geom/angle.hpp"

namespace quorvane::doc {
namespace {

using geom::Mat3;
using geom::PI;

const std::vector<RawTag> FRAME{{10, "1"}, {20, "4"}, {11, "5"}, {21, "2"}};

std::vector<std::string> corner_values(const std::vector<RawTag>& tags) {
    std::vector<std::string> out;
    for (const RawTag& t : tags)
        if (t.code == 10 || t.code == 20 || t.code == 11 || t.code == 21) out.push_back(t.value);
    return out;
}

std::vector<double> numbers(const std::vector<RawTag>& tags) {
    std::vector<double> out;
    for (const std::string& v : corner_values(tags)) out.push_back(std::stod(v));
    return out;
}

TEST(OleFrameTest, ReadsTheCornersOutsideApplicationGroups) {
    const auto c = ole_corner_groups(FRAME);
    ASSERT_TRUE(c);
    EXPECT_EQ((*c)[0].value, 1.0);
    EXPECT_EQ((*c)[3].value, 2.0);
    EXPECT_EQ((*c)[3].tag, 3u);

    const std::vector<RawTag> reactors{{102, "{ACAD_REACTORS"}, {10, "99"}, {102, "}"}, {10, "1"}, {20, "4"}, {11, "5"}, {21, "2"}, {10, "7"}};
    const auto r = ole_corner_groups(reactors);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[0].value, 1.0);
    EXPECT_EQ((*r)[0].tag, 3u);

    EXPECT_FALSE(ole_corner_groups({{10, "abc"}, {20, "4"}, {11, "5"}, {21, "2"}}));
    EXPECT_FALSE(ole_corner_groups({{10, "1"}, {20, "4"}}));
    EXPECT_FALSE(ole_corner_groups({{10, "inf"}, {20, "4"}, {11, "5"}, {21, "2"}}));
}

TEST(OleFrameTest, TransformRewritesTheCornerValues) {
    struct Case {
        const char* name;
        Mat3 m;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases{
        {"move", Mat3::translate({10, 0}), {"11", "4", "15", "2"}},
        {"mirror in the y axis keeps the smaller x first", Mat3::scale(-1, 1), {"-5", "4", "-1", "2"}},
        {"axis-parallel scale", Mat3::scale(2, 3), {"2", "12", "10", "6"}},
        {"quarter scale writes plain decimals", Mat3::scale(0.25, 1e-7), {"0.25", "0.0000004", "1.25", "0.0000002"}},
    };
    for (const Case& c : cases) {
        std::vector<RawTag> tags = FRAME;
        ole_frame_transform(tags, c.m);
        EXPECT_EQ(corner_values(tags), c.want) << c.name;
    }
}

TEST(OleFrameTest, TurnsKeepTheFrameAxisParallel) {
    struct Case {
        double angle;
        double width, height;
    };
    for (const Case& c : {Case{PI / 6, 4, 2}, Case{PI / 3, 2, 4}}) {
        std::vector<RawTag> tags = FRAME;
        ole_frame_transform(tags, Mat3::rotate(c.angle));
        const auto v = numbers(tags);
        const geom::Vec2 centre = Mat3::rotate(c.angle).apply({3, 3});
        EXPECT_NEAR(v[2] - v[0], c.width, 1e-12);
        EXPECT_NEAR(v[1] - v[3], c.height, 1e-12);
        EXPECT_NEAR((v[0] + v[2]) / 2, centre.x, 1e-12);
        EXPECT_NEAR((v[1] + v[3]) / 2, centre.y, 1e-12);
    }
    // A shear scales the size by the square root of the determinant.
    std::vector<RawTag> tags = FRAME;
    ole_frame_transform(tags, Mat3{{1, 0, 1, 4, 0, 0}});
    const auto v = numbers(tags);
    EXPECT_NEAR(v[2] - v[0], 8, 1e-12);
    EXPECT_NEAR(v[1] - v[3], 4, 1e-12);
}

TEST(OleFrameTest, UnreadableOrNonFiniteLeavesTheTagsAlone) {
    std::vector<RawTag> bad{{10, "abc"}, {20, "4"}, {11, "5"}, {21, "2"}};
    ole_frame_transform(bad, Mat3::translate({1, 1}));
    EXPECT_EQ(bad[1].value, "4");
    std::vector<RawTag> tags = FRAME;
    ole_frame_transform(tags, Mat3::scale(std::numeric_limits<double>::infinity(), 1));
    EXPECT_EQ(tags, FRAME);
}

// The binary header repeats the corners as little-endian doubles.
std::string header_hex(const std::array<double, 8>& corners, bool lower, std::uint8_t first = 0xAB,
                       std::uint8_t last = 0x00) {
    std::array<std::uint8_t, 98> bytes{};
    constexpr std::array<std::size_t, 8> at{2, 10, 26, 34, 50, 58, 74, 82};
    for (std::size_t i = 0; i < 8; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(corners[i]);
        for (std::size_t k = 0; k < 8; ++k) bytes[at[i] + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    bytes[0] = first;
    bytes[97] = last;
    std::string out;
    for (std::uint8_t b : bytes) out += lower ? fmt::format("{:02x}", b) : fmt::format("{:02X}", b);
    return out;
}

TEST(OleFrameTest, BinaryHeaderFollowsWhenItRepeatsTheCorners) {
    const std::string old = header_hex({1, 4, 5, 4, 5, 2, 1, 2}, true);
    const std::string moved = header_hex({11, 4, 15, 4, 15, 2, 11, 2}, true);
    // Split over two tags, with trailing data and white space kept.
    std::vector<RawTag> tags = FRAME;
    tags.push_back({310, " " + old.substr(0, 100)});
    tags.push_back({310, old.substr(100) + "ffee  "});
    ole_frame_transform(tags, Mat3::translate({10, 0}));
    EXPECT_EQ(tags[4].value, " " + moved.substr(0, 100));
    EXPECT_EQ(tags[5].value, moved.substr(100) + "ffee  ");
    EXPECT_EQ(corner_values(tags), (std::vector<std::string>{"11", "4", "15", "2"}));

    // Upper case stays upper case.
    std::vector<RawTag> upper = FRAME;
    upper.push_back({310, header_hex({1, 4, 5, 4, 5, 2, 1, 2}, false)});
    ole_frame_transform(upper, Mat3::translate({10, 0}));
    EXPECT_EQ(upper[4].value, header_hex({11, 4, 15, 4, 15, 2, 11, 2}, false));
}

TEST(OleFrameTest, BinaryHeaderThatDiffersOrIsShortIsLeftAlone) {
    const std::string other = header_hex({1, 4, 5, 4, 5, 3, 1, 2}, false);
    const std::string good = header_hex({1, 4, 5, 4, 5, 2, 1, 2}, false);
    for (const std::string& data : {other, good.substr(0, 194), good.substr(0, 195)}) {
        std::vector<RawTag> tags = FRAME;
        tags.push_back({310, data});
        ole_frame_transform(tags, Mat3::translate({10, 0}));
        EXPECT_EQ(tags[4].value, data);
        EXPECT_EQ(corner_values(tags), (std::vector<std::string>{"11", "4", "15", "2"}));
    }
}

TEST(OleFrameTest, BinaryHeaderIsReadOutsideApplicationGroupsAndOnlyWhenWellFormed) {
    const std::string old = header_hex({1, 4, 5, 4, 5, 2, 1, 2}, false);
    const std::string moved = header_hex({11, 4, 15, 4, 15, 2, 11, 2}, false);
    struct Case {
        const char* name;
        std::vector<RawTag> data;
        std::vector<RawTag> want;
    };
    const std::vector<Case> cases{
        {"binary data inside a group is not the header",
         {{102, "{ACAD_XDICTIONARY"}, {310, "00FF"}, {102, "}"}, {310, old}},
         {{102, "{ACAD_XDICTIONARY"}, {310, "00FF"}, {102, "}"}, {310, moved}}},
        {"an odd number of digits", {{310, old + "0"}}, {{310, old + "0"}}},
        {"a digit that is not hexadecimal", {{310, "0G" + old.substr(2)}}, {{310, "0G" + old.substr(2)}}},
        {"a character that is not ASCII", {{310, old + "\xC3\xA4"}}, {{310, old + "\xC3\xA4"}}},
        {"digits past the header are not read", {{310, old + "ZZ"}}, {{310, moved + "ZZ"}}},
    };
    for (const Case& c : cases) {
        std::vector<RawTag> tags = FRAME;
        tags.insert(tags.end(), c.data.begin(), c.data.end());
        ole_frame_transform(tags, Mat3::translate({10, 0}));
        EXPECT_EQ(std::vector<RawTag>(tags.begin() + 4, tags.end()), c.want) << c.name;
        EXPECT_EQ(corner_values(tags), (std::vector<std::string>{"11", "4", "15", "2"})) << c.name;
    }
}

// New letters follow the case of the nearest old letter; upper case when the
// old text has none. Corners 2, 8, 4 and 2 are written without letters; moved
// by -1.5 the x values 0.5 and 2.5 bring in the letters of 0.5 (3FE0...).
TEST(OleFrameTest, BinaryHeaderFollowsTheNearestLetterCase) {
    const std::vector<RawTag> frame{{10, "2"}, {20, "8"}, {11, "4"}, {21, "2"}};
    const std::array<double, 8> before{2, 8, 4, 8, 4, 2, 2, 2};
    const std::array<double, 8> after{0.5, 8, 2.5, 8, 2.5, 2, 0.5, 2};
    std::string mixed = header_hex(after, false, 0xAB, 0xCD);
    for (std::size_t i = 148; i < mixed.size(); ++i) mixed[i] = static_cast<char>(std::tolower(mixed[i]));
    struct Case {
        const char* name;
        std::string old, want;
    };
    const std::vector<Case> cases{
        {"no letters before", header_hex(before, false, 0x11), header_hex(after, false, 0x11)},
        {"one lower-case letter pair", header_hex(before, true, 0xAB), header_hex(after, true, 0xAB)},
        // Upper case at the start, lower case at the end: the first corner's
        // digits are near the start, the fourth's near the end.
        {"nearest of two", header_hex(before, false, 0xAB, 0xCD).substr(0, 194) + "cd", mixed},
    };
    for (const Case& c : cases) {
        std::vector<RawTag> tags = frame;
        tags.push_back({310, c.old});
        ole_frame_transform(tags, Mat3::translate({-1.5, 0}));
        EXPECT_EQ(tags[4].value, c.want) << c.name;
        EXPECT_EQ(corner_values(tags), (std::vector<std::string>{"0.5", "8", "2.5", "2"})) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::doc
