#include <gtest/gtest.h>

#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_read/polyline.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

doc::LwPolyline lw(const Pairs& pairs, doc::Common* common_out = nullptr) {
    const auto r = parse(Pairs{{0, "LWPOLYLINE"}} + pairs);
    doc::Common c = common(RecordView(r.tags()));
    const auto k = entities::lwpolyline(r.tags(), c);
    if (common_out) *common_out = c;
    EXPECT_TRUE(k && std::holds_alternative<doc::LwPolyline>(*k));
    return k ? std::get<doc::LwPolyline>(*k) : doc::LwPolyline{};
}

TEST(ReadPolyline, LightweightVertices) {
    const auto p = lw({{20, "9"}, {40, "9"}, {70, "1"}, {10, "1"}, {20, "2"}, {42, "0.5"}, {10, "3"}, {20, "4"}});
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_EQ(p.vertices[0], (geom::PolyVertex{{1, 2}, 0.5, 0, 0}));
    EXPECT_EQ(p.vertices[1], (geom::PolyVertex{{3, 4}, 0, 0, 0}));
    EXPECT_TRUE(p.closed);
}

TEST(ReadPolyline, LightweightTextThatIsNoNumberLeavesTheField) {
    ostrel::dxf::TagList l;
    l.push_str(10, "x");
    l.push(Tag{20, ostrel::dxf::Value::real(4)});
    l.push_str(20, "oops");
    doc::Common c;
    const auto k = entities::lwpolyline(l.tags(), c);
    EXPECT_EQ(std::get<doc::LwPolyline>(*k).vertices, (std::vector<geom::PolyVertex>{{{0, 4}, 0, 0, 0}}));
}

TEST(ReadPolyline, LightweightMirrorAndTilt) {
    doc::Common c;
    const auto m = lw({{10, "3"}, {20, "4"}, {42, "0.5"}, {230, "-1"}}, &c);
    EXPECT_EQ(m.vertices[0], (geom::PolyVertex{{-3, 4}, -0.5, 0, 0}));
    EXPECT_EQ(c.extrusion, (geom::Vec3{0, 0, -1}));

    const auto t = lw({{10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {210, "1"}, {230, "0"}}, &c);
    EXPECT_EQ(c.extrusion, (geom::Vec3{0, 0, 1}));
    ASSERT_EQ(t.vertices.size(), 2u);
    EXPECT_NEAR(t.vertices[1].p.y, 10, 1e-12);
}

TEST(ReadPolyline, RegionPartIsDropped) {
    const auto r = parse({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {1001, "QUORVANE"}, {1000, "REGIONPART"}});
    doc::Common c;
    EXPECT_FALSE(entities::lwpolyline(r.tags(), c));
}

struct Old {
    read_test::Rec rec;
    std::vector<ostrel::dxf::RecordRef> records;
    std::size_t next = 1;
    std::optional<entities::PolylineEntity> got;
};

Pairs vertex(double x, double y, int flags = 0, double bulge = 0) {
    return {{0, "VERTEX"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {42, std::to_string(bulge)},
            {70, std::to_string(flags)}};
}
Pairs face(int a, int b, int c, int d) {
    return {{0, "VERTEX"}, {70, "128"}, {71, std::to_string(a)}, {72, std::to_string(b)}, {73, std::to_string(c)},
            {74, std::to_string(d)}};
}

std::unique_ptr<Old> old(const Pairs& pairs) {
    auto o = std::make_unique<Old>();
    o->rec = parse(pairs);
    o->records = o->rec.records();
    o->got = entities::polyline_entity(o->records, o->next, RecordView(o->records[0].tags));
    return o;
}

TEST(ReadPolyline, OldFormTwoAndThreeDimensional) {
    auto flat = old(Pairs{{0, "POLYLINE"}, {70, "0"}, {40, "0.5"}, {41, "0.3"}} + vertex(0, 0, 0, 1) + vertex(1, 0) +
                    vertex(9, 9, 16) + vertex(2, 0) + Pairs{{0, "SEQEND"}, {0, "LINE"}});
    ASSERT_TRUE(flat->got);
    const auto& pl = std::get<doc::LwPolyline>(flat->got->kind);
    EXPECT_EQ(pl.vertices.size(), 3u);  // the spline frame point is left out
    EXPECT_EQ(pl.const_width, 0.3);
    EXPECT_EQ(flat->next, 6u);  // past the SEQEND

    auto bare = old({{0, "POLYLINE"}, {40, "-1"}, {0, "LINE"}});
    EXPECT_TRUE(std::get<doc::LwPolyline>(bare->got->kind).vertices.empty());
    EXPECT_EQ(std::get<doc::LwPolyline>(bare->got->kind).const_width, 0.0);
    EXPECT_EQ(bare->next, 1u);

    auto p3 = old(Pairs{{0, "POLYLINE"}, {70, "9"}} + vertex(0, 0, 32, 1) + vertex(1, 2, 32));
    const auto& poly = std::get<doc::Polyline3d>(p3->got->kind);
    EXPECT_EQ(poly.points.size(), 2u);
    EXPECT_TRUE(poly.closed);
}

// No polyline record is written with its extrusion, so the old form, like the
// lightweight one, reaches world coordinates on reading: a tilted plane is
// flattened and the entity gets the plain extrusion; a mirrored one flips x.
TEST(ReadPolyline, OldFormInATiltedOrMirroredPlaneReachesTheWorld) {
    auto tilted = old(Pairs{{0, "POLYLINE"}, {70, "0"}, {210, "1"}, {220, "0"}, {230, "0"}} + vertex(0, 0) +
                      vertex(10, 0) + Pairs{{0, "SEQEND"}});
    ASSERT_TRUE(tilted->got);
    EXPECT_EQ(tilted->got->common.extrusion, (geom::Vec3{0, 0, 1}));
    const auto& t = std::get<doc::LwPolyline>(tilted->got->kind);
    ASSERT_EQ(t.vertices.size(), 2u);
    // The OCS x axis of the extrusion (1, 0, 0) is the world y axis.
    EXPECT_NEAR(t.vertices[1].p.x, 0.0, 1e-12);
    EXPECT_NEAR(t.vertices[1].p.y, 10.0, 1e-12);

    auto mirrored = old(Pairs{{0, "POLYLINE"}, {70, "0"}, {230, "-1"}} + vertex(3, 4, 0, 0.5) + vertex(5, 4) +
                        Pairs{{0, "SEQEND"}});
    ASSERT_TRUE(mirrored->got);
    const auto& m = std::get<doc::LwPolyline>(mirrored->got->kind);
    ASSERT_EQ(m.vertices.size(), 2u);
    EXPECT_EQ(m.vertices[0], (geom::PolyVertex{{-3, 4}, -0.5, 0, 0}));
}

TEST(ReadPolyline, PolyfaceMeshKeepsOnlyFacesThatResolveAndItsVerticesAlways) {
    const Pairs verts = vertex(0, 0, 192) + vertex(1, 0, 192) + vertex(1, 1, 192) + vertex(0, 1, 192);
    auto m = old(Pairs{{0, "POLYLINE"}, {70, "64"}} + verts + face(1, 2, 3, 0) + face(1, 2, 9, 0) + Pairs{{0, "SEQEND"}});
    ASSERT_TRUE(m->got);
    const auto& mesh = std::get<doc::PolyfaceMesh>(m->got->kind);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.faces, (std::vector<doc::MeshFace>{{1, 2, 3, 0}}));

    // A mesh left with its vertices alone, faces that do not resolve or
    // none at all, is still the file's record.
    for (const Pairs& faces : {face(5, 6, 7, 0), Pairs{}}) {
        auto bare = old(Pairs{{0, "POLYLINE"}, {70, "64"}} + verts + faces + Pairs{{0, "SEQEND"}});
        ASSERT_TRUE(bare->got);
        const auto& kept = std::get<doc::PolyfaceMesh>(bare->got->kind);
        EXPECT_EQ(kept.vertices.size(), 4u);
        EXPECT_TRUE(kept.faces.empty());
        EXPECT_EQ(bare->next, bare->records.size());
    }
}

TEST(ReadPolyline, PolygonMeshes) {
    struct Case {
        const char* what;
        int flags;
        Pairs counts;
        int vertices;
        std::optional<std::size_t> faces;
    };
    const std::vector<Case> cases{
        {"3 x 4 open", 16, {{71, "3"}, {72, "4"}}, 12, 6},
        {"3 x 4 closed both ways", 16 + 1 + 32, {{71, "3"}, {72, "4"}}, 12, 12},
        {"surplus vertices by the third rule", 16, {{71, "3"}, {72, "4"}}, 14, 6},
        {"smoothed counts when the first do not match", 16, {{71, "2"}, {72, "2"}, {73, "3"}, {74, "3"}}, 9, 4},
        {"too few vertices", 16, {{71, "3"}, {72, "4"}}, 5, std::nullopt},
        {"a count below 2", 16, {{71, "1"}, {72, "4"}}, 4, std::nullopt},
        {"negative counts", 16, {{71, "-3"}, {72, "-4"}}, 12, std::nullopt},
        {"huge counts", 16, {{71, "4294967296"}, {72, "4294967296"}}, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        Pairs p = Pairs{{0, "POLYLINE"}, {70, std::to_string(c.flags)}} + c.counts;
        for (int k = 0; k < c.vertices; ++k) p = p + vertex(k, k * 2, 64);
        auto m = old(p + Pairs{{0, "SEQEND"}});
        ASSERT_EQ(m->got.has_value(), c.faces.has_value()) << c.what;
        if (!m->got) continue;
        EXPECT_EQ(1 + m->got->extra.size(), *c.faces) << c.what;
        EXPECT_EQ(m->got->kind.index(), doc::EntityKind::Face3dKind) << c.what;
    }
}

TEST(ReadPolyline, PolygonMeshFaceCorners) {
    Pairs p{{0, "POLYLINE"}, {70, "16"}, {71, "2"}, {72, "2"}};
    for (int k = 0; k < 4; ++k) p = p + vertex(k, 0);
    auto m = old(p);
    const auto& f = doc::kind_get<doc::Face3d>(m->got->kind);
    EXPECT_EQ(f.corners[0].x, 0);
    EXPECT_EQ(f.corners[1].x, 1);
    EXPECT_EQ(f.corners[2].x, 3);
    EXPECT_EQ(f.corners[3].x, 2);
}

}  // namespace
