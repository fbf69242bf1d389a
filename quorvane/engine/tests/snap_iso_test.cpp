#include "quorvane/engine/snap/iso.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvane::engine::snap::iso {
namespace {

constexpr double DEG = std::numbers::pi / 180;

void expect_near(Vec2 got, Vec2 want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

Settings iso_on(IsoPlane::Kind plane) {
    Settings s;
    s.isometric = true;
    s.plane = IsoPlane{plane};
    return s;
}

TEST(IsoPlanes, ParseTakesPrefixesOfTheThreeNames) {
    const std::pair<const char*, std::optional<IsoPlane::Kind>> cases[] = {
        {"  Top ", IsoPlane::Top}, {"L", IsoPlane::Left}, {"to", IsoPlane::Top}, {"RIGHT", IsoPlane::Right},
        {"r", IsoPlane::Right},    {"", std::nullopt},    {"x", std::nullopt},   {"lefty", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        const auto got = IsoPlane::parse(text);
        EXPECT_EQ(got.has_value(), want.has_value()) << text;
        if (got && want) {
            EXPECT_EQ(got->kind, *want) << text;
        }
    }
    EXPECT_EQ(IsoPlane{IsoPlane::Right}.name(), "right");
}

TEST(IsoPlanes, ConstrainPicksThePlanesNearerAxis) {
    const Vec2 base{1, 1};
    const Vec2 along30 = Vec2::polar(30 * DEG) * 8;
    expect_near(constrain(iso_on(IsoPlane::Top), base, base + along30), base + along30);
    // Straight up projects equally on 30° and 150°: the first axis wins.
    const Vec2 up = constrain(iso_on(IsoPlane::Top), {0, 0}, {0, 10});
    expect_near(up, Vec2::polar(30 * DEG) * 5);
    // Left plane: 90° and 150°; straight down is 90° reversed. Right: 30° reversed.
    expect_near(constrain(iso_on(IsoPlane::Left), {0, 0}, {0.5, -10}), {0, -10});
    expect_near(constrain(iso_on(IsoPlane::Right), {0, 0}, {-10, -5}), Vec2::polar(210 * DEG) * Vec2{-10, -5}.dot(Vec2::polar(210 * DEG)));

    // The UCS rotation turns the axes with it.
    Settings turned = iso_on(IsoPlane::Right);
    turned.ucs_rotation = 60 * DEG;  // the 30° axis now runs at 90°
    expect_near(constrain(turned, {0, 0}, {0.3, 7}), {0, 7});
}

TEST(IsoPlanes, RectangularOrthoKeepsTheLargerComponent) {
    Settings s;
    expect_near(constrain(s, {1, 1}, {5, 5}), {5, 1});  // a tie keeps the horizontal
    expect_near(constrain(s, {1, 1}, {2, 5}), {1, 5});
    s.ucs_rotation = 90 * DEG;
    expect_near(constrain(s, {0, 0}, {1, 4}), {0, 4});
    s.ucs_rotation = NAN;
    expect_near(constrain(s, {0, 0}, {4, 1}), {4, 0});
}

TEST(IsoPlanes, OrthoSnapsTheLengthInIsometricSnapMode) {
    Settings s = iso_on(IsoPlane::Top);
    s.snap_mode = true;
    s.snap_unit = {10, 10};
    const Vec2 dir = Vec2::polar(30 * DEG);
    expect_near(ortho(s, {0, 0}, dir * 14.9), dir * 10);
    expect_near(ortho(s, {0, 0}, dir * 15), dir * 20);
    s.snap_mode = false;
    expect_near(ortho(s, {0, 0}, dir * 14.9), dir * 14.9);
}

TEST(IsoPlanes, LatticeSnapFindsTheNearestLatticePoint) {
    const double h = 0.8660254037844386;
    expect_near(lattice_snap({0, 0}, 10, {0, 0}, 0), {0, 0});
    expect_near(lattice_snap({3, 3}, 10, {3, 3}, 0.7), {3, 3});
    expect_near(lattice_snap({8, 4}, 10, {0, 0}, 0), {10 * h, 5});
    expect_near(lattice_snap({1, 9}, 10, {0, 0}, 0), {0, 10});
    expect_near(lattice_snap({100 + 4, 100 + 8}, 10, {100, 100}, 90 * DEG), {100 + 5, 100 + 10 * h});
    for (const double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) expect_near(lattice_snap({1.3, 2.7}, bad, {}, 0), {1.3, 2.7});
}

TEST(IsoPlanes, GridFamiliesCrossTheViewInOrder) {
    const geom::Bounds2 view{{0, 0}, {10, 10}};
    const auto lines = families(view, {90, 0}, 5, 2, {0, 0}, 0);
    // Verticals x = 0, 2, ..., 10 (k from 0 to 5, sign of the normal aside), then horizontals.
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(lines[i].start.x, lines[i].end.x, 1e-12);
        EXPECT_NEAR(std::abs(lines[i].end.y - lines[i].start.y), 10, 1e-12);
    }
    EXPECT_NEAR(lines[6].start.y, 0, 1e-12);
    EXPECT_NEAR(lines[11].start.y, 10, 1e-12);
    EXPECT_TRUE(lines[6].major);
    EXPECT_FALSE(lines[7].major);
    EXPECT_TRUE(lines[11].major);

    const auto iso = families(view, {30, 90, 150}, 0, 1, {0, 0}, 0);
    EXPECT_GT(iso.size(), 30u);
    const geom::Bounds2 slack{{-1e-9, -1e-9}, {10 + 1e-9, 10 + 1e-9}};
    for (const auto& l : iso) {
        EXPECT_TRUE(l.major);  // an interval of 0 counts as 1
        EXPECT_TRUE(slack.contains(l.start) && slack.contains(l.end));
    }

    EXPECT_TRUE(families(geom::Bounds2{{0, 0}, {10000, 10}}, {30, 90}, 5, 1, {0, 0}, 0).empty());
    EXPECT_TRUE(families(geom::Bounds2{}, {30}, 5, 1, {0, 0}, 0).empty());
    EXPECT_TRUE(families(view, {30}, 5, 1, {NAN, 0}, 0).empty());
}

}  // namespace
}  // namespace quorvane::engine::snap::iso
