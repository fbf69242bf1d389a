#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/draw.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render {
namespace {

using color::Color;

struct WallsDrawing {
    doc::Drawing d = doc::Drawing::bare();
    WallsDrawing() {
        doc::Layer walls = doc::Layer::make("Walls");
        walls.color = Color::index(1);
        walls.linetype = "DASHED";
        walls.lineweight = doc::Lineweight::mm100(50);
        walls.transparency = 40;
        d.layers.push_back(walls);
        const std::array<double, 2> dashes{0.5, -0.25};
        d.linetypes.push_back(doc::Linetype::simple("DASHED", "", dashes));
    }
};

// An entity on layer "0" inside a reference on "Walls" takes that layer's
// colour, linetype, lineweight, visibility and transparency; at the top level
// it stays on "0".
TEST(RenderProps, LayerZeroInsideAReference) {
    WallsDrawing s;
    doc::Common ref;
    ref.layer = "Walls";
    const Ctx child = blocks::sub_ctx(Ctx::root(s.d, 1), ref, geom::Mat3::identity());
    doc::Common c;  // layer "0", everything ByLayer
    const props::ResolvedProps in = props::resolve_common(child, c, false);
    EXPECT_EQ(in.ink.aci, 1);
    ASSERT_TRUE(in.linetype);
    EXPECT_EQ(in.linetype->name, "DASHED");
    EXPECT_FLOAT_EQ(in.lineweight, 0.5f);
    EXPECT_EQ(in.layer_transparency, 40);
    const props::ResolvedProps top = props::resolve_common(Ctx::root(s.d, 1), c, false);
    EXPECT_EQ(top.ink.aci, 7);
    EXPECT_FALSE(top.linetype);
    EXPECT_EQ(top.layer_transparency, 0);
}

TEST(RenderProps, Visibility) {
    WallsDrawing s;
    doc::Layer& walls = *s.d.layer_mut("Walls");
    doc::Common c;
    c.layer = "Walls";
    const Ctx root = Ctx::root(s.d, 1);
    EXPECT_TRUE(props::resolve_common(root, c, true).visible);
    walls.plot = false;
    EXPECT_TRUE(props::resolve_common(root, c, false).visible);
    EXPECT_FALSE(props::resolve_common(root, c, true).visible);
    walls.plot = true;
    walls.on = false;
    EXPECT_FALSE(props::resolve_common(root, c, false).visible);
    walls.on = true;
    walls.frozen = true;
    EXPECT_FALSE(props::resolve_common(root, c, false).visible);
    walls.frozen = false;
    c.visible = false;
    EXPECT_FALSE(props::resolve_common(root, c, false).visible);
}

TEST(RenderProps, DefaultLineweightAndLinetypeScale) {
    struct Case {
        std::optional<doc::HVal> lwdefault;
        float mm;
    };
    const std::vector<Case> lw{{doc::HVal::integer(211), 2.11f}, {doc::HVal::integer(212), 0.25f},
                               {doc::HVal::integer(-1), 0.25f},  {doc::HVal::str(" 30 "), 0.30f},
                               {std::nullopt, 0.25f}};
    for (const Case& k : lw) {
        doc::Drawing d = doc::Drawing::bare();
        if (k.lwdefault) d.header.set("LWDEFAULT", *k.lwdefault);
        doc::Common c;
        c.lineweight = doc::Lineweight::Default;
        EXPECT_FLOAT_EQ(props::resolve_common(Ctx::root(d, 1), c, false).lineweight, k.mm);
    }
    doc::Drawing d = doc::Drawing::bare();
    doc::Common wide;
    wide.lineweight = doc::Lineweight::mm100(500);
    EXPECT_FLOAT_EQ(props::resolve_common(Ctx::root(d, 1), wide, false).lineweight, 5.0f);

    d.header.set("LTSCALE", doc::HVal::str("no number"));
    doc::Common c;
    EXPECT_DOUBLE_EQ(props::resolve_common(Ctx::root(d, 1), c, false).lt_scale, 1.0);
    d.header.set("LTSCALE", doc::HVal::integer(2));
    c.ltscale = 0.5;
    Ctx vp = Ctx::root(d, 0);
    vp.lt_scale = 10.0;
    EXPECT_DOUBLE_EQ(props::resolve_common(vp, c, false).lt_scale, 10.0);
}

TEST(RenderProps, LinetypeNames) {
    WallsDrawing s;
    doc::Common c;
    c.layer = "Walls";
    const Ctx root = Ctx::root(s.d, 1);
    c.linetype = "BYLAYER";
    EXPECT_TRUE(props::resolve_common(root, c, false).linetype);
    c.linetype = " ByLayer";  // a name, not the keyword: missing, so continuous
    EXPECT_FALSE(props::resolve_common(root, c, false).linetype);
    c.linetype = "ByBlock";  // at the top level: continuous
    EXPECT_FALSE(props::resolve_common(root, c, false).linetype);
}

}  // namespace
}  // namespace quorvane::render
