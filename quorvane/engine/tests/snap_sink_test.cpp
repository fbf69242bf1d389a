#include "quorvane/engine/snap/sink.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace quorvane::engine::snap {
namespace {

using doc::EntityKind;
using geom::Vec3;
namespace m = osmode;

constexpr double PI = std::numbers::pi;
constexpr std::uint32_t ALL = 0xFFFF | m::HATCHES;

struct Collected {
    std::vector<Candidate> candidates;
    std::vector<doc::Prim> prims;
};

Sink sink_for(Collected& c, std::uint32_t modes, Vec2 cursor = {}, double r = 1e6) {
    return Sink{c.candidates, c.prims, r, geom::Bounds2{cursor - Vec2{r, r}, cursor + Vec2{r, r}}, modes};
}

// What an entity of the searched space offers: insertion points, then itself.
Collected offer(const EntityKind& kind, std::uint32_t modes) {
    Collected c;
    Sink s = sink_for(c, modes);
    s.insertion(kind);
    s.object(kind, std::nullopt);
    return c;
}

EntityKind ray(bool is_ray) {
    return is_ray ? EntityKind(std::in_place_index<EntityKind::RayKind>, doc::RayLine{{1, 2, 0}, {1, 0, 0}})
                  : EntityKind(std::in_place_index<EntityKind::XLineKind>, doc::RayLine{{1, 2, 0}, {1, 0, 0}});
}

EntityKind text(doc::HAlign h, doc::VAlign v) {
    doc::Text t;
    t.insert = {1, 1, 0};
    t.align_pt = Vec3{5, 5, 0};
    t.halign = h;
    t.valign = v;
    return EntityKind(doc::Boxed<doc::Text>(t));
}

EntityKind polyline(std::vector<geom::PolyVertex> v, bool closed) {
    doc::LwPolyline p;
    p.vertices = std::move(v);
    p.closed = closed;
    return EntityKind(p);
}

EntityKind spline(std::vector<Vec2> control, bool closed) {
    geom::Spline s = geom::Spline::from_control(std::move(control), 1);
    s.closed = closed;
    return EntityKind(doc::Boxed<geom::Spline>(s));
}

EntityKind ellipse(double start, double end) {
    return EntityKind(doc::Boxed<doc::Ellipse>(doc::Ellipse{{0, 0, 0}, {10, 0, 0}, 0.5, start, end}));
}

void expect_candidates(const std::vector<Candidate>& got, const std::vector<Candidate>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].mode, want[i].mode) << what << " #" << i;
        EXPECT_NEAR(got[i].point.x, want[i].point.x, 1e-9) << what << " #" << i;
        EXPECT_NEAR(got[i].point.y, want[i].point.y, 1e-9) << what << " #" << i;
    }
}

TEST(SnapCandidates, EachKindOffersItsPointsInOrder) {
    doc::Solid solid;
    solid.corners = {Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{0, 3, 0}, Vec3{4, 3, 0}};
    const struct {
        const char* what;
        EntityKind kind;
        std::uint32_t modes;
        std::vector<Candidate> want;
    } cases[] = {
        {"line", EntityKind(doc::Line{{0, 0, 0}, {10, 0, 0}}), ALL,
         {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {10, 0}}, {m::MIDPOINT, {5, 0}}}},
        {"arc over 90°", EntityKind(doc::Arc{{0, 0, 0}, 10, 80 * PI / 180, 100 * PI / 180}), m::QUADRANT,
         {{m::QUADRANT, {0, 10}}}},
        {"arc without quadrant", EntityKind(doc::Arc{{0, 0, 0}, 10, 10 * PI / 180, 80 * PI / 180}), m::QUADRANT, {}},
        {"arc", EntityKind(doc::Arc{{0, 0, 0}, 2, 0, PI}), m::ENDPOINT | m::MIDPOINT | m::CENTER,
         {{m::ENDPOINT, {2, 0}}, {m::ENDPOINT, {-2, 0}}, {m::MIDPOINT, {0, 2}}, {m::CENTER, {0, 0}}}},
        {"circle", EntityKind(doc::Circle{{1, 1, 0}, 2}), ALL,
         {{m::CENTER, {1, 1}}, {m::QUADRANT, {3, 1}}, {m::QUADRANT, {1, 3}}, {m::QUADRANT, {-1, 1}}, {m::QUADRANT, {1, -1}}}},
        {"full ellipse", ellipse(0, 0), m::ENDPOINT | m::MIDPOINT | m::CENTER | m::QUADRANT,
         {{m::CENTER, {0, 0}}, {m::QUADRANT, {10, 0}}, {m::QUADRANT, {0, 5}}, {m::QUADRANT, {-10, 0}}, {m::QUADRANT, {0, -5}}}},
        {"elliptical arc", ellipse(0, PI / 2), m::ENDPOINT | m::QUADRANT,
         {{m::QUADRANT, {10, 0}}, {m::QUADRANT, {0, 5}}, {m::ENDPOINT, {10, 0}}, {m::ENDPOINT, {0, 5}}}},
        {"open spline", spline({{0, 0}, {10, 0}}, false), ALL,
         {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {10, 0}}, {m::MIDPOINT, {5, 0}}}},
        {"closed spline", spline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true), ALL, {{m::GEOMETRIC_CENTER, {5, 5}}}},
        {"ray", ray(true), ALL, {{m::ENDPOINT, {1, 2}}}},
        {"xline", ray(false), ALL, {}},
        {"point", EntityKind(doc::Point{{3, 4, 0}, 0}), ALL, {{m::NODE, {3, 4}}}},
        {"middle text", text(doc::HAlign::Middle, doc::VAlign::Baseline), ALL, {{m::INSERTION, {5, 5}}}},
        {"fit text", text(doc::HAlign::Fit, doc::VAlign::Baseline), ALL, {{m::INSERTION, {1, 1}}}},
        {"left top text", text(doc::HAlign::Left, doc::VAlign::Top), ALL, {{m::INSERTION, {5, 5}}}},
        {"solid", EntityKind(std::in_place_index<EntityKind::SolidKind>, doc::Boxed<doc::Solid>(solid)), m::ENDPOINT,
         {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {4, 0}}, {m::ENDPOINT, {0, 3}}, {m::ENDPOINT, {4, 3}}}},
        // A negative bulge runs clockwise: its end-angle point, where it starts, comes first.
        {"clockwise bulge", polyline({{{0, 0}, -1}, {{10, 0}, 0}}, false), m::ENDPOINT,
         {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {10, 0}}}},
        {"square", polyline({{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true), m::GEOMETRIC_CENTER,
         {{m::GEOMETRIC_CENTER, {5, 5}}}},
        {"collinear", polyline({{{0, 0}}, {{5, 0}}, {{10, 0}}}, true), m::GEOMETRIC_CENTER, {}},
        {"open square", polyline({{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, false), m::GEOMETRIC_CENTER, {}},
    };
    for (const auto& c : cases) expect_candidates(offer(c.kind, c.modes).candidates, c.want, c.what);
}

TEST(SnapCandidates, ArcTravelDecidesWhichEndComesFirst) {
    const geom::Arc arc{{0, 0}, 1, 0, PI / 2};
    for (const bool ccw : {true, false}) {
        Collected c;
        sink_for(c, m::ENDPOINT).primitive(EntityKind::LwPolylineKind, {doc::Prim::Seg{geom::Segment::arc(arc, ccw)}});
        ASSERT_EQ(c.candidates.size(), 2u);
        EXPECT_NEAR(c.candidates[0].point.x, ccw ? 1 : 0, 1e-12);
        EXPECT_EQ(c.prims.size(), 1u);
    }
}

TEST(SnapCandidates, HatchesNeedTheirBit) {
    doc::Hatch h;
    h.pattern = "SOLID";
    h.solid = true;
    doc::HatchLoop loop;
    loop.vertices = {{{0, 0}}, {{4, 0}}, {{4, 4}}};
    h.loops.push_back(loop);
    const EntityKind hatch{doc::Boxed<doc::Hatch>(h)};
    const auto off = offer(hatch, m::ENDPOINT | m::INTERSECTION);
    EXPECT_TRUE(off.candidates.empty());
    EXPECT_TRUE(off.prims.empty());
    const auto on = offer(hatch, m::ENDPOINT | m::HATCHES);
    EXPECT_EQ(on.candidates.size(), 6u);
    EXPECT_EQ(on.prims.size(), 3u);
}

TEST(SnapCandidates, BlockReferenceOffersItsVisibleAttributes) {
    doc::Insert ref;
    ref.insert = {7, 7, 0};
    ref.cols = 3;  // an array offers its own insertion point only
    doc::Attrib shown;
    shown.text.insert = {1, 2, 0};
    doc::Attrib hidden = shown;
    hidden.invisible = true;
    hidden.text.insert = {9, 9, 0};
    ref.attribs = {hidden, shown};
    Collected c;
    sink_for(c, ALL).insertion(EntityKind(doc::Boxed<doc::Insert>(ref)));
    expect_candidates(c.candidates, {{m::INSERTION, {7, 7}}, {m::INSERTION, {1, 2}}}, "insert");
}

// A drawing with block "B" holding the given entities (base point at the origin).
doc::Drawing with_block(std::vector<doc::Entity> entities, std::string name = "B") {
    doc::Drawing d = doc::Drawing::bare();
    doc::Block b = doc::Block::make(name);
    for (auto& e : entities) b.entities.push(std::move(e));
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
    return d;
}

doc::Entity entity(std::uint64_t h, EntityKind kind, std::string layer = "0") {
    doc::Common common;
    common.layer = std::move(layer);
    return doc::Entity{doc::Handle{h}, common, std::move(kind)};
}

doc::Insert reference(std::string block, Vec2 at, Vec2 scale = {1, 1}) {
    doc::Insert ref;
    ref.block = std::move(block);
    ref.insert = {at.x, at.y, 0};
    ref.scale = {scale.x, scale.y, 1};
    return ref;
}

Collected through_block(const doc::Drawing& d, const doc::Insert& ref, std::uint32_t modes,
                        std::vector<std::string> excluded = {}, Vec2 cursor = {}, double r = 1e6) {
    Collected c;
    Sink s = sink_for(c, modes, cursor, r);
    std::uint32_t budget = BLOCK_BUDGET;
    block_leaves(d, ref, geom::Mat3::identity(), 0, budget, excluded,
                 [&](const EntityKind& k, const geom::Mat3& mat) { s.object(k, mat); });
    return c;
}

TEST(SnapCandidates, BlockContentsFollowThePlacement) {
    const auto d = with_block({entity(1, EntityKind(doc::Arc{{0, 0, 0}, 1, 0, PI / 2}))});
    // Mirrored in x: the arc from 90° to 180°, travelled clockwise.
    auto c = through_block(d, reference("B", {10, 0}, {-1, 1}), m::ENDPOINT | m::CENTER);
    expect_candidates(c.candidates, {{m::ENDPOINT, {9, 0}}, {m::ENDPOINT, {10, 1}}, {m::CENTER, {10, 0}}}, "mirror");
    const auto* seg = std::get_if<doc::Prim::Seg>(&c.prims.at(0).kind);
    ASSERT_TRUE(seg && seg->seg.as_arc());
    EXPECT_FALSE(seg->seg.as_arc()->ccw);
    EXPECT_NEAR(seg->seg.as_arc()->arc.start, PI / 2, 1e-12);
    EXPECT_NEAR(seg->seg.as_arc()->arc.end, PI, 1e-12);

    // Unequal scales turn a circle into an ellipse, with the ellipse's points.
    const auto circle = with_block({entity(1, EntityKind(doc::Circle{{0, 0, 0}, 1}))});
    c = through_block(circle, reference("B", {0, 0}, {2, 1}), m::QUADRANT);
    ASSERT_TRUE(std::holds_alternative<doc::Prim::Ellipse>(c.prims.at(0).kind));
    ASSERT_EQ(c.candidates.size(), 4u);
    EXPECT_NEAR(std::abs(c.candidates[0].point.x), 2, 1e-9);

    // Contents far from the aperture bring no primitives.
    c = through_block(circle, reference("B", {100, 100}), m::QUADRANT, {}, {0, 0}, 1);
    EXPECT_TRUE(c.prims.empty());
}

TEST(SnapCandidates, BlockLayersDepthAndBudget) {
    doc::Drawing d = with_block({entity(1, EntityKind(doc::Point{{1, 0, 0}, 0}), "0"),
                                 entity(2, EntityKind(doc::Point{{2, 0, 0}, 0}), "Walls"),
                                 entity(3, EntityKind(doc::Point{{3, 0, 0}, 0}), "Hidden")});
    d.ensure_layer("0");
    d.ensure_layer("Hidden");
    d.layer_mut("Hidden")->frozen = true;
    auto c = through_block(d, reference("B", {0, 0}), m::NODE, {"WALLS"});
    expect_candidates(c.candidates, {{m::NODE, {1, 0}}}, "layers");
    d.layer_mut("0")->frozen = true;  // layer 0 follows the reference
    c = through_block(d, reference("B", {0, 0}), m::NODE);
    expect_candidates(c.candidates, {{m::NODE, {1, 0}}, {m::NODE, {2, 0}}}, "layer 0");

    // Seventeen levels: N0 holds N1 ... N16 holds a point; only 16 levels are entered.
    doc::Drawing deep = with_block({entity(1, EntityKind(doc::Point{{0, 0, 0}, 0}))}, "N16");
    for (int level = 15; level >= 0; --level) {
        const std::string name = "N" + std::to_string(level);
        doc::Block b = doc::Block::make(name);
        b.entities.push(entity(2, EntityKind(doc::Boxed<doc::Insert>(reference("N" + std::to_string(level + 1), {0, 0})))));
        deep.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
    }
    EXPECT_TRUE(through_block(deep, reference("N0", {0, 0}), m::NODE).candidates.empty());
    EXPECT_EQ(through_block(deep, reference("N1", {0, 0}), m::NODE).candidates.size(), 1u);

    // 200 × 200 cells of one point: cells and entities share the budget of 20000.
    doc::Insert array = reference("N16", {0, 0});
    array.cols = 200;
    array.rows = 200;
    EXPECT_EQ(through_block(deep, array, m::NODE).candidates.size(), BLOCK_BUDGET / 2);
}

TEST(SnapCandidates, DimensionsOfferTheirBlockAndDefinitionPoints) {
    doc::Dimension dim;
    dim.kind = doc::DimKind::ordinate(true);
    dim.defpt = {1, 1, 0};
    dim.p13 = {2, 2, 0};
    dim.p14 = {3, NAN, 0};
    EXPECT_EQ(dim_def_points(dim), (std::vector<Vec2>{{2, 2}}));
    dim.kind = doc::DimKind::plain(doc::DimKind::Kind::Radius);
    dim.p15 = {5, 5, 0};
    EXPECT_EQ(dim_def_points(dim), (std::vector<Vec2>{{1, 1}, {5, 5}}));

    const auto d = with_block({entity(1, EntityKind(doc::Line{{0, 0, 0}, {4, 0, 0}}))}, "*D1");
    dim.block = "*D1";
    Collected c;
    std::uint32_t budget = BLOCK_BUDGET;
    sink_for(c, m::ENDPOINT | m::NODE).dimension(d, dim, budget, {});
    expect_candidates(c.candidates,
                      {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {4, 0}}, {m::NODE, {1, 1}}, {m::NODE, {5, 5}}}, "dimension");

    // Drawn lines: both ends of every line, the middle of two-point lines.
    Collected lines;
    const std::vector<std::vector<Vec2>> drawn{{{0, 0}, {2, 0}}, {{5, 5}, {6, 5}, {6, 6}}, {}};
    sink_for(lines, m::ENDPOINT | m::MIDPOINT).dimension_lines(drawn);
    expect_candidates(lines.candidates,
                      {{m::ENDPOINT, {0, 0}}, {m::ENDPOINT, {2, 0}}, {m::MIDPOINT, {1, 0}}, {m::ENDPOINT, {5, 5}},
                       {m::ENDPOINT, {6, 6}}},
                      "drawn");
    EXPECT_EQ(lines.prims.size(), 3u);
}

}  // namespace
}  // namespace quorvane::engine::snap
