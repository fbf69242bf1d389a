#include <gtest/gtest.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/grip_dims.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine::grip_dims {
namespace {

using geom::Vec2;

TEST(GripDims, DivisionsChooseWhatIsShown) {
    Session s = Session::empty();
    s.new_drawing(true);
    const auto line = *s.add_entity(doc::Line{{0, 0, 0}, {10, 0, 0}});
    struct Case {
        std::uint8_t divis;
        std::vector<Kind> kinds;
    };
    const Case cases[] = {{0, {Kind::Length}},
                          {1, {Kind::Length, Kind::LengthChange}},
                          {2, {Kind::Length, Kind::LengthChange, Kind::Angle, Kind::AngleChange}}};
    for (const auto& c : cases) {
        s.settings.dyndivis = c.divis;
        s.settings.dyndigrip = 31;
        std::vector<Kind> got;
        for (const auto& d : grip_dims(s, line, 2)) got.push_back(d.kind);
        EXPECT_EQ(got, c.kinds) << int(c.divis);
    }
    EXPECT_EQ(grip_dims(s, line, 2).front().point, (Vec2{0, 0}));
    EXPECT_TRUE(grip_dims(s, line, 1).empty());
    s.settings.dynmode = false;
    EXPECT_TRUE(grip_dims(s, line, 2).empty());
}

TEST(GripDims, PolylineVertexAnchorsFollowStraightSegments) {
    Session s = Session::empty();
    s.new_drawing(true);
    s.settings.dyndivis = 2;
    s.settings.dyndigrip = 31;
    doc::LwPolyline p;
    p.vertices = {{{0, 0}}, {{5, 0}}, {{5, 5}}};
    const auto straight = *s.add_entity(p);
    p.vertices[1].bulge = 0.5;
    const auto curved = *s.add_entity(p);
    const auto both = grip_dims(s, straight, 2);
    ASSERT_EQ(both.size(), 6u);
    EXPECT_EQ(both[0].point, (Vec2{0, 0}));
    EXPECT_EQ(both[1].point, (Vec2{5, 5}));
    EXPECT_EQ(both[4].kind, Kind::Angle);
    EXPECT_EQ(grip_dims(s, curved, 2).size(), 4u);
}

TEST(GripDims, TypedValuesPlaceTheGrip) {
    const std::vector<GripDim> dims = {{{0, 0}, 5, Kind::Length}, {{0, 0}, 0, Kind::Angle}, {{20, 0}, 5, Kind::Length}};
    struct Case {
        std::vector<std::pair<std::size_t, double>> typed;
        Vec2 cursor, want;
    };
    const Case cases[] = {
        {{{0, 10.0}, {1, 0.0}}, {3, 3}, {10, 0}},
        {{{0, 0.0}}, {3, 3}, {3, 3}},
        {{{0, 2.0}, {2, 2.0}}, {0, 5}, {0, 2}},
        {{}, {7, 7}, {7, 7}},
    };
    for (const auto& c : cases) {
        const Vec2 p = resolve(dims, c.typed, c.cursor);
        EXPECT_NEAR(p.x, c.want.x, 1e-9);
        EXPECT_NEAR(p.y, c.want.y, 1e-9);
    }
}

}  // namespace
}  // namespace quorvane::engine::grip_dims
