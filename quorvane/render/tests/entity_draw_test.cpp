#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "quorvane/render/draw.hpp"
#include "quorvane/render/pipeline.hpp"
#include "scene.hpp"

namespace quorvane::render {
namespace {

using namespace testing;
using color::Color;
using doc::EntityKind;
using geom::Vec2;

DisplayList draw_one(const doc::Drawing& d, const doc::Entity& e, const std::function<void(Bench&)>& set = {}) {
    Bench bench(d);
    if (set) set(bench);
    draw::entity(bench.b, bench.ctx(e.handle.value), e);
    return std::move(bench.b.list);
}

TEST(RenderEntity, VisibilityRules) {
    struct Case {
        const char* name;
        std::function<void(doc::Drawing&, doc::Common&, Bench&)> set;
        bool drawn;
    };
    const Case cases[] = {
        {"plain", [](auto&, auto&, auto&) {}, true},
        {"invisible entity", [](auto&, doc::Common& c, auto&) { c.visible = false; }, false},
        {"hidden by the hide command", [](doc::Drawing& d, auto&, auto&) { d.hidden.insert(doc::Handle{1}); }, false},
        {"layer off", [](doc::Drawing& d, auto&, auto&) { d.layer_mut("A")->on = false; }, false},
        {"layer frozen", [](doc::Drawing& d, auto&, auto&) { d.layer_mut("A")->frozen = true; }, false},
        {"not plotted, in a plot", [](doc::Drawing& d, auto&, Bench& b) { d.layer_mut("A")->plot = false; b.b.plotting = true; }, false},
        {"not plotted, on screen", [](doc::Drawing& d, auto&, auto&) { d.layer_mut("A")->plot = false; }, true},
        {"missing layer", [](auto&, doc::Common& c, auto&) { c.layer = "Nowhere"; }, true},
        {"cancelled", [](auto&, auto&, Bench& b) { b.options.cancel = std::make_shared<std::atomic<bool>>(true); }, false},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.layers.push_back(doc::Layer::make("A"));
        doc::Common common = on("A");
        Bench bench(d);
        c.set(d, common, bench);
        draw::entity(bench.b, bench.ctx(1), entity(1, line({0, 0}, {1, 1}), common));
        EXPECT_EQ(!bench.b.list.prims.empty(), c.drawn) << c.name;
    }
}

TEST(RenderEntity, TransparencyAndLineweights) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Common c = on("0");
    c.transparency = doc::Transparency::percent(95);
    c.lineweight = doc::Lineweight::mm100(50);
    const doc::Entity e = entity(1, line({0, 0}, {1, 1}), c);
    const DisplayList shown = draw_one(d, e);
    EXPECT_EQ(shown.prims[0].transparency, 90);
    EXPECT_FLOAT_EQ(shown.prims[0].width, 0.5f);
    const DisplayList plain = draw_one(d, e, [](Bench& b) {
        b.options.transparency = false;
        b.options.lineweights = false;
        b.b.transparency = 12;
    });
    EXPECT_EQ(plain.prims[0].transparency, 12);
    EXPECT_EQ(plain.prims[0].width, 0.0f);
}

TEST(RenderEntity, PointFigures) {
    struct Case {
        doc::HVal pdsize;
        std::int64_t mode;
        std::size_t dots, strokes;
        double half;  // expected half size, 0 to skip
    };
    const Case cases[] = {
        {doc::HVal::real(2.0), 0, 1, 0, 0},
        {doc::HVal::real(2.0), 1, 0, 0, 0},
        {doc::HVal::real(2.0), 2, 0, 2, 1.0},
        {doc::HVal::real(2.0), 3, 0, 2, 1.0},
        {doc::HVal::real(2.0), 33, 0, 1, 1.0},
        {doc::HVal::real(2.0), 34, 0, 3, 1.0},
        {doc::HVal::real(2.0), 100, 0, 3, 1.0},
        {doc::HVal::real(2.0), 7, 1, 0, 0},
        {doc::HVal::real(0.0), 3, 0, 2, 5.0},    // 5% of the reference length 200
        {doc::HVal::real(-10.0), 3, 0, 2, 10.0},  // 10%
        {doc::HVal::str(" 3 "), 3, 0, 2, 1.5},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.header.set("PDSIZE", c.pdsize);
        d.header.set("PDMODE", doc::HVal::integer(c.mode));
        const DisplayList l = draw_one(d, entity(1, doc::Point{{0, 0, 0}}), [](Bench& b) { b.options.point_reference = 200; });
        EXPECT_EQ(count(l, PrimKind::Dot), c.dots) << c.mode;
        EXPECT_EQ(count(l, PrimKind::Stroke), c.strokes) << c.mode;
        if (c.half > 0) EXPECT_NEAR(l.bounds.max.x, c.half, 1e-3) << c.mode;
    }
}

doc::Entity dashed_polyline(bool plinegen, double width) {
    doc::LwPolyline lw;
    lw.vertices = {{{0, 0}}, {{3, 0}}, {{3, 3}}};
    lw.plinegen = plinegen;
    lw.const_width = width;
    doc::Common c = on("0");
    c.linetype = "Dash";
    return entity(1, lw, c);
}

doc::Drawing with_dashes() {
    doc::Drawing d = doc::Drawing::bare();
    d.linetypes.push_back(doc::Linetype::simple("Dash", "", std::vector<double>{2.0, -2.0}));
    return d;
}

TEST(RenderEntity, DashedPolylinesRestartAtVerticesUnlessGenerated) {
    const doc::Drawing d = with_dashes();
    EXPECT_EQ(draw_one(d, dashed_polyline(false, 0)).prims.size(), 2u);  // 0..2 and 3..5
    const DisplayList on = draw_one(d, dashed_polyline(true, 0));
    ASSERT_EQ(on.prims.size(), 2u);  // 0..2 and 4..6
    EXPECT_EQ(display::range(on, on.prims[1])[0], (Vec2{3, 1}));
}

TEST(RenderEntity, WidePolylines) {
    struct Case {
        const char* name;
        std::int64_t fillmode;
        double pixel;
        bool plot;
        std::size_t fills, strokes;
    };
    const Case cases[] = {
        {"FILLMODE 0: centre line", 0, 0.0, false, 0, 1},
        {"on screen: fill and hairline", 1, 0.1, false, 1, 1},
        {"plotted: fill only", 1, 0.1, true, 1, 0},
        {"no pixel grid: fill only", 1, 0.0, false, 1, 0},
    };
    doc::LwPolyline lw;
    lw.vertices = {{{0, 0}}, {{3, 0}}};
    lw.const_width = 1.0;
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.header.set("FILLMODE", doc::HVal::integer(c.fillmode));
        const DisplayList l = draw_one(d, entity(1, lw), [&](Bench& b) {
            b.options.pixel_size = c.pixel;
            b.b.plotting = c.plot;
        });
        EXPECT_EQ(count(l, PrimKind::Fill), c.fills) << c.name;
        EXPECT_EQ(count(l, PrimKind::Stroke), c.strokes) << c.name;
    }
    // Dashed and wide: a fill per run of dash quads, on screen with its dash centre lines.
    const DisplayList dashed = draw_one(with_dashes(), dashed_polyline(false, 1.0), [](Bench& b) { b.options.pixel_size = 0.01; });
    EXPECT_EQ(count(dashed, PrimKind::Fill), 1u);
    EXPECT_EQ(count(dashed, PrimKind::Stroke), 2u);
}

TEST(RenderEntity, SolidsImagesWipeoutsAndFrames) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Solid solid;
    solid.corners = {geom::Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const doc::Entity s = entity(1, EntityKind{std::in_place_index<EntityKind::SolidKind>, solid});
    EXPECT_EQ(draw_one(d, s).prims[0].kind, PrimKind::Fill);
    d.header.set("FILLMODE", doc::HVal::integer(0));
    const DisplayList outline = draw_one(d, s);
    const auto pts = display::range(outline, outline.prims[0]);
    EXPECT_EQ(std::vector<Vec2>(pts.begin(), pts.end()), (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));

    doc::Image img;
    img.u = {1, 0, 0};
    img.v = {0, 1, 0};
    img.size = {4, 3};
    img.path = "missing.png";
    EXPECT_EQ(draw_one(d, entity(2, img)).prims.size(), 3u);  // frame and both diagonals

    doc::Wipeout w;
    w.boundary = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (const auto& [frame, plot, prims] : std::vector<std::tuple<std::int64_t, bool, std::size_t>>{
             {0, false, 1}, {2, false, 2}, {2, true, 1}, {1, true, 2}}) {
        d.header.set("WIPEOUTFRAME", doc::HVal::integer(frame));
        const DisplayList l = draw_one(d, entity(3, w), [&](Bench& b) { b.b.plotting = plot; });
        ASSERT_EQ(l.prims.size(), prims) << frame << plot;
        EXPECT_EQ(l.prims[0].kind, PrimKind::Mask);
    }

    doc::Unknown ole;
    ole.dxf_type = "OLE2FRAME";
    EXPECT_TRUE(draw_one(d, entity(4, ole)).prims.empty());
}

TEST(RenderEntity, LeaderArrowheadAtTheFirstVertex) {
    const doc::Drawing d = doc::Drawing::bare();
    doc::Leader l;
    l.vertices = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    const DisplayList list = draw_one(d, entity(1, l));
    ASSERT_EQ(list.prims.size(), 2u);  // path, then the filled arrowhead
    EXPECT_EQ(list.prims[1].kind, PrimKind::Fill);
    EXPECT_NEAR(list.bounds.min.x, 0.0, 1e-12);
    l.arrow = false;
    EXPECT_EQ(draw_one(d, entity(1, l)).prims.size(), 1u);
}

// An annotative block reference seen through a viewport (context handle 0)
// is drawn at the scale that matches the viewport's, else at its first
// scale, or not at all when ANNOALLVISIBLE is 0.
TEST(RenderEntity, AnnotationScaleThroughViewports) {
    struct Case {
        double view;  // model units per paper unit
        std::optional<std::int64_t> all_visible;
        double expected_length;  // of the unit line, in paper units; 0 = not drawn
    };
    const Case cases[] = {{50, std::nullopt, 1.0}, {20, std::nullopt, 0.05}, {20, 0, 0.0}};
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        add_block(d, "Mark", {entity(0x10, line({0, 0}, {1, 0}))});
        doc::Insert ins;
        ins.block = "Mark";
        doc::Common common = on("0");
        common.anno_scales = {doc::AnnoScale::make("1:1", 1, 1), doc::AnnoScale::make("1:50", 1, 50)};
        if (c.all_visible) d.header.set("ANNOALLVISIBLE", doc::HVal::integer(*c.all_visible));
        Bench bench(d);
        Ctx ctx = bench.ctx(0);
        ctx.xform = geom::Mat3::scale(1.0 / c.view);
        draw::entity(bench.b, ctx, entity(0x20, ins, common));
        if (c.expected_length == 0) {
            EXPECT_TRUE(bench.b.list.prims.empty()) << c.view;
            continue;
        }
        ASSERT_EQ(bench.b.list.prims.size(), 1u) << c.view;
        EXPECT_NEAR(bench.b.list.bounds.max.x - bench.b.list.bounds.min.x, c.expected_length, 1e-9) << c.view;
    }
}

TEST(RenderEntity, PlotBuildsRecordLayersAndViewportContentsCarryThemInTheHandle) {
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(doc::Layer::make("A"));
    const auto a = static_cast<std::uint32_t>(d.layers.size() - 1);
    const DisplayList top = draw_one(d, entity(1, line({0, 0}, {1, 1}), on("a")), [](Bench& b) { b.b.plotting = true; });
    ASSERT_EQ(top.layers.size(), 1u);
    EXPECT_EQ(top.layers[0], a);
    EXPECT_EQ(top.prims[0].owner, 1u);
    Bench bench(d);
    bench.b.plotting = true;
    draw::entity(bench.b, bench.ctx(0), entity(1, line({0, 0}, {1, 1}), on("A")));
    EXPECT_EQ(bench.b.list.prims[0].owner, a);  // the layer index, for the pipeline to move
    const DisplayList missing = draw_one(d, entity(1, line({0, 0}, {1, 1}), on("Z")), [](Bench& b) { b.b.plotting = true; });
    EXPECT_EQ(missing.layers[0], TEXT_UNLINKED);
}

}  // namespace
}  // namespace quorvane::render
