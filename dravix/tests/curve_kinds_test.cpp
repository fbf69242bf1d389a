#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

constexpr double PI = std::numbers::pi;

void expect_box(const BoundingBox3D& b, Vector3 lo, Vector3 hi, const char* what) {
    SCOPED_TRACE(what);
    for (auto [got, want] : {std::pair{b.min, lo}, std::pair{b.max, hi}}) {
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
        EXPECT_NEAR(got.z, want.z, 1e-9);
    }
}

Arc arc(Vector3 c, double r, double a0, double a1, double thickness = 0, Vector3 n = {0, 0, 1}) {
    Arc a;
    a.center = c;
    a.radius = r;
    a.start_angle = a0;
    a.end_angle = a1;
    a.thickness = thickness;
    a.normal = n;
    return a;
}

TEST(CurveKinds, BoundingBoxes) {
    Circle c;
    c.center = {1, 2, 3};
    c.radius = 2;
    c.normal = {1, 0, 0};
    Ellipse e;
    e.center = {0, 0, 5};
    e.major_axis = {3, 4, 0};
    e.normal = {1, 1, 1};
    e.end_parameter = 1;
    Line l;
    l.end_point = {1, 0, 0};
    l.thickness = 5;
    const struct {
        const char* what;
        EntityType entity;
        Vector3 lo, hi;
    } cases[] = {
        {"quarter arc", EntityType(arc({0, 0, 0}, 1, 0, PI / 2)), {0, 0, 0}, {1, 1, 0}},
        {"arc through zero", EntityType(arc({0, 0, 0}, 1, 3 * PI / 2, PI / 2)), {0, -1, 0}, {1, 1, 0}},
        {"zero sweep", EntityType(arc({0, 0, 0}, 1, PI / 2, PI / 2)), {0, 1, 0}, {0, 1, 0}},
        {"full arc", EntityType(arc({0, 0, 0}, 1, 0, 2 * PI)), {-1, -1, 0}, {1, 1, 0}},
        {"extruded half arc", EntityType(arc({0, 0, 0}, 2, 0, PI, 3)), {-2, 0, 0}, {2, 2, 3}},
        {"circle on the x normal", EntityType(c), {3, -1, 0}, {3, 3, 4}},
        {"ellipse", EntityType(e), {-5, -5, 5}, {5, 5, 5}},
        {"ray", EntityType(Ray::make({1, 2, 3}, {0, 0, 1})), {1, 2, 3}, {1, 2, 3 + 1e10}},
        {"construction line", EntityType(XLine::make({0, 0, 0}, {1, 0, 0})), {-1e10, 0, 0}, {1e10, 0, 0}},
        {"line ignores thickness", EntityType(l), {0, 0, 0}, {1, 0, 0}},
    };
    for (const auto& k : cases) {
        const auto b = k.entity.bounding_box();
        ASSERT_TRUE(b) << k.what;
        expect_box(*b, k.lo, k.hi, k.what);
    }
    EXPECT_FALSE(EntityType(Solid{}).bounding_box());  // its geometry is not modelled yet
}

TEST(CurveKinds, DefaultsAndConstructors) {
    EXPECT_EQ(Arc{}.end_angle, PI / 2);
    EXPECT_EQ(Ellipse{}.minor_axis_ratio, 0.5);
    EXPECT_EQ(Ellipse{}.end_parameter, 2 * PI);
    EXPECT_EQ(Circle{}.radius, 1);
    EXPECT_EQ(Ray::make({}, {0, 0, 2}).direction, (Vector3{0, 0, 1}));
    EXPECT_EQ(XLine::make({}, {0, 0, 0}).direction, (Vector3{0, 0, 0}));
    Point nan_point;
    nan_point.thickness = std::nan("");
    EXPECT_NE(nan_point, nan_point);
}

TEST(CurveKinds, TranslateMovesOwnGeometryOnly) {
    Circle flipped;
    flipped.center = {1, 1, 0};
    flipped.normal = {0, 0, -1};
    EntityType e(flipped);
    e.common_mut().layer = "kept";
    e.translate({2, 0, 5});
    EXPECT_EQ(e.get<Circle>()->center, (Vector3{-1, 1, -5}));
    EXPECT_EQ(e.common().layer, "kept");

    EntityType a(arc({1, 2, 3}, 1, 0, 1));
    a.translate({1, 1, 1});
    EXPECT_EQ(a.get<Arc>()->center, (Vector3{2, 3, 4}));
    EntityType line(Line{});
    line.translate({1, 2, 3});
    EXPECT_EQ(line.get<Line>()->end_point, (Vector3{1, 2, 3}));
    EntityType ray(Ray::make({0, 0, 0}, {0, 1, 0}));
    ray.translate({1, 0, 0});
    EXPECT_EQ(ray.get<Ray>()->base_point, (Vector3{1, 0, 0}));
    EXPECT_EQ(ray.get<Ray>()->direction, (Vector3{0, 1, 0}));
}

}  // namespace
}  // namespace dravix
