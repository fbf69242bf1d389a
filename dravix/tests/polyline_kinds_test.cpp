#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dravix/entities/entity_type.hpp"

namespace dravix {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

LwPolyline lw(std::initializer_list<Vector2> points, double elevation, Vector3 normal) {
    LwPolyline p;
    for (Vector2 v : points) p.vertices.push_back({.location = v});
    p.elevation = elevation;
    p.normal = normal;
    return p;
}

TEST(PolylineKinds, BoundingBoxes) {
    LwPolyline bulged = lw({{0, 0}, {10, 0}}, 2, {0, 0, 1});
    bulged.vertices[0].bulge = 1;
    Polyline2D flat = Polyline2D::make();
    flat.vertices = {{.location = {0, 0, 0}}, {.location = {10, 0, 0}}};
    flat.elevation = 7;
    Polyline3D spatial = Polyline3D::make();
    spatial.vertices = {{.location = {1, 5, -2}}, {.location = {4, -1, 3}}, {.location = {2, 2, 2}}};
    Polyline with_nan;
    with_nan.vertices = {{.location = {NaN, 1, 1}}, {.location = {3, 2, 0}}};
    const struct {
        const char* what;
        EntityType entity;
        BoundingBox3D box;
    } cases[] = {
        {"flipped normal", lw({{1, 2}, {3, 4}}, 5, {0, 0, -1}), {{-3, 2, -5}, {-1, 4, -5}}},
        {"a bulge does not widen", bulged, {{0, 0, 2}, {10, 0, 2}}},
        {"2D elevation stays out", flat, {{0, 0, 0}, {10, 0, 0}}},
        {"3D vertices", spatial, {{1, -1, -2}, {4, 5, 3}}},
        {"NaN gives way", with_nan, {{3, 1, 0}, {3, 2, 1}}},
        {"empty lightweight", LwPolyline{}, {}},
        {"empty 2D", Polyline2D{}, {}},
        {"empty 3D", Polyline3D::make(), {}},
        {"empty plain", Polyline{}, {}},
        {"end of sequence", Seqend{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = c.entity.bounding_box();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(*box, c.box);
    }
}

TEST(PolylineKinds, TranslateMovesTheOwnFieldsOnly) {
    LwPolyline flipped = lw({{1, 2}, {3, 4}}, 5, {0, 0, -1});
    flipped.common.layer = "walls";
    translate_lwpolyline(flipped, {1, 1, 1});
    EXPECT_EQ(flipped.vertices[0].location, (Vector2{0, 3}));
    EXPECT_EQ(flipped.vertices[1].location, (Vector2{2, 5}));
    EXPECT_EQ(flipped.elevation, 4);
    EXPECT_EQ(flipped.common.layer, "walls");

    LwPolyline empty;
    EntityType moved(empty);
    moved.translate({0, 0, 2});
    EXPECT_EQ(moved.get<LwPolyline>()->elevation, 2);

    Polyline2D flat = Polyline2D::make();
    flat.vertices = {{.location = {0, 0, 0}}, {.location = {10, 0, 0}}};
    flat.elevation = 7;
    flat.translate({1, 2, 3});
    EXPECT_EQ(flat.vertices[0].location, (Vector3{1, 2, 3}));
    EXPECT_EQ(flat.vertices[1].location, (Vector3{11, 2, 3}));
    EXPECT_EQ(flat.elevation, 7);

    Polyline3D spatial = Polyline3D::make();
    spatial.vertices = {{.location = {1, 1, 1}}};
    spatial.translate({1, -1, 2});
    EXPECT_EQ(spatial.vertices[0].location, (Vector3{2, 0, 3}));

    EntityType seqend(Seqend{});
    seqend.translate({5, 5, 5});
    EXPECT_EQ(seqend, EntityType(Seqend{}));
}

TEST(PolylineKinds, FlagWordAndFitTypes) {
    Polyline3DFlags f = Polyline3D::make().flags;
    EXPECT_EQ(f.to_bits(), 8u);
    f.closed = true;
    EXPECT_EQ(f.to_bits(), 9u);
    f = {true, true, true, true, true, true, true};
    EXPECT_EQ(f.to_bits(), 253u);
    const std::pair<int, SmoothSurfaceType> fits[] = {{5, SmoothSurfaceType::QuadraticBSpline},
                                                      {6, SmoothSurfaceType::CubicBSpline},
                                                      {8, SmoothSurfaceType::Bezier},
                                                      {7, SmoothSurfaceType::None},
                                                      {0, SmoothSurfaceType::None},
                                                      {-5, SmoothSurfaceType::None}};
    for (auto [value, type] : fits) EXPECT_EQ(smooth_surface_type_from(value), type) << value;
}

TEST(PolylineKinds, CopiesAreDeepAndNaNIsUnequal) {
    LwPolyline a = lw({{1, 1}}, 0, {0, 0, 1});
    LwPolyline b = a;
    b.vertices[0].bulge = 0.5;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.vertices[0].bulge, 0);
    LwPolyline n = lw({{NaN, 0}}, 0, {0, 0, 1});
    EXPECT_NE(n, n);
}

}  // namespace
}  // namespace dravix
