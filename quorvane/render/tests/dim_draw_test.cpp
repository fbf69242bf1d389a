#include <gtest/gtest.h>

#include <atomic>
#include <numbers>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/dim_draw.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

struct Fixture {
    doc::Drawing drawing = doc::Drawing::bare();
    pipeline::Options options;
    std::atomic<std::uint64_t> budget{0};
    Builder b{options, budget};
    doc::Entity entity;
    doc::Dimension dim;

    Fixture() {
        doc::Layer l = doc::Layer::make("Dims");
        l.color = color::Color::index(6);
        drawing.layers.push_back(l);
        doc::DimStyle s;
        s.name = "Drawn";
        s.dim_line_color = color::Color::index(1);
        s.ext_line_color = color::Color::index(5);
        s.text_color = color::Color::by_layer();
        drawing.dim_styles.push_back(s);
        entity.common.layer = "Dims";
        dim.kind = doc::DimKind::linear(0.0);
        dim.second_measured = {10, 0, 0};
        dim.defpt = {0, 5, 0};
        dim.style = "drawn";  // found ignoring case
    }
    doc::DimStyle& style() { return drawing.dim_styles.back(); }
    const DisplayList& draw(const Ctx& ctx) {
        dim_draw::dimension(b, ctx, entity, dim, std::nullopt, 0.5f, 1.0);
        return b.list;
    }
    const DisplayList& draw() { return draw(Ctx::root(drawing, 7)); }
};

std::vector<PrimKind> kinds_of(const DisplayList& l, color::Rgb rgb) {
    std::vector<PrimKind> out;
    for (const DPrim& p : l.prims)
        if (color::Rgb{p.rgb[0], p.rgb[1], p.rgb[2]} == rgb) out.push_back(p.kind);
    return out;
}

color::Rgb aci(std::uint8_t n) { return render::ink(color::Color::index(n), {}, {}).rgb; }

// Dimension lines and arrowheads in DIMCLRD, extension lines in DIMCLRE, the
// text in DIMCLRT (here ByLayer: the layer's colour).
TEST(DimDraw, StyleColoursByPart) {
    Fixture f;
    const DisplayList& l = f.draw();
    const auto red = kinds_of(l, aci(1));
    EXPECT_EQ(std::count(red.begin(), red.end(), PrimKind::Fill), 2);
    EXPECT_GE(std::count(red.begin(), red.end(), PrimKind::Stroke), 1);
    EXPECT_EQ(kinds_of(l, aci(5)), (std::vector<PrimKind>(2, PrimKind::Stroke)));
    EXPECT_FALSE(kinds_of(l, aci(6)).empty());  // the text strokes

    // On layer "0" inside a reference, ByLayer parts take the reference's layer.
    Fixture inner;
    inner.entity.common.layer = "0";
    Ctx ctx = Ctx::root(inner.drawing, 7);
    ctx.block_layer = "Dims";
    EXPECT_FALSE(kinds_of(inner.draw(ctx), aci(6)).empty());

    // With texts off no text is drawn.
    Fixture quiet;
    quiet.options.texts = false;
    EXPECT_TRUE(kinds_of(quiet.draw(), aci(6)).empty());
}

TEST(DimDraw, Lineweights) {
    struct Case {
        std::int16_t code;
        std::optional<std::int64_t> lwdefault;
        bool show;
        float mm;
    } cases[] = {
        {-3, 30, true, 0.30f},  {-3, 250, true, 0.25f}, {-3, std::nullopt, true, 0.25f},
        {-1, 40, true, 0.40f},  // the layer has no lineweight of its own
        {-2, 30, true, 0.5f},   // the entity's own
        {70, 30, true, 0.70f},  {70, 30, false, 0.0f},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.options.lineweights = c.show;
        f.style().dim_lineweight = c.code;
        if (c.lwdefault) f.drawing.header.set("LWDEFAULT", doc::HVal::integer(*c.lwdefault));
        const DisplayList& l = f.draw();
        bool seen = false;
        for (const DPrim& p : l.prims) {
            if (p.kind != PrimKind::Stroke || color::Rgb{p.rgb[0], p.rgb[1], p.rgb[2]} != aci(1)) continue;
            EXPECT_FLOAT_EQ(p.width, c.mm) << c.code;
            seen = true;
        }
        EXPECT_TRUE(seen);
    }
}

// The fill lies under the text and under the box of a basic dimension, over
// the dimension line.
TEST(DimDraw, TextFillAndMarksOrder) {
    struct Case {
        std::uint8_t fill;
        bool fills_shown;
        std::optional<PrimKind> kind;
    } cases[] = {{2, true, PrimKind::Fill}, {1, true, PrimKind::Mask}, {2, false, std::nullopt}, {0, true, std::nullopt}};
    for (const Case& c : cases) {
        Fixture f;
        f.options.fills = c.fills_shown;
        f.style().text_fill = c.fill;
        f.style().text_fill_color = color::Color::index(2);
        f.style().text_gap = -0.09;  // a basic dimension: a box around the text
        const DisplayList& l = f.draw();
        std::optional<std::size_t> fill_at;
        std::vector<std::size_t> red_strokes;
        for (std::size_t i = 0; i < l.prims.size(); ++i) {
            const DPrim& p = l.prims[i];
            const color::Rgb rgb{p.rgb[0], p.rgb[1], p.rgb[2]};
            if (p.uses_tri_points() && rgb == aci(2)) fill_at = i;
            if (p.kind == PrimKind::Stroke && rgb == aci(1)) red_strokes.push_back(i);
        }
        ASSERT_EQ(fill_at.has_value(), c.kind.has_value()) << int(c.fill);
        if (!fill_at) continue;
        EXPECT_EQ(l.prims[*fill_at].kind, *c.kind);
        // Dimension line pieces before the fill, the four box sides after it.
        EXPECT_LT(red_strokes.front(), *fill_at);
        EXPECT_EQ(std::count_if(red_strokes.begin(), red_strokes.end(), [&](std::size_t i) { return i > *fill_at; }), 4);
    }
    Fixture f;
    const std::vector<Vec2> three{{0, 0}, {1, 0}, {1, 1}};
    f.style().text_fill = 2;
    dim_draw::dim_text_fill(f.b, Ctx::root(f.drawing, 1), f.entity, f.style(), three);
    EXPECT_TRUE(f.b.list.prims.empty());
}

TEST(DimDraw, BlockEntitiesThatStartTheTextMarks) {
    dim::DimGeometry g;
    g.text_mark({{0, 0}, {1, 0}, {1, 1}});
    g.add_line({{5, 5}, {6, 6}}, dim::LineRole::Dim);
    const auto line = [](Vec2 a, Vec2 b) {
        doc::Entity e;
        e.kind = doc::EntityKind{doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}}};
        return e;
    };
    EXPECT_TRUE(dim_draw::starts_text_marks(line({1, 0}, {1, 1 + 1e-7}), g));
    EXPECT_FALSE(dim_draw::starts_text_marks(line({1, 1}, {1, 0}), g));  // the wrong way round
    EXPECT_FALSE(dim_draw::starts_text_marks(line({5, 5}, {6, 6}), g));   // not a mark
    doc::Entity t;
    t.kind = doc::EntityKind{doc::MText{}};
    EXPECT_TRUE(dim_draw::starts_text_marks(t, g));
}

}  // namespace
}  // namespace quorvane::render

namespace quorvane::render {
namespace {

// The geometry of a dimension in a drawing takes its style's text style (by
// name, ASCII case ignored): a fixed height replaces the style's text height.
TEST(DimDraw, GeometryTakesTheTextStyleHeight) {
    doc::Drawing d = doc::Drawing::bare();
    doc::TextStyle ts;
    ts.name = "Tall";
    ts.height = 2.0;
    d.text_styles.push_back(ts);
    doc::DimStyle s;
    s.name = "Uses";
    s.text_style = "TALL";
    d.dim_styles.push_back(s);
    doc::Dimension dim;
    dim.second_measured = {10, 0, 0};
    dim.defpt = {0, 5, 0};
    dim.style = "Uses";
    const dim::DimGeometry g = dim_draw::dimension_in(d, dim);
    EXPECT_DOUBLE_EQ(g.text_height, 2.0);
    EXPECT_FALSE(g.shaped.lines.empty() && g.shaped.outlines.empty());
    dim.style = "Missing";
    EXPECT_DOUBLE_EQ(dim_draw::dimension_in(d, dim).text_height, doc::DimStyle{}.text_height);
}

}  // namespace
}  // namespace quorvane::render

namespace quorvane::render {
namespace {

TEST(DimDraw, BlockTextBoxes) {
    const doc::Drawing d = doc::Drawing::bare();
    doc::Entity e;
    doc::MText m;
    m.contents = "12.5";
    m.height = 1.0;
    m.attach = 5;
    m.insert = {10, 0, 0};
    m.rotation = std::numbers::pi / 2;
    e.kind = doc::EntityKind{m};
    const auto box = dim_draw::block_text_box(e, d, 0.5);
    ASSERT_TRUE(box);
    // Turned a quarter: the text's own bottom edge runs upward on the right.
    EXPECT_NEAR((*box)[0].x, (*box)[1].x, 1e-9);
    EXPECT_GT((*box)[1].y, (*box)[0].y);
    EXPECT_NEAR(((*box)[0].x + (*box)[2].x) / 2, 10, 1e-9);

    doc::Text empty;
    e.kind = doc::EntityKind{empty};
    EXPECT_FALSE(dim_draw::block_text_box(e, d, 0.5));
    doc::Text t;
    t.value = "AB";
    t.height = 1.0;
    e.kind = doc::EntityKind{t};
    const auto tb = dim_draw::block_text_box(e, d, 0.25);
    ASSERT_TRUE(tb);
    EXPECT_NEAR((*tb)[0].y, (*tb)[1].y, 1e-12);
    EXPECT_LT((*tb)[0].x, 0.0);  // the gap reaches left of the insertion point
    e.kind = doc::EntityKind{doc::Line{}};
    EXPECT_FALSE(dim_draw::block_text_box(e, d, 0.5));
}

}  // namespace
}  // namespace quorvane::render
