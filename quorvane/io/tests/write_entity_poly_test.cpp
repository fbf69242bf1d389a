#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/io/tests/write_entity_fixture.hpp"

namespace quorvane::io {
namespace {

using namespace write_entity_test;
using Strings = std::vector<std::string>;

doc::HatchLoop square(double x, double size, bool outer) {
    doc::HatchLoop l;
    l.outer = outer;
    l.vertices = {{{x, 0}, 0, 0, 0}, {{x + size, 0}, 0.5, 0, 0}, {{x + size, size}, 0, 0, 0}, {{x, size}, 0, 0, 0}};
    return l;
}

geom::Spline control_spline() {
    geom::Spline s;
    s.degree = 3;
    s.control = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    return s;
}

TEST(WriteEntityPoly, EveryKindReadsBackAsWritten) {
    doc::LwPolyline lw;
    lw.vertices = {{{0, 0}, 0.5, 0, 0}, {{2, 0}, 0, 0.25, 1}, {{2, 3}, -1, 0, 0}};
    lw.closed = true;
    lw.plinegen = true;
    lw.elevation = 1.5;
    doc::Common thick;
    thick.thickness = 2;
    doc::LwPolyline wide;
    wide.vertices = {{{0, 0}, 0, 0, 0}, {{1, 1}, 0, 0, 0}};
    wide.const_width = 0.5;

    doc::Polyline3d p3{{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, true};
    doc::PolyfaceMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}};
    mesh.faces = {{1, -2, 3, 0}, {1, 3, -4, 0}};

    doc::Region region;
    region.loops = {square(0, 10, true), square(2, 3, false), square(20, 5, true)};

    geom::Spline rational = control_spline();
    rational.weights = {1, 0.5, 2, 1};
    geom::Spline closed = control_spline();
    closed.closed = true;

    const std::vector<std::pair<std::string, doc::Entity>> cases{
        {"lightweight polyline", make(0x40, lw, thick)},
        {"constant width", make(0x41, wide)},
        {"3d polyline", make(0x42, p3)},
        {"polyface mesh", make(0x43, mesh)},
        {"region", make(0x44, region)},
        {"spline", make(0x45, control_spline())},
        {"rational spline", make(0x46, rational)},
        {"closed spline", make(0x47, closed)},
    };
    for (const auto& [what, e] : cases) expect_same(e, read_back(e), what);
}

TEST(WriteEntityPoly, LightweightPolylineGroups) {
    doc::LwPolyline lw;
    lw.vertices = {{{1, 2}, 0, 0, 0}, {{3, 4}, 0, 0, 1}, {{5, 6}, 0.5, 0, 0}};
    lw.closed = true;
    lw.plinegen = true;
    const Pairs p = write(make(0x40, lw))->pairs();
    const Pairs body(p.begin() + 6, p.end());
    const Pairs want{{90, "3"},   {70, "129"}, {10, "1.0"}, {20, "2.0"}, {10, "3.0"}, {20, "4.0"},
                     {40, "0.0"}, {41, "1.0"}, {10, "5.0"}, {20, "6.0"}, {42, "0.5"}};
    EXPECT_EQ(body, want);
}

TEST(WriteEntityPoly, VertexRecordsTakeHandlesInOutputOrder) {
    doc::Common c;
    c.layer = "Pipes";
    c.color = color::Color::index(1);
    const auto out = write(make(0x42, doc::Polyline3d{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false}, c), {}, true);
    const Pairs p = out->pairs();
    EXPECT_EQ(record_names(p), (Strings{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(values(p, 5), (Strings{"42", "1000", "1001", "1002", "1003"}));
    EXPECT_EQ(values(p, 67), (Strings{"1"}));  // the main record only
    const Pairs vertex{{0, "VERTEX"},   {5, "1000"}, {330, "42"}, {100, "AcDbEntity"}, {8, "Pipes"},
                       {100, "AcDbVertex"}, {100, "AcDb3dPolylineVertex"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
                       {70, "32"}};
    EXPECT_EQ(record_at(p, 1), vertex);
    EXPECT_EQ(record_at(p, 4), (Pairs{{0, "SEQEND"}, {5, "1003"}, {330, "42"}, {100, "AcDbEntity"}, {8, "Pipes"}}));

    const Pairs empty = write(make(0x42, doc::Polyline3d{}))->pairs();
    EXPECT_EQ(record_names(empty), (Strings{"POLYLINE", "SEQEND"}));
    EXPECT_EQ(values(empty, 70), (Strings{"8"}));
}

TEST(WriteEntityPoly, PolyfaceFaceRecords) {
    doc::PolyfaceMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.faces = {{1, -2, 3, 0}, {0, 0, 0, 0}, {1, 2, 9, 0}};
    const Pairs p = write(make(0x43, mesh))->pairs();
    EXPECT_EQ(record_names(p), (Strings{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(values(record_at(p, 0), 72), (Strings{"1"}));
    const Pairs face = record_at(p, 4);
    EXPECT_EQ(Pairs(face.begin() + 5, face.end()),
              (Pairs{{100, "AcDbFaceRecord"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "128"}, {71, "1"},
                     {72, "-2"}, {73, "3"}}));

    mesh.faces = {{0, 0, 0, 0}};
    const Pairs none = write(make(0x43, mesh))->pairs();
    EXPECT_EQ(values(record_at(none, 0), 72), (Strings{"0"}));
    EXPECT_EQ(record_names(none).size(), 5u);  // the mesh, three vertices, the end marker
}

TEST(WriteEntityPoly, LargePolyfaceBecomesFaces) {
    doc::PolyfaceMesh mesh;
    for (int k = 0; k < 40000; ++k) mesh.vertices.push_back({static_cast<double>(k), 0, 0});
    mesh.faces = {{1, 2, 3, 0}, {0, 0, 0, 0}, {4, 5, 6, 7}};
    doc::Common c;
    c.layer = "Mesh";
    const auto out = write(make(0x43, mesh, c));
    const Pairs p = out->pairs();
    EXPECT_EQ(record_names(p), (Strings{"3DFACE", "3DFACE"}));
    EXPECT_EQ(values(p, 5), (Strings{"43", "1000"}));
    EXPECT_EQ(values(p, 8), (Strings{"Mesh", "Mesh"}));
}

TEST(WriteEntityPoly, RegionLoopsAreSeparatePolylines) {
    doc::Region region;
    region.loops = {square(0, 10, true), square(2, 3, false), square(20, 5, true)};
    doc::Common c;
    c.layer = "Areas";
    const Pairs p = write(make(0x44, region, c), {}, true)->pairs();
    EXPECT_EQ(record_names(p), (Strings{"LWPOLYLINE", "LWPOLYLINE", "LWPOLYLINE"}));
    EXPECT_EQ(values(p, 5), (Strings{"44", "1000", "1001"}));
    EXPECT_EQ(values(p, 8), (Strings{"Areas", "Areas", "Areas"}));
    EXPECT_EQ(values(p, 67).size(), 3u);  // each record stands for the region in the layout

    EXPECT_TRUE(write(make(0x44, doc::Region{}))->w.tags.empty());
}

TEST(WriteEntityPoly, SplineFlags) {
    struct Case {
        std::string what;
        bool closed;
        std::vector<double> knots;
        std::vector<double> weights;
        std::string flags;
    };
    const std::vector<Case> cases{
        {"open", false, {0, 0, 0, 0, 1, 1, 1, 1}, {}, "8"},
        {"open rational", false, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 1, 1}, "12"},
        {"closed clamped", true, {0, 0, 0, 0, 1, 1, 1, 1}, {}, "9"},
        {"closed uniform", true, {0, 1, 2, 3, 4, 5, 6, 7}, {}, "11"},
        {"closed without knots", true, {}, {}, "9"},
        {"closed with fewer knots than the degree", true, {0, 0}, {}, "11"},
        {"closed uniform rational", true, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1}, "15"},
    };
    for (const Case& c : cases) {
        geom::Spline s = control_spline();
        s.closed = c.closed;
        s.knots = c.knots;
        s.weights = c.weights;
        EXPECT_EQ(values(write(make(1, s))->pairs(), 70), (Strings{c.flags})) << c.what;
    }
}

TEST(WriteEntityPoly, SplineGroups) {
    geom::Spline s = control_spline();
    s.control.resize(3);
    s.knots = {0, 0, 0, 1, 1, 1};
    s.degree = 2;
    s.weights = {1, 0.5};
    const Pairs p = write(make(1, s))->pairs();
    const Pairs body(p.begin() + 6, p.end());
    const Pairs want{{70, "12"}, {71, "2"}, {72, "6"}, {73, "3"}, {74, "0"}, {42, "0.0000000001"}, {43, "0.0000000001"},
                     {40, "0.0"}, {40, "0.0"}, {40, "0.0"}, {40, "1.0"}, {40, "1.0"}, {40, "1.0"},
                     {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {41, "1.0"},
                     {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {41, "0.5"},
                     {10, "3.0"}, {20, "2.0"}, {30, "0.0"}};
    EXPECT_EQ(body, want);

    geom::Spline fitted;
    fitted.degree = 3;
    fitted.fit = {{0, 0}, {1, 1}};
    fitted.fit_opts.tolerance = 0.01;
    fitted.fit_opts.end_tangent = geom::Vec2{1, 0};
    const Pairs f = write(make(1, fitted))->pairs();
    EXPECT_EQ(values(f, 74), (Strings{"2"}));
    EXPECT_EQ(values(f, 44), (Strings{"0.01"}));
    EXPECT_TRUE(values(f, 12).empty());
    EXPECT_EQ(values(f, 13), (Strings{"1.0"}));
    EXPECT_EQ(values(f, 11), (Strings{"0.0", "1.0"}));
}

TEST(WriteEntityPoly, Helix) {
    doc::Helix h;
    h.center = {1, 2, 3};
    h.base_radius = 2;
    h.top_radius = 2;
    h.height = 10;
    h.turns = 4;
    h.start_angle = M_PI / 2;
    h.ccw = false;
    h.constrain = doc::HelixConstrain::Turns;
    const Pairs p = write(make(0x50, h))->pairs();
    const Strings markers = values(p, 100);
    EXPECT_EQ(markers, (Strings{"AcDbEntity", "AcDbSpline", "AcDbHelix"}));
    EXPECT_EQ(values(p, 90), (Strings{"29"}));
    EXPECT_EQ(values(p, 42).back(), "2.5");
    EXPECT_EQ(values(p, 290), (Strings{"0"}));
    EXPECT_EQ(values(p, 280), (Strings{"1"}));
    EXPECT_EQ(values(p, 74), (Strings{"0"}));
    EXPECT_TRUE(values(p, 41).size() == 1 && values(p, 44).empty());  // turns only: no weights, no fit data

    const std::optional<doc::Entity> back = read_back(make(0x50, h));
    ASSERT_TRUE(back);
    const auto& r = doc::kind_get<doc::Helix>(back->kind);
    EXPECT_EQ(r.center, h.center);
    EXPECT_NEAR(r.base_radius, 2, 1e-12);
    EXPECT_NEAR(r.height, 10, 1e-12);
    EXPECT_NEAR(r.turns, 4, 1e-12);
    EXPECT_NEAR(r.start_angle, M_PI / 2, 1e-12);
    EXPECT_EQ(r.ccw, false);
    EXPECT_EQ(r.constrain, doc::HelixConstrain::Turns);

    h.turns = 0;
    EXPECT_EQ(values(write(make(0x50, h))->pairs(), 42).back(), "0.0");
}

}  // namespace
}  // namespace quorvane::io
