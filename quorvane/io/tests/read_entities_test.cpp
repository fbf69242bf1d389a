#include <gtest/gtest.h>

#include <cmath>

#include "quorvane/base/numeric.hpp"
#include "quorvane/io/dxf_read/entities.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

constexpr double kEps = 1e-12;

std::optional<entities::EntityParts> read(const Pairs& pairs, std::uint64_t table_budget = 4'000'000) {
    const auto r = parse(pairs);
    hatch::HatchBudget hb;
    return entities::entity_with_table_budget(std::string(pairs.front().second), r.tags(), table_budget, hb);
}

template <class K>
K kind_of(const Pairs& pairs) {
    const auto e = read(pairs);
    EXPECT_TRUE(e);
    const K* k = e ? doc::kind_if<K>(e->second) : nullptr;
    EXPECT_NE(k, nullptr);
    return k ? *k : K{};
}

TEST(ReadEntities, ArcsUnderAFlippedExtrusion) {
    struct Case {
        double start_deg, end_deg;
        double want_start, want_end;
    };
    const std::vector<Case> cases{
        {0, 90, PI / 2, PI},
        {90, 180, 0, PI / 2},
        {270, 360, PI, 3 * PI / 2},
        {-30, 30, 5 * PI / 6, 7 * PI / 6},
    };
    for (const Case& c : cases) {
        const auto a = kind_of<doc::Arc>({{0, "ARC"}, {10, "1"}, {20, "2"}, {40, "3"}, {50, std::to_string(c.start_deg)},
                                          {51, std::to_string(c.end_deg)}, {210, "0"}, {220, "0"}, {230, "-1"}});
        EXPECT_NEAR(a.center.x, -1, kEps);
        EXPECT_NEAR(a.center.y, 2, kEps);
        EXPECT_NEAR(a.start, c.want_start, 1e-9) << c.start_deg;
        EXPECT_NEAR(a.end, c.want_end, 1e-9) << c.start_deg;
    }
    const auto plain = kind_of<doc::Arc>({{0, "ARC"}, {10, "1"}, {40, "3"}, {50, "0"}, {51, "450"}});
    EXPECT_NEAR(plain.end, 2.5 * PI, kEps);  // not reduced without a mirror
}

TEST(ReadEntities, EllipseUnderAFlippedExtrusion) {
    const Pairs flip{{210, "0"}, {220, "0"}, {230, "-1"}};
    const auto full = kind_of<doc::Ellipse>(Pairs{{0, "ELLIPSE"}, {11, "2"}, {41, "0"}, {42, "6.283185307179586"}} + flip);
    EXPECT_EQ(full.start, 0.0);
    EXPECT_EQ(full.end, TAU);
    const auto part = kind_of<doc::Ellipse>(Pairs{{0, "ELLIPSE"}, {11, "2"}, {40, "5"}, {41, "0.5"}, {42, "1.0"}} + flip);
    EXPECT_NEAR(part.start, TAU - 1.0, kEps);
    EXPECT_NEAR(part.end, TAU - 0.5, kEps);
    EXPECT_EQ(part.ratio, 1.0);
}

TEST(ReadEntities, CircleRadius) {
    EXPECT_EQ(kind_of<doc::Circle>({{0, "CIRCLE"}, {40, "-5"}}).radius, 5.0);
    EXPECT_EQ(kind_of<doc::Circle>({{0, "CIRCLE"}, {40, "x"}}).radius, 0.0);
    EXPECT_EQ(kind_of<doc::Circle>({{0, "CIRCLE"}}).radius, 1.0);
}

TEST(ReadEntities, NamesAreComparedExactly) {
    for (const char* name : {"line", "LINE ", "POLYLINE", "ACAD_PROXY_ENTITY"}) {
        const auto e = read({{0, name}, {8, "A"}, {10, "1"}});
        ASSERT_TRUE(e) << name;
        const auto* u = std::get_if<doc::Unknown>(&e->second);
        ASSERT_NE(u, nullptr) << name;
        EXPECT_EQ(u->dxf_type, name);
        EXPECT_EQ(u->tags.size(), 2u);
        EXPECT_EQ(u->tags[1].value, "1.0");
        EXPECT_EQ(e->first.layer, "A");
    }
}

TEST(ReadEntities, SolidCorners) {
    const auto three = read({{0, "SOLID"}, {10, "0"}, {11, "1"}, {12, "2"}, {22, "3"}});
    const auto& s = doc::unboxed(std::get<doc::EntityKind::SolidKind>(three->second));
    EXPECT_EQ(s.corners[3], (geom::Vec3{2, 3, 0}));
    const auto bad13 = read({{0, "TRACE"}, {12, "2"}, {13, "x"}, {23, "7"}, {33, "8"}});
    EXPECT_EQ(bad13->second.index(), doc::EntityKind::TraceKind);
    EXPECT_EQ(doc::unboxed(std::get<doc::EntityKind::TraceKind>(bad13->second)).corners[3], (geom::Vec3{0, 7, 8}));
}

TEST(ReadEntities, InsertCountsAndMirror) {
    const auto grid = kind_of<doc::Insert>({{0, "INSERT"}, {2, "B"}, {70, "0"}, {71, "50000"}});
    EXPECT_EQ(grid.cols, 1u);
    EXPECT_EQ(grid.rows, 10000u);
    EXPECT_EQ(grid.block, "B");

    const auto m = kind_of<doc::Insert>({{0, "INSERT"}, {10, "3"}, {41, "2"}, {50, "30"}, {44, "4"}, {230, "-1"}});
    EXPECT_EQ(m.scale.x, -2.0);
    EXPECT_NEAR(m.rotation, -PI / 6, kEps);
    EXPECT_EQ(m.col_spacing, -4.0);
    EXPECT_NEAR(m.insert.x, -3, kEps);

    const auto tilted = kind_of<doc::Insert>({{0, "INSERT"}, {10, "3"}, {41, "2"}, {210, "0.3"}, {230, "-1"}});
    EXPECT_EQ(tilted.scale.x, 2.0);
    EXPECT_EQ(tilted.insert.x, 3.0);
}

TEST(ReadEntities, DimensionKinds) {
    using K = doc::DimKind::Kind;
    struct Case {
        const char* flags;
        K kind;
        bool x_type;
    };
    const std::vector<Case> cases{{"32", K::Linear, false}, {"70", K::Ordinate, true}, {"7", K::Aligned, false},
                                  {"8", K::ArcLength, false}, {"5", K::Angular3P, false}, {"12", K::Aligned, false}};
    for (const Case& c : cases) {
        const auto d = kind_of<doc::Dimension>({{0, "DIMENSION"}, {70, c.flags}});
        EXPECT_EQ(d.kind.kind(), c.kind) << c.flags;
        EXPECT_EQ(d.kind.x_type(), c.x_type) << c.flags;
    }
    const auto d = kind_of<doc::Dimension>({{0, "DIMENSION"}, {2, ""}, {2, "*D1"}, {1, "a^Jb"}, {70, "128"}});
    EXPECT_FALSE(d.block);
    EXPECT_EQ(d.text, "a^Jb");
    EXPECT_EQ(d.style, "Standard");
    EXPECT_TRUE(d.user_text_pos);
}

TEST(ReadEntities, Viewports) {
    const auto v = kind_of<doc::Viewport>({{0, "VIEWPORT"}, {69, "40000"}, {340, "2A"}});
    EXPECT_EQ(v.id, 0u);
    EXPECT_TRUE(v.on);
    EXPECT_FALSE(v.locked);
    EXPECT_FALSE(v.clip);
    const auto off = kind_of<doc::Viewport>({{0, "VIEWPORT"}, {69, "2"}, {90, "131072"}});
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.id, 2u);
    const auto clipped = kind_of<doc::Viewport>({{0, "VIEWPORT"}, {90, "65536"}, {340, "2A"}});
    EXPECT_EQ(clipped.clip, doc::Handle{0x2A});

    const Pairs marked{{0, "VIEWPORT"}, {1001, "QUORVANE"}, {1000, "PAPERVIEW"}};
    EXPECT_FALSE(read(marked));
}

TEST(ReadEntities, SmallKinds) {
    const auto t = kind_of<doc::Tolerance>({{0, "TOLERANCE"}, {11, "0"}, {31, "1"}});
    EXPECT_EQ(t.dir, (geom::Vec3{1, 0, 0}));
    EXPECT_EQ(t.style, "Standard");

    const auto l = kind_of<doc::Leader>({{0, "LEADER"}, {10, "1"}, {20, "2"}, {10, "3"}, {10, "5"}, {20, "6"}});
    ASSERT_EQ(l.vertices.size(), 3u);
    EXPECT_EQ(l.vertices[1], (geom::Vec3{3, 0, 0}));
    EXPECT_TRUE(l.arrow);

    const auto w = kind_of<doc::Wipeout>({{0, "WIPEOUT"}, {10, "10"}, {20, "10"}, {11, "1"}, {22, "1"}, {14, "0"}, {24, "0"}});
    EXPECT_EQ(w.boundary, (std::vector<geom::Vec2>{{10.5, 10.5}}));

    // Two corners of a rectangular boundary (71 = 1) stand for the closed
    // rectangle; a polygonal one (71 = 2) keeps its points as they are.
    const Pairs frame{{0, "WIPEOUT"}, {10, "30"}, {20, "30"}, {11, "40"}, {22, "40"},
                      {14, "-0.5"},   {24, "0.5"}, {14, "0.5"}, {24, "-0.5"}};
    const auto rect = kind_of<doc::Wipeout>(frame + Pairs{{71, "1"}});
    EXPECT_EQ(rect.boundary, (std::vector<geom::Vec2>{{30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}}));
    EXPECT_EQ(kind_of<doc::Wipeout>(frame + Pairs{{71, "2"}}).boundary,
              (std::vector<geom::Vec2>{{30, 30}, {70, 70}}));
}

TEST(ReadEntities, ToleranceTextIsCutByCharacters) {
    std::string text;
    for (int k = 0; k < 4100; ++k) text += "é";
    const auto t = kind_of<doc::Tolerance>({{0, "TOLERANCE"}, {1, text}});
    EXPECT_EQ(t.text.size(), 4096u * 2);
}

TEST(ReadEntities, HatchUnderAFlippedExtrusion) {
    const Pairs hatch{{0, "HATCH"}, {2, "ANSI31"}, {70, "0"}, {91, "1"}, {92, "3"},  {72, "1"},  {73, "1"},
                      {93, "2"},    {10, "1"},     {20, "2"},  {42, "0.5"}, {10, "3"}, {20, "4"}, {42, "0"},
                      {52, "30"},   {210, "0"},    {220, "0"}, {230, "-1"}};
    const auto e = read(hatch);
    ASSERT_TRUE(e);
    const auto& h = doc::kind_get<doc::Hatch>(e->second);
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_EQ(h.loops[0].vertices[0].p, (geom::Vec2{-1, 2}));
    EXPECT_EQ(h.loops[0].vertices[0].bulge, -0.5);
    EXPECT_NEAR(h.angle, 5 * PI / 6, 1e-12);
    EXPECT_EQ(e->first.extrusion.z, -1.0);

    EXPECT_FALSE(read({{0, "HATCH"}, {2, "SOLID"}}));
}

TEST(ReadEntities, TiltedHatchIsFlattened) {
    const Pairs hatch{{0, "HATCH"}, {91, "1"},  {92, "2"}, {72, "0"}, {93, "3"}, {10, "0"},
                      {20, "0"},    {10, "10"}, {20, "0"}, {10, "0"}, {20, "5"}, {210, "1"}, {230, "0"}};
    const auto e = read(hatch);
    ASSERT_TRUE(e);
    const auto& h = doc::kind_get<doc::Hatch>(e->second);
    EXPECT_EQ(e->first.extrusion, (geom::Vec3{0, 0, 1}));
    ASSERT_EQ(h.loops[0].vertices.size(), 3u);
    EXPECT_NEAR(h.loops[0].vertices[1].p.y, 10, 1e-12);
    EXPECT_NEAR(h.elevation, 5.0 / 3.0, 1e-12);
}

}  // namespace
