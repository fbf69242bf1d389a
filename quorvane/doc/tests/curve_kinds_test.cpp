#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"

namespace quorvane::doc {
namespace {

using ostrel::base::testing::expect_near;

using geom::Mat3;
using nlohmann::json;
using geom::PI;
using geom::Vec2;
using geom::Vec3;

constexpr double EPS = 1e-12;
const double ROOT2 = std::sqrt(2.0);
const Mat3 MIRROR_X = Mat3::scale(1.0, -1.0);  // about the x axis
const Mat3 STRETCH = Mat3::scale(2.0, 1.0);

template <class K>
K transformed(K k, const Mat3& m) {
    EntityKind e{std::move(k)};
    e.transform(m);
    return kind_get<K>(e);
}

TEST(XformTest, DerivedQuantities) {
    const Xform stretch{STRETCH};
    EXPECT_EQ(stretch.s, ROOT2);
    EXPECT_EQ(stretch.rot, 0.0);
    EXPECT_FALSE(stretch.mirror);
    const Xform mirror{Mat3::scale(-1.0, 1.0)};
    EXPECT_TRUE(mirror.mirror);
    EXPECT_EQ(mirror.rot, PI);
    const Xform flat{Mat3::scale(0.0, 1.0)};
    EXPECT_FALSE(flat.mirror);
    EXPECT_EQ(flat.s, 0.0);
}

TEST(CurveTransformTest, CirclesAndArcsStayCircularUnderStretch) {
    const Circle c = transformed(Circle{{1, 1, 7}, 1.0}, STRETCH);
    expect_near(c.center, {2, 1, 7}, EPS);
    EXPECT_DOUBLE_EQ(c.radius, ROOT2);

    struct Case {
        const char* name;
        Mat3 m;
        Arc in;
        Arc want;
    };
    const std::vector<Case> cases{
        {"stretch keeps the end angles of a quarter arc", STRETCH, {{0, 0, 2}, 1, 0, PI / 2},
         {{0, 0, 2}, ROOT2, 0, PI / 2}},
        {"mirror swaps the ends", MIRROR_X, {{0, 0, 0}, 3, 0, PI / 2}, {{0, 0, 0}, 3, 3 * PI / 2, 0}},
        {"rotation turns both ends", Mat3::rotate(PI / 2), {{1, 0, 0}, 1, 0, PI / 2}, {{0, 1, 0}, 1, PI / 2, PI}},
        {"identity normalises angles", Mat3::identity(), {{0, 0, 0}, 1, -PI / 2, 5 * PI}, {{0, 0, 0}, 1, 3 * PI / 2, PI}},
        {"stretch moves a diagonal end", STRETCH, {{0, 0, 0}, 1, PI / 4, PI}, {{0, 0, 0}, ROOT2, std::atan(0.5), PI}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Arc got = transformed(c.in, c.m);
        expect_near(got.center, c.want.center, EPS);
        EXPECT_NEAR(got.radius, c.want.radius, EPS);
        EXPECT_NEAR(got.start, c.want.start, EPS);
        EXPECT_NEAR(got.end, c.want.end, EPS);
    }
}

TEST(CurveTransformTest, Ellipses) {
    // Stretched along its major axis, the ellipse grows longer, not wider.
    const Ellipse stretched = transformed(Ellipse{{1, 0, 3}, {1, 0, 5}, 0.5, 0, 2 * PI}, STRETCH);
    EXPECT_EQ(stretched.center, (Vec3{2, 0, 3}));
    EXPECT_EQ(stretched.major, (Vec3{2, 0, 0}));
    EXPECT_EQ(stretched.ratio, 0.25);
    // Stretched across it, the minor axis can become the major one.
    const Ellipse swapped = transformed(Ellipse{{0, 0, 0}, {1, 0, 0}, 0.5, 0, 2 * PI}, Mat3::scale(1.0, 4.0));
    EXPECT_NEAR(std::fabs(swapped.major.y), 2.0, EPS);
    EXPECT_NEAR(swapped.major.x, 0.0, EPS);
    EXPECT_NEAR(swapped.ratio, 0.5, EPS);
    EXPECT_EQ(stretched.start, 0.0);
    EXPECT_EQ(stretched.end, 2 * PI);

    // A closed ellipse keeps its parameters under any matrix.
    for (const Ellipse& closed : {Ellipse{{0, 0, 0}, {1, 0, 0}, 0.5, 1.0, 1.0}, Ellipse{{0, 0, 0}, {1, 0, 0}, 0.5, 0.3, 0.3 + 2 * PI}}) {
        const Ellipse e = transformed(closed, Mat3::rotate(0.7));
        EXPECT_EQ(e.start, closed.start);
        EXPECT_EQ(e.end, closed.end);
    }

    const Ellipse arc{{0, 0, 0}, {1, 0, 0}, 0.5, 0, PI / 2};
    const Ellipse turned = transformed(arc, Mat3::rotate(PI / 2));
    EXPECT_NEAR(turned.start, 0.0, EPS);
    EXPECT_NEAR(turned.end, PI / 2, EPS);
    // Mirrored, the ends swap so that the arc still runs with growing parameter.
    const Ellipse mirrored = transformed(arc, MIRROR_X);
    EXPECT_NEAR(mirrored.start, 3 * PI / 2, EPS);
    EXPECT_NEAR(mirrored.end, 0.0, EPS);
}

// Under any affine matrix the entity is the image of the old curve: every
// mapped point lies on it and the arc ends are the mapped ends. Before, a
// non-uniform matrix kept the old ratio and drew another ellipse.
TEST(CurveTransformTest, EllipseIsTheImageOfTheOldCurve) {
    const Mat3 shear{{1.0, 0.0, 0.8, 1.0, 0.0, 0.0}};
    const std::vector<std::pair<const char*, Mat3>> matrices{
        {"stretch", STRETCH},
        {"squash", Mat3::scale(1.0, 0.1)},
        {"shear", shear},
        {"mirror and stretch", Mat3::then_before(MIRROR_X, Mat3::scale(3.0, 1.0))},
        {"turn then stretch", Mat3::then_before(Mat3::scale(0.5, 2.0), Mat3::rotate(0.6))},
    };
    const Ellipse in{{1, 2, 0}, {2, 1, 0}, 0.4, 0.3, 4.0};
    const geom::Ellipse old = in.curve();
    for (const auto& [name, m] : matrices) {
        SCOPED_TRACE(name);
        const Ellipse out = transformed(in, m);
        const geom::Ellipse now = out.curve();
        EXPECT_LE(out.ratio, 1.0);
        // A mirror reverses the direction of travel, so the ends trade places.
        const bool mirror = m.det() < 0.0;
        expect_near(now.point_at(out.start), m.apply(old.point_at(mirror ? in.end : in.start)), 1e-9);
        expect_near(now.point_at(out.end), m.apply(old.point_at(mirror ? in.start : in.end)), 1e-9);
        for (int i = 1; i < 8; ++i) {
            const Vec2 q = m.apply(old.point_at(in.start + (in.end - in.start) * i / 8.0));
            expect_near(now.point_at(now.param_of(q)), q, 1e-9);
        }
    }
}

TEST(CurveTransformTest, LinesPointsAndRays) {
    const Line line = transformed(Line{{1, 0, 7}, {2, 0, -7}}, Mat3::translate({10, 20}));
    EXPECT_EQ(line, (Line{{11, 20, 7}, {12, 20, -7}}));
    const Point point = transformed(Point{{1, 1, 2}, 0.5}, Mat3::rotate(PI / 2));
    expect_near(point.p, {-1, 1, 2}, EPS);
    EXPECT_EQ(point.angle, 0.5);

    EntityKind ray{std::in_place_index<EntityKind::RayKind>, RayLine{{1, 0, 4}, {3, 0, 5}}};
    ray.transform(Mat3::rotate(PI / 2));
    const RayLine& r = std::get<EntityKind::RayKind>(ray);
    expect_near(r.base, {0, 1, 4}, EPS);
    expect_near(r.dir, {0, 1, 0}, EPS);
    EXPECT_EQ(ray.index(), EntityKind::RayKind);

    EntityKind tiny{std::in_place_index<EntityKind::XLineKind>, RayLine{{0, 0, 0}, {1, 0, 5}}};
    tiny.transform(Mat3::scale(1e-10, 1.0));
    EXPECT_EQ(std::get<EntityKind::XLineKind>(tiny).dir, (Vec3{0, 0, 0}));
}

TEST(CurveTransformTest, ScaleHeightsMovesStoredZAboutTheBase) {
    EntityKind line{Line{{0, 0, 3}, {1, 1, 1}}};
    line.scale_heights(1.0, 2.0);
    EXPECT_EQ(std::get<Line>(line).a.z, 5.0);
    EXPECT_EQ(std::get<Line>(line).b.z, 1.0);
    for (EntityKind k : {EntityKind{Point{{0, 0, 3}}}, EntityKind{Circle{{0, 0, 3}, 1}}, EntityKind{Arc{{0, 0, 3}, 1, 0, 1}},
                         EntityKind{Ellipse{{0, 0, 3}, {1, 0, 3}, 1, 0, 1}},
                         EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{{0, 0, 3}, {1, 0, 3}}}}) {
        k.scale_heights(1.0, 2.0);
        const json v = record::to_value(k);
        const json& at = v.contains("p") ? v["p"] : v.contains("center") ? v["center"] : v["base"];
        EXPECT_EQ(at["z"], 5.0) << k.tag();
    }
    // The direction and major vectors are not points: their z stays.
    EntityKind ellipse{Ellipse{{0, 0, 3}, {1, 0, 3}, 1, 0, 1}};
    ellipse.scale_heights(1.0, 2.0);
    EXPECT_EQ(kind_get<Ellipse>(ellipse).major.z, 3.0);
}

TEST(CurveGripsTest, GripsOfEachKind) {
    struct Case {
        const char* name;
        EntityKind kind;
        std::vector<Vec2> want;
    };
    const std::vector<Case> cases{
        {"line", Line{{0, 0, 0}, {2, 0, 5}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"point", Point{{3, 4, 5}, 1}, {{3, 4}}},
        {"circle", Circle{{1, 1, 0}, 2}, {{1, 1}, {3, 1}, {1, 3}, {-1, 1}, {1, -1}}},
        {"arc with negative radius", Arc{{0, 0, 0}, -2, 0, PI / 2}, {{2, 0}, {ROOT2, ROOT2}, {0, 2}, {0, 0}}},
        {"arc whose ends coincide", Arc{{0, 0, 0}, 1, 0, 0}, {{1, 0}, {-1, 0}, {1, 0}, {0, 0}}},
        {"arc across zero", Arc{{0, 0, 0}, 1, 3 * PI / 2, PI / 2}, {{0, -1}, {1, 0}, {0, 1}, {0, 0}}},
        {"elliptical arc", Ellipse{{1, 0, 0}, {2, 0, 0}, 0.5, 0.5, 1.0}, {{1, 0}, {3, 0}, {1, 1}, {-1, 0}, {1, -1}}},
        {"ray", EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{{1, 1, 0}, {2, 0, 0}}}, {{1, 1}, {3, 1}}},
        {"xline", EntityKind{std::in_place_index<EntityKind::XLineKind>, RayLine{{1, 1, 0}, {0, 5, 0}}}, {{1, 1}, {1, 6}}},
        {"unknown", Unknown{"OLE2FRAME", {{10, "1"}, {20, "4"}, {11, "5"}, {21, "2"}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = c.kind.grips();
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) expect_near(got[i], c.want[i], EPS);
    }
    // The midpoint grip does not overflow near the largest double.
    const double big = std::numeric_limits<double>::max();
    const auto far = EntityKind{Line{{big, big, 0}, {big, -big, 0}}}.grips();
    EXPECT_EQ(far[1], (Vec2{big, 0}));
}

TEST(CurveGripsTest, SplineGripsAreItsFitPointsWhenItHasThem) {
    geom::Spline s;
    s.control = {{0, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(EntityKind{s}.grips(), s.control);
    s.fit = {{5, 5}, {6, 6}};
    EXPECT_EQ(EntityKind{s}.grips(), s.fit);
}

TEST(CurvePrimsTest, PrimitivesOfEachKind) {
    auto arc_seg = [](double r, double start, double end) {
        return Prim{Prim::Seg{geom::Segment::arc(geom::Arc{{0, 0}, r, start, end}, true)}};
    };
    struct Case {
        const char* name;
        EntityKind kind;
        std::vector<Prim> want;
    };
    geom::Spline spline;
    spline.control = {{0, 0}, {1, 1}};
    const std::vector<Case> cases{
        {"line", Line{{0, 0, 1}, {2, 0, 1}}, {Prim::line({0, 0}, {2, 0})}},
        {"point", Point{{3, 4, 5}, 1}, {Prim::point({3, 4})}},
        {"circle with negative radius", Circle{{1, 1, 0}, -1}, {Prim{Prim::Circle{{1, 1}, 1}}}},
        {"arc normalised", Arc{{0, 0, 0}, -3, -PI / 2, 7 * PI}, {arc_seg(3, geom::norm_angle(-PI / 2), geom::norm_angle(7 * PI))}},
        {"ellipse as stored", Ellipse{{1, 2, 0}, {2, 0, 0}, 0.5, -1, 9},
         {Prim{Prim::Ellipse{geom::Ellipse{{1, 2}, {2, 0}, 0.5, -1, 9}}}}},
        {"ray", EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{{1, 1, 0}, {3, 4, 9}}},
         {Prim{Prim::RayLine{{1, 1}, {0.6, 0.8}, true}}}},
        {"xline pointing up the z axis", EntityKind{std::in_place_index<EntityKind::XLineKind>, RayLine{{1, 1, 0}, {0, 0, 5}}},
         {Prim{Prim::RayLine{{1, 1}, {0, 0}, false}}}},
        {"spline", spline, {Prim{Prim::Spline{spline}}}},
        {"unknown", Unknown{"OLE2FRAME", {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = c.kind.prims();
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.want[i]);
    }
    const auto ray = EntityKind{std::in_place_index<EntityKind::RayKind>, RayLine{{0, 0, 0}, {3, 4, 0}}}.prims();
    const auto& r = std::get<Prim::RayLine>(ray[0].kind);
    EXPECT_NEAR(r.dir.x, 0.6, EPS);
    EXPECT_NEAR(r.dir.y, 0.8, EPS);
}

TEST(UnknownKindTest, OnlyOleFramesFollowTheMatrix) {
    const std::vector<RawTag> corners{{10, "1"}, {20, "4"}, {11, "5"}, {21, "2"}};
    EntityKind frame{Unknown{"ole2frame", corners}};
    frame.transform(Mat3::translate({10, 0}));
    EXPECT_EQ(std::get<Unknown>(frame).tags,
              (std::vector<RawTag>{{10, "11"}, {20, "4"}, {11, "15"}, {21, "2"}}));
    EntityKind other{Unknown{"OLEFRAME", corners}};
    other.transform(Mat3::translate({10, 0}));
    EXPECT_EQ(std::get<Unknown>(other).tags, corners);
    frame.scale_heights(0, 2);
    EXPECT_EQ(std::get<Unknown>(frame).tags[0].value, "11");
}

}  // namespace
}  // namespace quorvane::doc
