#include "quorvane/engine/grips.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvane::engine::grips {
namespace {

using doc::EntityKind;
using geom::Vec3;
constexpr double PI = std::numbers::pi;

void expect_grips(const std::optional<EntityKind>& got, const std::vector<Vec2>& want, const char* what) {
    ASSERT_TRUE(got) << what;
    const auto g = got->grips();
    ASSERT_EQ(g.size(), want.size()) << what;
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_NEAR(g[i].x, want[i].x, 1e-9) << what << " grip " << i;
        EXPECT_NEAR(g[i].y, want[i].y, 1e-9) << what << " grip " << i;
    }
}

EntityKind line() { return EntityKind(doc::Line{{0, 0, 0}, {4, 0, 0}}); }
EntityKind circle() { return EntityKind(doc::Circle{{0, 0, 0}, 2}); }
EntityKind arc() { return EntityKind(doc::Arc{{0, 0, 0}, 2, 0, PI}); }
EntityKind poly(std::vector<geom::PolyVertex> v, bool closed = false) {
    doc::LwPolyline p;
    p.vertices = std::move(v);
    p.closed = closed;
    return EntityKind(p);
}

TEST(GripStretch, EachKindTakesItsGrip) {
    const EntityKind bent = poly({{{0, 0}, 1}, {{4, 0}, 0}, {{8, 0}, 0}});  // half circle, then straight
    const EntityKind with_zero = poly({{{0, 0}}, {{0, 0}}, {{4, 0}}});  // first segment has no length
    doc::Solid solid;
    solid.corners = {Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{0, 3, 0}, Vec3{4, 3, 0}};
    const EntityKind ray(std::in_place_index<EntityKind::RayKind>, doc::RayLine{{1, 1, 0}, {1, 0, 0}});
    doc::Text text;
    text.insert = {1, 1, 0};
    const struct {
        EntityKind kind;
        std::size_t grip;
        Vec2 to;
        std::vector<Vec2> want;  // the grips afterwards; empty: refused
        const char* what;
    } cases[] = {
        {line(), 1, {2, 3}, {{0, 3}, {2, 3}, {4, 3}}, "line midpoint moves it"},
        {line(), 2, {4, 4}, {{0, 0}, {2, 2}, {4, 4}}, "line end keeps the start"},
        {circle(), 0, {1, 1}, {{1, 1}, {3, 1}, {1, 3}, {-1, 1}, {1, -1}}, "circle centre moves it"},
        {circle(), 1, {0, 3}, {{0, 0}, {3, 0}, {0, 3}, {-3, 0}, {0, -3}}, "circle quadrant sets the radius"},
        {circle(), 2, {0, 0}, {}, "circle quadrant onto the centre"},
        {arc(), 3, {1, 0}, {{3, 0}, {1, 2}, {-1, 0}, {1, 0}}, "arc centre moves it"},
        {bent, 1, {2, -3}, {{0, 0}, {2, -3}, {4, 0}, {6, 0}, {8, 0}}, "arc segment of a polyline bends"},
        {poly({{{0, 0}}, {{4, 0}}, {{8, 0}}}), 1, {2, 1}, {{0, 1}, {2, 1}, {4, 1}, {6, 0.5}, {8, 0}}, "straight segment moves"},
        // Grip 1 is the middle of the second segment, which moves.
        {with_zero, 1, {0, 1}, {{0, 0}, {-1, 0.5}, {-2, 1}, {0, 1}, {2, 1}}, "a zero segment has no middle grip"},
        {poly({{{0, 0}}, {{4, 0}}}), 9, {1, 1}, {}, "no such grip"},
        {EntityKind(std::in_place_index<EntityKind::SolidKind>, doc::Boxed<doc::Solid>(solid)), 3, {5, 5}, {{0, 0}, {4, 0}, {0, 3}, {5, 5}}, "solid corner"},
        {ray, 1, {1, 5}, {{1, 1}, {1, 2}}, "ray direction"},
        {ray, 1, {1, 1}, {}, "ray direction onto its base"},
        {EntityKind(doc::Boxed<doc::Text>(text)), 0, {3, 4}, {{3, 4}}, "text moves"},
        {line(), 0, {NAN, 0}, {}, "not finite"},
    };
    for (const auto& c : cases) {
        const auto got = stretch_grip(c.kind, c.grip, c.to);
        if (c.want.empty()) {
            EXPECT_FALSE(got) << c.what;
            continue;
        }
        expect_grips(got, c.want, c.what);
    }
    // The arc through (2, 0), (0, 3) and (-2, 0) has its centre at (0, 5/6).
    const auto bent_arc = stretch_grip(arc(), 1, {0, 3});
    ASSERT_TRUE(bent_arc);
    EXPECT_NEAR(std::get<doc::Arc>(*bent_arc).center.y, 5.0 / 6, 1e-9);
    EXPECT_NEAR(std::get<doc::Arc>(*bent_arc).radius, 3 - 5.0 / 6, 1e-9);
}

TEST(GripStretch, EllipseAxesSwapAndArcsKeepTheirPoints) {
    const doc::Ellipse full{{0, 0, 0}, {4, 0, 0}, 0.5, 0, 2 * PI};
    const auto wider = stretch_grip(EntityKind(doc::Boxed<doc::Ellipse>(full)), 2, {1, 6});
    ASSERT_TRUE(wider);
    const auto& e = *doc::kind_if<doc::Ellipse>(*wider);
    EXPECT_NEAR(e.major.x, 0, 1e-9);
    EXPECT_NEAR(e.major.y, 6, 1e-9);
    EXPECT_NEAR(e.ratio, 4.0 / 6, 1e-12);

    doc::Ellipse part = full;
    part.start = 0.3;
    part.end = 1.9;
    const geom::Ellipse before = part.curve();
    const auto swapped = stretch_grip(EntityKind(doc::Boxed<doc::Ellipse>(part)), 4, {0, -6});
    ASSERT_TRUE(swapped);
    const geom::Ellipse after = doc::kind_if<doc::Ellipse>(*swapped)->curve();
    // Same x extent, y stretched: the ends stay at the same x.
    EXPECT_NEAR(after.point_at(after.start).x, before.point_at(before.start).x, 1e-9);
    EXPECT_NEAR(after.point_at(after.end).x, before.point_at(before.end).x, 1e-9);
    EXPECT_GT(after.point_at(after.start).y, 0);
}

TEST(GripStretch, ViewportCornersNeedRoom) {
    doc::Viewport vp;
    vp.center = {50, 50, 0};
    vp.width = 20;
    vp.height = 10;
    vp.id = 2;
    const EntityKind k{doc::Boxed<doc::Viewport>(vp)};
    const auto grown = stretch_grip(k, 2, {70, 60});  // upper right, opposite the lower left (40, 45)
    ASSERT_TRUE(grown);
    const auto& g = *doc::kind_if<doc::Viewport>(*grown);
    EXPECT_EQ(g.width, 30);
    EXPECT_EQ(g.height, 15);
    EXPECT_FALSE(stretch_grip(k, 2, {40 + 1e-10, 60}));
}

TEST(HotGrips, MoveRotateScaleMirror) {
    const Vec2 base{1, 1};
    const struct {
        HotMode mode;
        Vec2 cursor;
        Vec2 image_of;  // where (3, 1) goes
        const char* what;
    } cases[] = {
        {HotMode::Move, {4, 5}, {6, 5}, "move"},
        {HotMode::Rotate, {1, 3}, {1, 3}, "rotate a quarter turn"},
        {HotMode::Scale, {1, 4}, {7, 1}, "scale by 3"},
        {HotMode::Mirror, {2, 2}, {1, 3}, "mirror in the diagonal"},
    };
    for (const auto& c : cases) {
        const auto m = mode_matrix(c.mode, base, c.cursor);
        ASSERT_TRUE(m) << c.what;
        const Vec2 p = m->apply({3, 1});
        EXPECT_NEAR(p.x, c.image_of.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y, c.image_of.y, 1e-12) << c.what;
        const Vec2 b = m->apply(base);
        if (c.mode != HotMode::Move) {
            EXPECT_NEAR((b - base).len(), 0, 1e-12) << c.what;
        }
    }
    EXPECT_FALSE(mode_matrix(HotMode::Stretch, base, {2, 2}));
    EXPECT_FALSE(mode_matrix(HotMode::Mirror, base, base));
    EXPECT_FALSE(mode_matrix(HotMode::Scale, base, base));
}

TEST(GripActions, MenuAndEffects) {
    using enum GripAction;
    const EntityKind two = poly({{{0, 0}}, {{4, 0}}});
    EXPECT_EQ(grip_actions(two, 0), std::vector{AddVertex});
    EXPECT_EQ(grip_actions(two, 1), (std::vector{AddVertex, ToArc}));
    EXPECT_EQ(grip_actions(arc(), 1), std::vector{Radius});
    EXPECT_TRUE(grip_actions(circle(), 1).empty());

    const EntityKind square = poly({{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}, 0.5}}, true);
    const auto removed = grip_action(square, 0, RemoveVertex, std::nullopt, std::nullopt);
    ASSERT_TRUE(removed);
    const auto& r = std::get<doc::LwPolyline>(*removed);
    ASSERT_EQ(r.vertices.size(), 3u);
    EXPECT_EQ(r.vertices.back().bulge, 0);  // the closing segment is straight again
    EXPECT_FALSE(grip_action(two, 0, RemoveVertex, std::nullopt, std::nullopt));

    const auto added = grip_action(two, 1, AddVertex, Vec2{2, 1}, std::nullopt);
    ASSERT_TRUE(added);
    EXPECT_EQ(std::get<doc::LwPolyline>(*added).vertices[1].p, (Vec2{2, 1}));
    const auto bowed = grip_action(two, 1, ToArc, Vec2{2, -2}, std::nullopt);
    ASSERT_TRUE(bowed);
    EXPECT_NEAR(std::get<doc::LwPolyline>(*bowed).vertices[0].bulge, 1, 1e-12);  // a half circle, counter-clockwise
    EXPECT_FALSE(grip_action(two, 1, ToArc, Vec2{2, 0}, std::nullopt));

    const auto longer = grip_action(line(), 2, Lengthen, std::nullopt, 1.0);
    ASSERT_TRUE(longer);
    EXPECT_EQ(std::get<doc::Line>(*longer).b, (Vec3{5, 0, 0}));
    EXPECT_FALSE(grip_action(line(), 2, Lengthen, std::nullopt, -4.0));
    EXPECT_FALSE(grip_action(line(), 2, Lengthen, std::nullopt, NAN));
    EXPECT_FALSE(grip_action(arc(), 2, Lengthen, std::nullopt, PI * 2));  // the sweep would reach a full turn
    const auto arc_longer = grip_action(arc(), 2, Lengthen, std::nullopt, PI);
    ASSERT_TRUE(arc_longer);
    EXPECT_NEAR(std::get<doc::Arc>(*arc_longer).end, 3 * PI / 2, 1e-12);
    EXPECT_EQ(std::get<doc::Arc>(*grip_action(arc(), 1, Radius, Vec2{0, 5}, std::nullopt)).radius, 5);

    for (const GripAction a : {AddVertex, RemoveVertex, ToArc, ToLine, Lengthen, Radius}) {
        EXPECT_EQ(action_from_json(nlohmann::json(std::string(action_name(a)))), a);
        EXPECT_EQ(action_from_json(nlohmann::json{{std::string(action_name(a)), nullptr}}), a);
    }
    EXPECT_EQ(action_name(AddVertex), "addVertex");
    EXPECT_FALSE(action_from_json(nlohmann::json("AddVertex")));
    EXPECT_FALSE(action_from_json(nlohmann::json{{"radius", 1}}));
}

}  // namespace
}  // namespace quorvane::engine::grips
