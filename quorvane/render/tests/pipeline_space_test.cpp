#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "quorvane/render/draw.hpp"
#include "quorvane/render/pipeline.hpp"
#include "quorvane/render/viewports.hpp"
#include "scene.hpp"

namespace quorvane::render {
namespace {

using namespace testing;
using geom::Vec2;
using doc::EntityKind;

TEST(RenderSpace, EmptyModelSpace) {
    const doc::Drawing d = doc::Drawing::bare();
    const DisplayList l = pipeline::build_space(d, doc::Space::model(), {}, false);
    EXPECT_FALSE(l.sheet);
    EXPECT_TRUE(l.prims.empty());
    EXPECT_TRUE(l.bounds.is_empty());
    EXPECT_EQ(l.nested, 0u);
    EXPECT_FALSE(l.truncated);
}

TEST(RenderSpace, LayoutNamesAreExactForEntitiesAndCaseBlindForTheSheet) {
    doc::Drawing d = doc::Drawing::bare();
    add_layout(d, "Sheet").paper.push(entity(0x50, line({0, 0}, {5, 5})));
    const DisplayList exact = pipeline::build_space(d, doc::Space::paper("Sheet"), {}, false);
    EXPECT_TRUE(exact.sheet);
    EXPECT_EQ(exact.prims.size(), 1u);
    const DisplayList folded = pipeline::build_space(d, doc::Space::paper("SHEET"), {}, false);
    EXPECT_TRUE(folded.sheet);
    EXPECT_TRUE(folded.prims.empty());
    const DisplayList none = pipeline::build_space(d, doc::Space::paper("Other"), {}, false);
    EXPECT_FALSE(none.sheet);
    EXPECT_TRUE(none.prims.empty());
}

// Model space holds a long line across the viewport window and a short one on
// a layer frozen in that viewport; the viewport shows model (0..100, 0..50)
// at half size on paper around (50, 25).
struct SheetScene {
    doc::Drawing d = doc::Drawing::bare();
    doc::Viewport vp = viewport({50, 25}, 50, 25, {50, 25}, 50);
    SheetScene() {
        d.layers.push_back(doc::Layer::make("Hidden"));
        d.model.push(entity(0x10, line({-100, 25}, {200, 25})));
        d.model.push(entity(0x11, line({40, 20}, {60, 20}), on("Hidden")));
        vp.frozen_layers = {"HIDDEN"};
    }
    DisplayList build(const doc::Viewport& v, const pipeline::Options& o = {}, doc::Common c = on("0")) {
        doc::Drawing copy = d;
        add_layout(copy, "L").paper.push(entity(0x20, v, std::move(c)));
        return pipeline::build_space(copy, doc::Space::paper("L"), o, false);
    }
};

TEST(RenderViewports, BorderThenClippedContentsWithFrozenLayers) {
    SheetScene s;
    const DisplayList l = s.build(s.vp);
    ASSERT_EQ(l.prims.size(), 5u);  // four border sides, then the long line clipped
    const DPrim& content = l.prims[4];
    EXPECT_EQ(content.owner, 0u);
    const auto pts = display::range(l, content);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x, 25.0, 1e-9);
    EXPECT_NEAR(pts[1].x, 75.0, 1e-9);
    EXPECT_NEAR(pts[0].y, 25.0, 1e-9);
    EXPECT_EQ(l.prims[0].owner, 0x20u);
}

TEST(RenderViewports, WhatEachViewportShows) {
    struct Case {
        const char* name;
        std::function<void(doc::Viewport&, pipeline::Options&, doc::Common&, doc::Drawing&)> set;
        std::size_t prims;
    };
    const Case cases[] = {
        {"overall viewport", [](doc::Viewport& v, auto&, auto&, auto&) { v.id = 1; }, 0},
        {"off", [](doc::Viewport& v, auto&, auto&, auto&) { v.on = false; }, 4},
        {"invisible", [](auto&, auto&, doc::Common& c, auto&) { c.visible = false; }, 0},
        {"on a frozen layer", [](auto&, auto&, doc::Common& c, doc::Drawing& d) {
             d.layers.push_back(doc::Layer::make("F"));
             d.layers.back().frozen = true;
             c.layer = "F";
         }, 0},
        {"on a layer that is off", [](auto&, auto&, doc::Common& c, doc::Drawing& d) {
             d.layers.push_back(doc::Layer::make("Off"));
             d.layers.back().on = false;
             c.layer = "Off";
         }, 1},
        {"skipped by the canvas", [](auto&, pipeline::Options& o, auto&, auto&) { o.skip_viewport = 0x20; }, 4},
        {"zero view height", [](doc::Viewport& v, auto&, auto&, auto&) { v.view_height = 0; }, 4},
        {"own clip handle", [](doc::Viewport& v, auto&, auto&, auto&) { v.clip = doc::Handle{0x20}; }, 5},
        {"missing clip boundary", [](doc::Viewport& v, auto&, auto&, auto&) { v.clip = doc::Handle{0x999}; }, 5},
    };
    for (const Case& c : cases) {
        SheetScene s;
        doc::Viewport v = s.vp;
        pipeline::Options o;
        doc::Common common = on("0");
        c.set(v, o, common, s.d);
        EXPECT_EQ(s.build(v, o, common).prims.size(), c.prims) << c.name;
    }
}

TEST(RenderViewports, ClipBoundaryReplacesTheBorder) {
    SheetScene s;
    doc::Viewport v = s.vp;
    v.clip = doc::Handle{0x30};
    doc::Drawing copy = s.d;
    doc::Layout& l = add_layout(copy, "L");
    l.paper.push(entity(0x20, v));
    l.paper.push(entity(0x30, doc::Circle{{50, 25, 0}, 10.0}));
    const DisplayList list = pipeline::build_space(copy, doc::Space::paper("L"), {}, false);
    ASSERT_EQ(list.prims.size(), 2u);  // the contents (first) and the circle itself
    const auto pts = display::range(list, list.prims[0]);
    EXPECT_NEAR(pts.front().x, 40.0, 0.05);
    EXPECT_NEAR(pts.back().x, 60.0, 0.05);
}

TEST(RenderViewports, ViewportsPast256AreLeftOutAndMarkTheList) {
    doc::Drawing d = doc::Drawing::bare();
    d.model.push(entity(0x10, line({0, 0}, {1, 1})));
    doc::Layout& l = add_layout(d, "L");
    for (std::uint64_t i = 0; i < 257; ++i) l.paper.push(entity(0x100 + i, viewport({0, 0}, 1, 1, {0, 0}, 1)));
    const DisplayList list = pipeline::build_space(d, doc::Space::paper("L"), {}, false);
    EXPECT_EQ(list.prims.size(), 256u * 5);
    EXPECT_TRUE(list.truncated);
}

TEST(RenderViewports, PaperLinetypeScale) {
    // A dash of 1 drawn through a 1:100 viewport: paper-sized with PSLTSCALE 1,
    // a hundred times shorter on paper with PSLTSCALE 0.
    for (const auto& [ps, dashes] : std::vector<std::pair<std::int64_t, std::size_t>>{{1, 5}, {0, 500}}) {
        SheetScene s;
        s.d.header.set("PSLTSCALE", doc::HVal::integer(ps));
        s.d.linetypes.push_back(doc::Linetype::simple("Dash", "", std::vector<double>{1.0, -1.0}));
        s.d.model = {};
        doc::Common c = on("0");
        c.linetype = "Dash";
        s.d.model.push(entity(0x10, line({0, 1000}, {1000, 1000}), c));
        const doc::Viewport v = viewport({50, 50}, 100, 100, {500, 1000}, 10000);
        EXPECT_EQ(s.build(v).prims.size(), 4 + dashes) << ps;
    }
}

TEST(RenderViewports, ViewportContentForTheCanvas) {
    SheetScene s;
    add_layout(s.d, "L").paper.push(entity(0x20, s.vp));
    const geom::Bounds2 rect{{25, 12.5}, {75, 37.5}};
    EXPECT_EQ(viewports::viewport_content(s.d, doc::Space::paper("L"), doc::Handle{0x20}, rect, {}).prims.size(), 1u);
    EXPECT_TRUE(viewports::viewport_content(s.d, doc::Space::paper("l"), doc::Handle{0x20}, rect, {}).prims.empty());
    EXPECT_TRUE(viewports::viewport_content(s.d, doc::Space::paper("L"), doc::Handle{0x21}, rect, {}).prims.empty());
    const geom::Bounds2 inverted{{75, 37.5}, {25, 12.5}};
    EXPECT_TRUE(viewports::viewport_content(s.d, doc::Space::paper("L"), doc::Handle{0x20}, inverted, {}).prims.empty());
}

TEST(RenderPointView, ReferenceLengthFromExtents) {
    struct Case {
        std::optional<doc::HVal> pdsize;
        std::optional<std::int64_t> pdmode;
        double given;
        double expected;
    };
    const Case cases[] = {
        {doc::HVal::real(0.5), 3, 0.0, 0.0},     // absolute size: unchanged
        {doc::HVal::real(0.0), 3, 0.0, 0.1},     // 100 wide, 0 high: a thousandth of the width
        {doc::HVal::real(0.0), 0, 7.0, 7.0},     // a plain dot needs no size
        {doc::HVal::real(0.0), 3, 7.0, 7.0},     // the caller's reference stays
        {doc::HVal::str(" x"), 35, 0.0, 0.1},    // an unreadable size counts as absent
        {std::nullopt, std::nullopt, 0.0, 0.0},  // no PDMODE
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        d.model.push(entity(0x10, line({0, 0}, {100, 0})));
        if (c.pdsize) d.header.set("PDSIZE", *c.pdsize);
        if (c.pdmode) d.header.set("PDMODE", doc::HVal::integer(*c.pdmode));
        pipeline::Options o;
        o.point_reference = c.given;
        EXPECT_DOUBLE_EQ(pipeline::with_point_view(d, doc::Space::model(), o).point_reference, c.expected);
    }
    doc::Drawing empty = doc::Drawing::bare();
    empty.header.set("PDMODE", doc::HVal::integer(3));
    EXPECT_EQ(pipeline::with_point_view(empty, doc::Space::model(), {}).point_reference, 0.0);
}

// Every place where a build stops early marks the list, so exporters can tell the user.
TEST(RenderTruncation, EveryStopMarksTheList) {
    struct Case {
        const char* name;
        std::function<DisplayList()> build;
    };
    const auto self_reference = [] {
        doc::Drawing d = doc::Drawing::bare();
        doc::Insert loop;
        loop.block = "Loop";
        add_block(d, "Loop", {entity(0x10, loop)});
        return pipeline::build_entities(d, entity(0x20, loop), {});
    };
    const auto wide_array = [] {
        doc::Drawing d = doc::Drawing::bare();
        add_block(d, "One", {entity(0x10, line({0, 0}, {1, 0}))});
        doc::Insert grid;
        grid.block = "One";
        grid.cols = 10'001;
        grid.rows = 1;
        return pipeline::build_entities(d, entity(0x20, grid), {});
    };
    const auto visits = [] {
        doc::Drawing d = doc::Drawing::bare();
        add_block(d, "Two", {entity(0x10, line({0, 0}, {1, 0})), entity(0x11, line({0, 0}, {0, 1}))});
        doc::Insert two;
        two.block = "Two";
        Bench bench(d);
        bench.b.list.nested = MAX_NESTED - 2;  // room for the copy and one entity
        draw::entity(bench.b, bench.ctx(), entity(0x20, two));
        EXPECT_EQ(bench.b.list.prims.size(), 1u);
        return std::move(bench.b.list);
    };
    const auto points = [] {
        doc::Drawing d = doc::Drawing::bare();
        for (std::uint64_t i = 0; i < 600; ++i) d.model.push(entity(0x100 + i, line({0, 0}, {1, 1})));
        pipeline::SpaceBuild how;
        how.point_limit = 100;
        return pipeline::build_model(d, {}, how);
    };
    const auto contents_after_visits = [] {
        doc::Drawing d = doc::Drawing::bare();
        d.model.push(entity(0x10, line({0, 0}, {1, 1})));
        Bench bench(d);
        bench.b.list.nested = MAX_NESTED;
        viewports::contents(bench.b, d, viewport({0, 0}, 1, 1, {0, 0}, 1), {{-1, -1}, {1, 1}},
                            viewports::ContentClip::inside_rect({{-1, -1}, {1, 1}}), 1.0);
        EXPECT_TRUE(bench.b.list.prims.empty());
        return std::move(bench.b.list);
    };
    const Case cases[] = {
        {"block nesting depth", self_reference},
        {"array copies past 10,000", wide_array},
        {"nested visits", visits},
        {"point budget", points},
        {"viewport contents after the visit budget", contents_after_visits},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.build().truncated) << c.name;
}

TEST(RenderTruncation, ASpentBudgetStopsEveryLaterEntity) {
    doc::Drawing d = doc::Drawing::bare();
    Bench bench(d);
    bench.budget = POINT_LIMIT - 1;
    const doc::Entity l = entity(1, line({0, 0}, {1, 1}));
    draw::entity(bench.b, bench.ctx(), l);
    EXPECT_TRUE(bench.b.list.truncated);
    bench.b.list.truncated = false;
    draw::entity(bench.b, bench.ctx(), entity(2, doc::Point{{0, 0, 0}}));
    EXPECT_TRUE(bench.b.list.prims.empty());
    EXPECT_TRUE(bench.b.list.truncated);
}

TEST(RenderPlotTexts, ViewportContentsRelinkTheirTexts) {
    // Three content primitives after one of the sheet's own: a matching mesh,
    // a mesh whose vertex count changed, and a stroke carrying a text.
    DisplayList l;
    l.prims.resize(1);
    l.layers = {0};
    l.tri_points = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        DPrim p;
        p.kind = PrimKind::Fill;
        p.start = 3 * i;
        p.count = 3 - i;
        p.owner = (std::uint64_t{i + 1} << 32) | 5;
        l.prims.push_back(p);
        PlotText t;
        t.bounds = {{0, 0}, {1, 1}};
        t.mesh_points = 3;
        l.texts.push_back(t);
    }
    DPrim stroke;
    stroke.owner = 7;
    l.prims.push_back(stroke);
    pipeline::relink_viewport_texts(l);
    EXPECT_EQ(l.layers, (std::vector<std::uint32_t>{0, 5, 5, 7}));
    EXPECT_EQ(l.texts[0].prim, 1u);
    EXPECT_EQ(l.texts[1].prim, TEXT_LINK_LOST);
    for (const DPrim& p : l.prims) EXPECT_EQ(p.owner, 0u);
}

TEST(RenderStyleTable, OnlyTheCallersTableInPlotsAndModelSpace) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Layout& l = add_layout(d, "L");
    l.page_setup.show_plot_styles = true;
    l.page_setup.plot_style_table = "monochrome.ctb";
    EXPECT_TRUE(pipeline::style_table(d, doc::Space::paper("l"), {}, false));
    EXPECT_FALSE(pipeline::style_table(d, doc::Space::paper("L"), {}, true));
    EXPECT_FALSE(pipeline::style_table(d, doc::Space::model(), {}, false));
    pipeline::Options o;
    o.plot_styles = pipeline::style_table(d, doc::Space::paper("L"), {}, false);
    EXPECT_EQ(pipeline::style_table(d, doc::Space::model(), o, true), o.plot_styles);
}

}  // namespace
}  // namespace quorvane::render
