#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dravix/types/color.hpp"
#include "dravix/types/dxf_version.hpp"
#include "dravix/types/geometry.hpp"
#include "dravix/types/handle.hpp"
#include "dravix/types/line_weight.hpp"

namespace dravix {
namespace {

TEST(Handle, TextForm) {
    EXPECT_EQ(Handle(0).text(), "0x0");
    EXPECT_EQ(Handle(31).text(), "0x1F");
    EXPECT_EQ(Handle(~0ull).text(), "0xFFFFFFFFFFFFFFFF");
}

TEST(Color, AciTable) {
    struct Case {
        int n;
        Rgb8 rgb;
    } cases[] = {{0, {0, 0, 0}},       {1, {255, 0, 0}},      {7, {255, 255, 255}}, {9, {192, 192, 192}},
                 {10, {255, 0, 0}},    {11, {255, 127, 127}}, {18, {76, 0, 0}},     {20, {255, 63, 0}},
                 {21, {255, 159, 127}}, {45, {153, 133, 76}}, {249, {76, 38, 47}},   {250, {51, 51, 51}},
                 {255, {255, 255, 255}}};
    for (const auto& c : cases) EXPECT_EQ(aci_colors()[c.n], c.rgb) << c.n;
}

TEST(Color, FromIndex) {
    struct Case {
        std::int16_t n;
        Color c;
    } cases[] = {{0, Color::by_block()}, {256, Color::by_layer()}, {257, Color::by_entity()}, {7, Color::index(7)},
                 {-7, Color::index(7)},  {-300, Color::index(255)}, {1000, Color::index(7)}, {258, Color::index(7)},
                 {255, Color::index(255)}};
    for (const auto& c : cases) EXPECT_EQ(Color::from_index(c.n), c.c) << c.n;
}

TEST(Color, ApproximateIndex) {
    struct Case {
        Color c;
        std::uint16_t n;
    } cases[] = {{Color::by_layer(), 256},          {Color::by_entity(), 257},         {Color::by_block(), 0},
                 {Color::index(42), 42},            {Color::rgb(255, 255, 255), 7},    {Color::rgb(0, 0, 0), 18},
                 {Color::rgb(128, 128, 128), 8},    {Color::rgb(100, 100, 100), 251}, {Color::rgb(255, 63, 0), 20}};
    for (const auto& c : cases) EXPECT_EQ(c.c.approximate_index(), c.n) << c.n;
    EXPECT_NE(Color::index(3), Color::rgb(3, 0, 0));
    EXPECT_EQ(Color::rgb(1, 2, 3), Color::rgb(1, 2, 3));
}

TEST(LineWeight, DwgIndex) {
    struct Case {
        LineWeight w;
        int index;
    } cases[] = {{LineWeight::by_layer(), 29}, {LineWeight::by_block(), 30}, {LineWeight::standard(), 31},
                 {LineWeight::of(0), 0},       {LineWeight::of(25), 7},       {LineWeight::of(26), 31},
                 {LineWeight::of(211), 23},    {LineWeight::of(212), 31}};
    for (const auto& c : cases) EXPECT_EQ(c.w.to_dwg_index(), c.index) << c.index;
}

TEST(DxfVersion, Parse) {
    EXPECT_EQ(parse_dxf_version("AC1015"), DxfVersion::AC1015);
    EXPECT_EQ(parse_dxf_version("AD1015"), DxfVersion::AC1015);
    EXPECT_EQ(parse_dxf_version("AC1009"), DxfVersion::AC1009);
    EXPECT_EQ(parse_dxf_version("AC1032"), DxfVersion::AC1032);
    for (const char* bad : {"ac1015", "AC101", "AC1016", "AC10150", "UNKNOWN", ""})
        EXPECT_FALSE(parse_dxf_version(bad)) << bad;
    EXPECT_EQ(display_text(DxfVersion::Unknown), "UNKNOWN");
    EXPECT_EQ(version_name(DxfVersion::Unknown), "Unknown");
    EXPECT_EQ(version_name(DxfVersion::AC1027), "AC1027");
    EXPECT_LT(DxfVersion::AC1018, DxfVersion::AC1021);
}

TEST(Geometry, ArbitraryAxis) {
    EXPECT_EQ(Matrix3::arbitrary_axis({0, 0, 1}), Matrix3{});
    EXPECT_EQ(Matrix3::arbitrary_axis({0, 0, -1}), (Matrix3{{-1, 0, 0, 0, 1, 0, 0, 0, -1}}));
    // Below 1/64 the world y axis is the reference: the x axis stays in the xz plane.
    auto near = Matrix3::arbitrary_axis({0.01, 0, 1});
    EXPECT_EQ(near.m[3], 0.0);
    auto far = Matrix3::arbitrary_axis({0.02, 0, 1});
    EXPECT_EQ(far.m[0], 0.0);  // reference z: x axis = z × N has no x component
    EXPECT_GT(std::fabs(far.m[3]), 0.99);
}

TEST(Geometry, MirrorsGiveIdentityForDegenerateInput) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(Transform::from_mirror_line({1, 2, 0}, {1, 2, 5}).is_identity());
    EXPECT_TRUE(Transform::from_mirror_plane({1, 2, 3}, {0, 0, 0}).is_identity());
    EXPECT_TRUE(Transform::from_mirror_plane({inf, 0, 0}, {1, 0, 0}).is_identity());
    EXPECT_TRUE(Transform::from_rotation_with_origin({0, 0, 0}, {1, 1, 0}, 1.0).is_identity());
    EXPECT_TRUE(Transform::from_rotation_with_origin({0, 0, 1}, {1, 1, 0}, NAN).is_identity());
}

TEST(Geometry, MirrorsAndRotations) {
    auto near = [](Vector3 a, Vector3 b) {
        return std::fabs(a.x - b.x) < 1e-12 && std::fabs(a.y - b.y) < 1e-12 && std::fabs(a.z - b.z) < 1e-12;
    };
    auto rot = Transform::from_rotation_with_origin({0, 0, 1}, {1, 1, 0}, std::numbers::pi / 2);
    EXPECT_TRUE(near(rot.apply_point({2, 1, 0}), {1, 2, 0}));
    // The vertical plane through x = 3.
    auto line = Transform::from_mirror_line({3, 0, 7}, {3, 10, -7});
    EXPECT_TRUE(near(line.apply_point({5, 4, 2}), {1, 4, 2}));
    auto plane = Transform::from_mirror_plane({0, 0, 2}, {0, 0, 5});
    EXPECT_TRUE(near(plane.apply_point({1, 1, 3}), {1, 1, 1}));
    // Huge coordinates stay finite thanks to the scaling.
    auto big = Transform::from_mirror_plane({1e300, 0, 0}, {1e300, 0, 0});
    EXPECT_TRUE(near(big.apply_vector({1, 0, 0}), {-1, 0, 0}));
    auto big_line = Transform::from_mirror_line({-1.5e308, 0, 0}, {1.5e308, 0, 0});
    EXPECT_TRUE(near(big_line.apply_point({0, 2, 0}), {0, -2, 0}));
}

TEST(Geometry, MatrixProductAndBoxes) {
    Matrix4 a = Matrix4::translation({1, 2, 3});
    Matrix4 b = Matrix4::translation({10, 20, 30});
    EXPECT_EQ(a * b, Matrix4::translation({11, 22, 33}));

    BoundingBox3D box{{-0.0, 1, 2}, {3, 4, 5}};
    auto same = BoundingBox3D::ocs_to_wcs(box, {0, 0, 1});
    EXPECT_TRUE(std::signbit(same.min.x));
    EXPECT_EQ(same, box);
    auto flipped = BoundingBox3D::ocs_to_wcs({{1, 1, 1}, {2, 3, 4}}, {0, 0, -1});
    EXPECT_EQ(flipped, (BoundingBox3D{{-2, 1, -4}, {-1, 3, -1}}));
}

}  // namespace
}  // namespace dravix
