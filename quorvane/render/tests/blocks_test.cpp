#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "quorvane/render/draw.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/viewports.hpp"
#include "scene.hpp"

namespace quorvane::render {
namespace {

using namespace testing;
using color::Color;
using doc::EntityKind;
using geom::Vec2;

doc::Drawing with_dot_block() {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "Dot", {entity(0x10, doc::Point{{1, 0, 0}})});
    return d;
}

std::vector<Vec2> dots(const DisplayList& l) {
    std::vector<Vec2> out;
    for (const DPrim& p : l.prims) {
        if (p.kind == PrimKind::Dot) out.push_back(l.points[p.start]);
    }
    return out;
}

TEST(RenderBlocks, ArraysCopyRowByRowAlongTheTurnedAxes) {
    const doc::Drawing d = with_dot_block();
    doc::Insert grid;
    grid.block = "Dot";
    grid.rotation = std::numbers::pi / 2;
    grid.cols = 3;
    grid.rows = 2;
    grid.col_spacing = 10;
    grid.row_spacing = 5;
    const std::vector<Vec2> got = dots(pipeline::build_entities(d, entity(0x20, grid), {}));
    const std::vector<Vec2> want{{0, 1}, {0, 11}, {0, 21}, {-5, 1}, {-5, 11}, {-5, 21}};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << i;
    }
    grid.cols = 0;
    grid.rows = 0;
    EXPECT_EQ(dots(pipeline::build_entities(d, entity(0x20, grid), {})).size(), 1u);
}

TEST(RenderBlocks, LayerZeroTakesTheReferencesLayer) {
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(doc::Layer::make("Off"));
    d.layers.back().on = false;
    add_block(d, "B", {entity(0x10, line({0, 0}, {1, 0}))});
    doc::Insert ins;
    ins.block = "B";
    EXPECT_TRUE(pipeline::build_entities(d, entity(0x20, ins, on("Off")), {}).prims.empty());
    doc::Insert missing;
    missing.block = "Nowhere";
    EXPECT_TRUE(pipeline::build_entities(d, entity(0x21, missing), {}).prims.empty());
}

struct ClipCase {
    bool inverted;
    std::int64_t frame;
    bool plot;
    std::size_t strokes;  // contents pieces plus the frame when drawn
};

TEST(RenderBlocks, ClipBoundariesInsideInvertedAndTheirFrame) {
    const ClipCase cases[] = {
        {false, 0, false, 1}, {true, 0, false, 2}, {false, 1, true, 2},
        {false, 2, false, 2}, {false, 2, true, 1}, {true, 1, false, 3},
    };
    for (const ClipCase& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.header.set("XCLIPFRAME", doc::HVal::integer(c.frame));
        add_block(d, "Bar", {entity(0x10, line({-10, 0}, {10, 0}))});
        doc::Insert ins;
        ins.block = "Bar";
        ins.insert = {100, 0, 0};
        ins.clip = doc::ClipBoundary{{{-5, -5}, {5, 5}}, true, c.inverted};
        Bench bench(d);
        bench.b.plotting = c.plot;
        draw::entity(bench.b, bench.ctx(0x20), entity(0x20, ins));
        const DisplayList& l = bench.b.list;
        EXPECT_EQ(count(l, PrimKind::Stroke), c.strokes) << c.inverted << c.frame << c.plot;
        const auto first = display::range(l, l.prims.at(0));
        EXPECT_NEAR(first.front().x, c.inverted ? 90.0 : 95.0, 1e-9);
        EXPECT_NEAR(first.back().x, c.inverted ? 95.0 : 105.0, 1e-9);
        if (c.plot) EXPECT_EQ(l.layers.size(), l.prims.size());
    }
}

TEST(RenderBlocks, DisabledOrDegenerateClipsDrawWhole) {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "Bar", {entity(0x10, line({-10, 0}, {10, 0}))});
    for (const doc::ClipBoundary& clip : {doc::ClipBoundary{{{-5, -5}, {5, 5}}, false, false},
                                          doc::ClipBoundary{{{0, 0}, {1, 1}, {2, 2}}, true, false}}) {
        doc::Insert ins;
        ins.block = "Bar";
        ins.clip = clip;
        const DisplayList l = pipeline::build_entities(d, entity(0x20, ins), {});
        ASSERT_EQ(l.prims.size(), 1u);
        EXPECT_EQ(display::range(l, l.prims[0]).front().x, -10.0);
    }
}

// A primitive of every kind clipped to the square (0, 0)–(10, 10).
TEST(RenderClipInto, EveryKindAgainstARectangle) {
    const doc::Drawing d = doc::Drawing::bare();
    Bench src(d);
    const Ink ink;
    const Ctx ctx = src.ctx(9);
    src.b.polyline(ctx, ink, std::vector<Vec2>{{-5, 5}, {5, 5}, {5, 15}, {5, 20}, {15, 20}, {15, 5}, {8, 5}}, 0.3f);
    src.b.point(ctx, ink, {10, 10});  // on the corner: kept
    src.b.point(ctx, ink, {11, 10});
    src.b.infinite(ctx, ink, false, {0, 5}, {1, 0});
    src.b.tris_at(9, ink, std::vector<Vec2>{{2, 2}, {4, 2}, {2, 4}}, geom::Mat3::identity());
    Bench target(d);
    const auto rect = viewports::ContentClip::inside_rect({{0, 0}, {10, 10}});
    for (const DPrim& p : src.b.list.prims) viewports::clip_prim(target.b, src.b.list, p, rect);
    const DisplayList& l = target.b.list;
    ASSERT_EQ(l.prims.size(), 5u);
    EXPECT_EQ(l.prims[0].kind, PrimKind::Stroke);
    EXPECT_EQ(l.prims[1].kind, PrimKind::Stroke);  // the polyline leaves and comes back: two pieces
    EXPECT_FLOAT_EQ(l.prims[1].width, 0.3f);
    EXPECT_EQ(l.prims[1].owner, 9u);
    EXPECT_EQ(l.prims[2].kind, PrimKind::Dot);
    EXPECT_EQ(l.prims[3].kind, PrimKind::Stroke);  // the construction line's visible piece
    EXPECT_EQ(display::range(l, l.prims[3]).size(), 2u);
    EXPECT_EQ(l.prims[4].kind, PrimKind::Fill);
    EXPECT_EQ(l.bounds.max, (Vec2{10, 10}));
}

TEST(RenderClipInto, ImagesGainTheClipPolygonOrStayWhole) {
    DisplayList src;
    src.images.push_back(DImage{{}, nullptr, {5, 5}, {1, 0}, {0, 1}, 0});
    src.points = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    DPrim p;
    p.kind = PrimKind::Picture;
    p.count = 4;
    src.prims.push_back(p);
    const doc::Drawing d = doc::Drawing::bare();
    Bench inside(d);
    viewports::clip_prim(inside.b, src, p, viewports::ContentClip::inside_rect({{0, 0}, {10, 10}}));
    ASSERT_EQ(inside.b.list.images.size(), 1u);
    EXPECT_EQ(inside.b.list.images[0].clip.size(), 1u);
    EXPECT_EQ(inside.b.list.bounds.min, (Vec2{5, 5}));
    EXPECT_EQ(inside.b.list.bounds.max, (Vec2{10, 10}));
    const auto region = clip::PolyClip::make(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Bench outside(d);
    viewports::clip_prim(outside.b, src, p, viewports::ContentClip::outside(*region));
    ASSERT_EQ(outside.b.list.images.size(), 1u);
    EXPECT_TRUE(outside.b.list.images[0].clip.empty());
    EXPECT_EQ(outside.b.list.bounds.max, (Vec2{15, 15}));
}

TEST(RenderClipInto, KeepingLayersPensAndTexts) {
    DisplayList src;
    src.points = {{-5, 5}, {15, 5}, {15, 8}, {-5, 8}};
    src.tri_points = {{1, 1}, {2, 1}, {1, 2}};
    DPrim stroke;
    stroke.count = 4;
    DPrim mesh;
    mesh.kind = PrimKind::Fill;
    mesh.count = 3;
    src.prims = {stroke, mesh};
    src.layers = {4, 6};
    src.pens = {{3, 3, 0}};
    src.texts = {PlotText{}, PlotText{}};
    src.texts[0].prim = 0;
    src.texts[1].prim = 1;
    const doc::Drawing d = doc::Drawing::bare();
    Bench t(d);
    viewports::append_clipped_keep(t.b, src, viewports::ContentClip::inside_rect({{0, 0}, {10, 10}}));
    const DisplayList& l = t.b.list;
    ASSERT_EQ(l.prims.size(), 3u);  // the stroke in two pieces, the mesh whole
    EXPECT_EQ(l.layers, (std::vector<std::uint32_t>{4, 4, 6}));
    EXPECT_EQ(l.pens.size(), 2u);
    EXPECT_EQ(l.pens[1], (pen::Pen{3, 3, 0}));
    ASSERT_EQ(l.texts.size(), 1u);  // the split stroke's text is dropped
    EXPECT_EQ(l.texts[0].prim, 2u);
}

doc::Entity mline_entity(Color element_color, std::string element_linetype, std::optional<Color> fill) {
    doc::MLineStyle style;
    style.elements = {doc::MLineElement{0.5, element_color, element_linetype},
                      doc::MLineElement{-0.5, Color::index(5), "ByLayer"}};
    style.start_caps.line = true;
    style.fill = fill;
    const std::vector<Vec2> pts{{0, 0}, {10, 0}};
    doc::Common c = on("0", Color::index(1));
    c.linetype = "Dash";
    return entity(1, doc::MLine::make(style, pts, false, doc::MLineJust::Zero, 1.0), c);
}

TEST(RenderMLine, ElementPensFillAndCaps) {
    doc::Drawing d = doc::Drawing::bare();
    d.linetypes.push_back(doc::Linetype::simple("Dash", "", std::vector<double>{2.0, -2.0}));
    const DisplayList l = pipeline::build_entities(d, mline_entity(Color::by_layer(), "BYBLOCK", Color::by_block()), {});
    ASSERT_GE(l.prims.size(), 3u);
    EXPECT_EQ(l.prims[0].kind, PrimKind::Fill);  // fill first, in the multiline's red
    EXPECT_EQ(l.prims[0].rgb[0], 255);
    // The first element keeps the multiline's red and its dashes (10 long: 3 dashes); the
    // second is blue and dashed too; the cap comes last, in red.
    std::size_t red = 0, blue = 0;
    for (std::size_t i = 1; i + 1 < l.prims.size(); ++i) (l.prims[i].rgb[2] == 255 ? blue : red) += 1;
    EXPECT_EQ(red, 3u);
    EXPECT_EQ(blue, 3u);
    EXPECT_EQ(l.prims.back().rgb[0], 255);
    const auto cap = display::range(l, l.prims.back());
    EXPECT_NEAR(cap.front().x, 0.0, 1e-12);
    const DisplayList unfilled = pipeline::build_entities(d, mline_entity(Color::index(3), "Continuous", std::nullopt), {});
    EXPECT_EQ(count(unfilled, PrimKind::Fill), 0u);
    EXPECT_EQ(unfilled.prims[0].rgb[1], 255);  // the element's own green, solid
}

}  // namespace
}  // namespace quorvane::render
