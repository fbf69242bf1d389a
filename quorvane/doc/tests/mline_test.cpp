#include "quorvane/doc/entities/mline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {
namespace {

using nlohmann::json;

constexpr double PI = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

MLine path(std::vector<geom::Vec2> points, MLineJust just = MLineJust::Zero, bool closed = false) {
    MLine m;
    m.style = "STANDARD";
    m.justification = just;
    m.closed = closed;
    for (geom::Vec2 p : points) m.vertices.push_back({{p.x, p.y, 0.0}, {}});
    return m;
}

void expect_points(const std::vector<geom::Vec2>& got, const std::vector<geom::Vec2>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << what << " #" << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << what << " #" << i;
    }
}

TEST(MLineTest, Miters) {
    struct Case {
        std::string name;
        MLine m;
        std::vector<geom::Vec2> miters;
    };
    MLine start_cap = path({{0, 0}, {10, 0}});
    start_cap.def.start_caps.angle = PI / 4;
    MLine end_cap = path({{0, 0}, {10, 0}});
    end_cap.def.end_caps.angle = PI / 4;
    const std::vector<Case> cases{
        {"corner", path({{0, 0}, {10, 0}, {10, 10}}), {{0, 1}, {-1, 1}, {-1, 0}}},
        {"start cap at 45 degrees", start_cap, {{1, 1}, {0, 1}}},
        {"end cap at 45 degrees", end_cap, {{0, 1}, {-1, 1}}},
        {"reversal", path({{0, 0}, {10, 0}, {0, 0}}), {{0, 1}, {0, 1}, {0, -1}}},
        {"repeated first vertex", path({{0, 0}, {0, 0}, {10, 0}}), {{0, 1}, {0, 1}, {0, 1}}},
        {"all vertices equal", path({{3, 3}, {3, 3}, {3, 3}}), {{0, 1}, {0, 1}, {0, 1}}},
        {"one vertex", path({{5, 5}}), {{0, 1}}},
        {"none", path({}), {}},
    };
    for (const Case& c : cases) expect_points(c.m.miters(), c.miters, c.name);
}

TEST(MLineTest, EveryVertexOfAClosedPathIsACorner) {
    const MLine m = path({{0, 0}, {4, 0}, {0, 4}}, MLineJust::Zero, true);
    const auto miters = m.miters();
    const auto d = m.directions();
    ASSERT_EQ(miters.size(), 3u);
    ASSERT_EQ(d.size(), 3u);
    // Offset 1 lands at distance 1 to the left of both segments at the vertex,
    // the first vertex's incoming segment being the closing one.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(d[(i + 2) % 3].cross(miters[i]), 1.0, 1e-12) << i;
        EXPECT_NEAR(d[i].cross(miters[i]), 1.0, 1e-12) << i;
    }
}

TEST(MLineTest, SharpCornerMiterIsCappedAtTwenty) {
    const double a = PI / 180 * 179;
    const MLine m = path({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}});
    EXPECT_NEAR(m.miters()[1].len(), 20.0, 1e-9);
}

TEST(MLineTest, Offsets) {
    struct Case {
        MLineJust just;
        double scale;
        std::vector<double> want;
    };
    const std::vector<Case> cases{
        {MLineJust::Zero, 1, {0.5, -0.5}}, {MLineJust::Top, 1, {0, -1}},   {MLineJust::Bottom, 1, {1, 0}},
        {MLineJust::Zero, 2, {1, -1}},     {MLineJust::Zero, NaN, {0.5, -0.5}}, {MLineJust::Top, -1, {0, 1}},
    };
    for (const Case& c : cases) {
        MLine m = path({{0, 0}, {10, 0}}, c.just);
        m.scale = c.scale;
        EXPECT_EQ(m.offsets(), c.want) << static_cast<int>(c.just) << " " << c.scale;
    }
    MLine nan_offset = path({}, MLineJust::Top);
    nan_offset.def.elements[0].offset = NaN;
    EXPECT_EQ(nan_offset.offsets()[1], 0.0);  // the largest non-NaN offset, -0.5, is the reference
    MLine no_elements = path({}, MLineJust::Bottom);
    no_elements.def.elements.clear();
    EXPECT_TRUE(no_elements.offsets().empty());
}

// Straight pieces compared end to end, up to the rounding of cos(pi / 2) in a square end's miter.
void expect_lines(const std::vector<geom::Segment>& got, const std::vector<std::vector<geom::Vec2>>& want,
                  const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_TRUE(got[i].as_line()) << what;
        expect_points({got[i].start(), got[i].end()}, want[i], what + " piece " + std::to_string(i));
    }
}

TEST(MLineTest, SegmentsAreTheVisiblePiecesOfTheElementLines) {
    struct Case {
        std::string name;
        std::vector<MLineCut> cuts;  // on the first vertex
        std::vector<std::vector<geom::Vec2>> element0;
    };
    const std::vector<Case> cases{
        {"no cut", {}, {{{0, 0.5}, {10, 0.5}}}},
        {"one cut", {{0, 2, 4}}, {{{0, 0.5}, {2, 0.5}}, {{4, 0.5}, {10, 0.5}}}},
        {"overlapping cuts merge", {{0, 2, 5}, {0, 1, 3}}, {{{0, 0.5}, {1, 0.5}}, {{5, 0.5}, {10, 0.5}}}},
        {"reversed cut", {{0, 4, 2}}, {{{0, 0.5}, {2, 0.5}}, {{4, 0.5}, {10, 0.5}}}},
        {"cut before the start", {{0, -5, 3}}, {{{3, 0.5}, {10, 0.5}}}},
        {"cut over the whole segment", {{0, 0, 12}}, {}},
        {"non-finite end ignored", {{0, 2, INF}, {0, NaN, 4}}, {{{0, 0.5}, {10, 0.5}}}},
        {"missing element ignored", {{7, 2, 4}}, {{{0, 0.5}, {10, 0.5}}}},
    };
    for (const Case& c : cases) {
        MLine m = path({{0, 0}, {10, 0}});
        m.vertices[0].cuts = c.cuts;
        auto want = c.element0;
        want.push_back({{0, -0.5}, {10, -0.5}});
        expect_lines(m.segments(), want, c.name);
    }
}

TEST(MLineTest, SegmentsOfDegeneratePaths) {
    MLine last_cut = path({{0, 0}, {10, 0}});
    last_cut.vertices[1].cuts = {{0, 0, 10}};
    EXPECT_EQ(last_cut.segments().size(), 2u);  // the last vertex of an open path owns no segment

    EXPECT_TRUE(path({{0, 0}}).segments().empty());
    EXPECT_TRUE(path({{0, 0}, {INF, 0}}).segments().empty());
    // The zero-length first segment gives nothing; the second gives both elements.
    EXPECT_EQ(path({{0, 0}, {0, 0}, {10, 0}}).segments().size(), 2u);
    // Closed: the closing segment counts too.
    EXPECT_EQ(path({{0, 0}, {4, 0}, {0, 4}}, MLineJust::Zero, true).segments().size(), 6u);
}

TEST(MLineTest, SegmentsBoundTheWorkOfHugeVertexAndElementCounts) {
    // 6 million element-segment pairs before the one segment that has a length:
    // the work stops first instead of running through them all.
    std::vector<geom::Vec2> points(3000, geom::Vec2{0, 0});
    points.push_back({10, 0});
    MLine m = path(points);
    m.def.elements.assign(2000, MLineElement{});
    EXPECT_TRUE(m.segments().empty());
    m.vertices.erase(m.vertices.begin(), m.vertices.end() - 2);
    EXPECT_EQ(m.segments().size(), 2000u);
}

TEST(MLineTest, JsonDefaultsAndErrors) {
    const json minimal = {{"type", "mLine"}, {"style", "S"}, {"vertices", json::array()}};
    const auto r = record::read<EntityKind>(minimal);
    ASSERT_TRUE(r) << r.error().message();
    const MLine& m = doc::kind_get<MLine>(*r);
    EXPECT_EQ(m.def, MLineStyle::default_style());
    EXPECT_EQ(record::write_text(*r), R"({"type":"mLine","style":"S","def":)" +
                                          record::write_text(MLineStyle::default_style()) +
                                          R"(,"scale":1.0,"justification":"top","closed":false,)"
                                          R"("noStartCaps":false,"noEndCaps":false,"vertices":[]})");

    MLine cut = path({{1, 2}, {3, 4}});
    cut.vertices[0].cuts = {{1, 0.5, 2}};
    const std::string text = record::write_text(EntityKind{cut});
    EXPECT_NE(text.find(R"("vertices":[{"p":{"x":1.0,"y":2.0,"z":0.0},"cuts":[{"element":1,"start":0.5,"end":2.0}]},)"
                        R"({"p":{"x":3.0,"y":4.0,"z":0.0}}]})"),
              std::string::npos)
        << text;
    EXPECT_EQ(record::read<EntityKind>(record::to_value(EntityKind{cut})), EntityKind{cut});

    struct Case {
        json in;
        const char* error;
    };
    const auto with = [&](const std::string& key, json value) {
        json j = minimal;
        j[key] = std::move(value);
        return j;
    };
    const std::vector<Case> cases{
        {json{{"type", "mLine"}, {"vertices", json::array()}}, "missing field `style`"},
        {json{{"type", "mLine"}, {"style", "S"}}, "missing field `vertices`"},
        {with("justification", "middle"), "unknown variant `middle`, expected one of `top`, `zero`, `bottom`"},
        {with("vertices", json::array({json::object()})), "missing field `p`"},
        {with("vertices", {{{"p", {1, 2, 0}}, {"cuts", {{{"element", 0}, {"start", 1}}}}}}), "missing field `end`"},
        {with("vertices", {{{"p", {1, 2, 0}}, {"cuts", {{{"element", -1}, {"start", 1}, {"end", 2}}}}}}),
         "invalid value"},
    };
    for (const Case& c : cases) {
        const auto bad = record::read<EntityKind>(c.in);
        ASSERT_FALSE(bad) << c.in.dump();
        EXPECT_NE(bad.error().message().find(c.error), std::string::npos) << bad.error().message();
    }
}

TEST(MLineTest, Operations) {
    MLine m = path({{1, 0}, {2, 0}});
    m.vertices[0].p.z = 3;
    m.vertices[0].cuts = {{0, 0.25, 0.5}};

    MLine doubled = m;
    transform(doubled, Xform(geom::Mat3::scale(2)));
    EXPECT_EQ(doubled.vertices[1].p, (geom::Vec3{4, 0, 0}));
    EXPECT_EQ(doubled.vertices[0].cuts[0], (MLineCut{0, 0.5, 1.0}));
    EXPECT_EQ(doubled.scale, 2.0);

    MLine mirrored = m;
    transform(mirrored, Xform(geom::Mat3::scale(-1, 1)));
    EXPECT_EQ(mirrored.scale, -1.0);  // the band keeps its side of the mirrored path
    EXPECT_EQ(mirrored.vertices[0].p, (geom::Vec3{-1, 0, 3}));

    MLine raised = m;
    scale_heights(raised, ZScale{1, 2});
    EXPECT_EQ(raised.vertices[0].p.z, 5.0);
    EXPECT_EQ(raised.vertices[1].p.z, -1.0);

    std::vector<geom::Vec2> g;
    grips(m, g);
    EXPECT_EQ(g, (std::vector<geom::Vec2>{{1, 0}, {2, 0}}));

    std::vector<Prim> p;
    prims(m, p);
    std::vector<Prim> want;
    for (const geom::Segment& s : m.segments()) want.push_back(Prim{Prim::Seg{s}});
    EXPECT_EQ(p, want);
    EXPECT_EQ(p.size(), 3u);
}

}  // namespace
}  // namespace quorvane::doc
