#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/pipeline.hpp"

namespace quorvane::render {
namespace {

using color::Color;
using doc::EntityKind;
using geom::Vec2;
using geom::Vec3;

doc::Entity entity(std::uint64_t handle, doc::Common common, EntityKind kind) {
    return doc::Entity{doc::Handle{handle}, std::move(common), std::move(kind)};
}

doc::Common on(std::string layer, Color color, doc::Lineweight lw = doc::Lineweight::ByLayer) {
    doc::Common c;
    c.layer = std::move(layer);
    c.color = color;
    c.lineweight = lw;
    return c;
}

doc::Layer layer(std::string name, std::uint8_t aci, std::uint16_t lw) {
    doc::Layer l = doc::Layer::make(std::move(name));
    l.color = Color::index(aci);
    l.lineweight = doc::Lineweight::mm100(lw);
    return l;
}

struct Kind {
    const char* name;
    EntityKind kind;
    PrimKind prim;
};

std::vector<Kind> every_kind() {
    doc::LwPolyline lw;
    lw.vertices = {{{0, 0}}, {{4, 0}, 0.5}, {{4, 4}}};
    doc::LwPolyline wide = lw;
    wide.const_width = 0.5;
    doc::Polyline3d p3;
    p3.points = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}};
    geom::Spline sp;
    sp.degree = 2;
    sp.control = {{0, 0}, {1, 2}, {2, 0}};
    sp.knots = {0, 0, 0, 1, 1, 1};
    doc::Solid solid;
    solid.corners = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}};
    doc::Hatch hatch;
    hatch.solid = true;
    hatch.loops.push_back(doc::HatchLoop{{{{0, 0}}, {{3, 0}}, {{3, 3}}, {{0, 3}}}, true, {}});
    doc::Dimension dim;
    dim.kind = doc::DimKind::linear(0.0);
    dim.first_measured = {0, 0, 0};
    dim.second_measured = {10, 0, 0};
    dim.defpt = {10, 5, 0};
    dim.text_mid = {5, 5, 0};
    doc::Table table;
    table.col_widths = {2, 2};
    table.row_heights = {1};
    table.cells = {{doc::TableCell{}, doc::TableCell{}}};
    return {
        {"line", EntityKind{doc::Line{{0, 0, 0}, {1, 1, 0}}}, PrimKind::Stroke},
        {"point", EntityKind{doc::Point{{1, 2, 0}}}, PrimKind::Dot},
        {"circle", EntityKind{doc::Circle{{0, 0, 0}, 2.0}}, PrimKind::Stroke},
        {"arc", EntityKind{doc::Arc{{0, 0, 0}, 2.0, 0.0, 1.0}}, PrimKind::Stroke},
        {"ellipse", EntityKind{doc::Ellipse{{0, 0, 0}, {3, 0, 0}, 0.5, 0.0, 0.0}}, PrimKind::Stroke},
        {"polyline with a bulge", EntityKind{lw}, PrimKind::Stroke},
        {"wide polyline", EntityKind{wide}, PrimKind::Fill},
        {"3D polyline", EntityKind{p3}, PrimKind::Stroke},
        {"spline", EntityKind{sp}, PrimKind::Stroke},
        {"ray", EntityKind{std::in_place_index<EntityKind::RayKind>, doc::RayLine{{0, 0, 0}, {1, 0, 0}}}, PrimKind::Infinite},
        {"construction line", EntityKind{std::in_place_index<EntityKind::XLineKind>, doc::RayLine{{0, 0, 0}, {0, 1, 0}}},
         PrimKind::Infinite},
        {"solid", EntityKind{std::in_place_index<EntityKind::SolidKind>, solid}, PrimKind::Fill},
        {"solid hatch", EntityKind{hatch}, PrimKind::Fill},
        {"dimension", EntityKind{dim}, PrimKind::Stroke},
        {"table", EntityKind{table}, PrimKind::Stroke},
    };
}

void add_block(doc::Drawing& d, std::string name, std::vector<doc::Entity> entities) {
    doc::Block b;
    b.name = name;
    for (doc::Entity& e : entities) b.entities.push(std::move(e));
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
}

doc::Insert ref(std::string block) {
    doc::Insert i;
    i.block = std::move(block);
    return i;
}

// A leaf block of one entity on layer "0" (ByBlock colour and lineweight, or
// ByLayer ones), inside a middle block referenced on layer "0" with ByBlock
// properties, inside a top reference on layer "Outer" (red, 0.50 mm) that is
// itself green and 0.70 mm. ByBlock reaches through both references to the
// top one's own values; layer "0" reaches through to "Outer".
TEST(RenderDisplayList, EveryKindInheritsByBlockAndLayerZeroThroughNestedReferences) {
    for (const Kind& k : every_kind()) {
        for (const bool by_block : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (by_block ? " ByBlock" : " ByLayer on layer 0"));
            doc::Drawing d = doc::Drawing::bare();
            d.layers.push_back(layer("Outer", 1, 50));
            const doc::Common leaf = by_block ? on("0", Color::by_block(), doc::Lineweight::ByBlock)
                                              : on("0", Color::by_layer(), doc::Lineweight::ByLayer);
            add_block(d, "Leaf", {entity(0x10, leaf, k.kind)});
            add_block(d, "Mid", {entity(0x11, on("0", Color::by_block(), doc::Lineweight::ByBlock), EntityKind{ref("Leaf")})});
            const doc::Entity top = entity(0x99, on("Outer", Color::index(3), doc::Lineweight::mm100(70)), EntityKind{ref("Mid")});
            const DisplayList list = pipeline::build_entities(d, top, pipeline::Options{});
            ASSERT_FALSE(list.prims.empty());
            EXPECT_EQ(list.prims[0].kind, k.prim);
            EXPECT_EQ(list.nested, 4u);  // each reference counts its copy and its entity
            for (const DPrim& p : list.prims) {
                EXPECT_EQ(p.owner, 0x99u);
                const std::array<std::uint8_t, 3> rgb{p.rgb[0], p.rgb[1], p.rgb[2]};
                EXPECT_EQ(rgb, by_block ? (std::array<std::uint8_t, 3>{0, 255, 0}) : (std::array<std::uint8_t, 3>{255, 0, 0}));
                if (p.kind == PrimKind::Stroke) {
                    EXPECT_FLOAT_EQ(p.width, by_block ? 0.7f : 0.5f);
                }
            }
        }
    }
}

// A viewport's frozen layers hide the entities on them, nested ones on layer
// "0" of a reference on such a layer too, whatever the letter case; its
// layer colours replace the layers' own.
TEST(RenderDisplayList, FrozenLayersAndLayerColoursPerViewport) {
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(layer("Walls", 1, 25));
    d.layers.push_back(layer("Doors", 2, 25));
    add_block(d, "Door", {entity(0x10, on("0", Color::by_layer()), EntityKind{doc::Line{{0, 0, 0}, {1, 0, 0}}})});
    const doc::Entity wall = entity(0x20, on("Walls", Color::by_layer()), EntityKind{doc::Line{{0, 0, 0}, {5, 0, 0}}});
    const doc::Entity door = entity(0x21, on("Doors", Color::by_layer()), EntityKind{ref("Door")});
    const std::vector<std::string> frozen{"DOORS"};
    const std::vector<LayerColor> colors{{"walls", Color::index(5)}};
    pipeline::Options o;
    std::atomic<std::uint64_t> budget{0};
    Builder b(o, budget);
    Ctx vp = Ctx::root(d, 0);
    vp.frozen = frozen;
    vp.layer_colors = colors;
    draw::entity(b, vp, wall);
    draw::entity(b, vp, door);
    ASSERT_EQ(b.list.prims.size(), 1u);
    EXPECT_EQ(b.list.prims[0].rgb[2], 255);  // blue from the viewport
    EXPECT_EQ(b.list.prims[0].rgb[0], 0);
    EXPECT_EQ(b.list.prims[0].owner, 0u);

    Builder plain(o, budget);
    draw::entity(plain, Ctx::root(d, 0x21), door);
    ASSERT_EQ(plain.list.prims.size(), 1u);  // without the viewport the door shows, in the layer's yellow
    EXPECT_EQ(plain.list.prims[0].rgb[0], 255);
    EXPECT_EQ(plain.list.prims[0].rgb[1], 255);
}

// A block that holds a reference to itself, and an array of a million by a
// million empty copies, end with the list marked as cut instead of running on.
TEST(RenderDisplayList, SelfReferenceAndHugeArraysAreCut) {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "Loop", {entity(0x10, on("0", Color::by_block()), EntityKind{ref("Loop")}),
                          entity(0x11, on("0", Color::by_block()), EntityKind{doc::Line{{0, 0, 0}, {1, 0, 0}}})});
    const DisplayList loop = pipeline::build_entities(d, entity(0x20, on("0", Color::index(1)), EntityKind{ref("Loop")}),
                                                      pipeline::Options{});
    EXPECT_TRUE(loop.truncated);
    EXPECT_EQ(loop.prims.size(), MAX_BLOCK_DEPTH);

    add_block(d, "Empty", {});
    doc::Insert grid = ref("Empty");
    grid.cols = 1'000'000;
    grid.rows = 1'000'000;
    const DisplayList array = pipeline::build_entities(d, entity(0x21, on("0", Color::index(1)), EntityKind{grid}),
                                                       pipeline::Options{});
    EXPECT_TRUE(array.truncated);
    EXPECT_LE(array.nested, MAX_NESTED + 1);
}

doc::Drawing lines(std::size_t n) {
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(layer("A", 1, 25));
    add_block(d, "Two", {entity(0x10, on("0", Color::by_block()), EntityKind{doc::Line{{0, 0, 0}, {1, 0, 0}}}),
                         entity(0x11, on("0", Color::by_block()), EntityKind{doc::Circle{{0, 0, 0}, 1.0}})});
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        doc::Entity e = i % 7 == 0 ? entity(0x100 + i, on("A", Color::index(2)), EntityKind{ref("Two")})
                                   : entity(0x100 + i, on("A", Color::by_layer()), EntityKind{doc::Line{{x, 0, 0}, {x, 1, 0}}});
        d.model.push(std::move(e));
    }
    return d;
}

TEST(RenderPipeline, ParallelBuildEqualsTheSequentialOne) {
    const doc::Drawing d = lines(1000);
    const pipeline::Options o;
    const DisplayList par = pipeline::build_model(d, o, {});
    pipeline::SpaceBuild seq_how;
    seq_how.parallel = false;
    const DisplayList seq = pipeline::build_model(d, o, seq_how);
    EXPECT_EQ(par.prims, seq.prims);
    EXPECT_EQ(par.points, seq.points);
    EXPECT_EQ(par.tri_points, seq.tri_points);
    EXPECT_EQ(par.bounds, seq.bounds);
    EXPECT_EQ(par.nested, seq.nested);
    EXPECT_FALSE(par.truncated);
}

TEST(RenderPipeline, ChunksOf256InOrder) {
    for (const auto& [n, chunks] : std::vector<std::pair<std::size_t, std::size_t>>{{512, 2}, {513, 3}, {256, 1}}) {
        const doc::Drawing d = lines(n);
        std::vector<const doc::Entity*> es;
        for (const doc::Entity& e : d.model) es.push_back(&e);
        std::atomic<std::uint64_t> budget{0}, nested{0};
        const auto lists = pipeline::build_parallel(es, pipeline::Options{}, budget, nested, POINT_LIMIT, d);
        ASSERT_EQ(lists.size(), chunks) << n;
        EXPECT_EQ(lists.back().prims.front().owner, 0x100u + (chunks - 1) * 256) << n;
    }
}

TEST(RenderPipeline, SpentBudgetMarksTheMergedList) {
    const doc::Drawing d = lines(1000);
    for (const bool parallel : {true, false}) {
        pipeline::SpaceBuild how;
        how.parallel = parallel;
        how.point_limit = 500;
        const DisplayList l = pipeline::build_model(d, pipeline::Options{}, how);
        EXPECT_TRUE(l.truncated) << parallel;
        EXPECT_LE(l.points.size() + l.tri_points.size(), 500u) << parallel;
    }
}

}  // namespace
}  // namespace quorvane::render
