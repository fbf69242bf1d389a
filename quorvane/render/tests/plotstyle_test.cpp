#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/builder.hpp"
#include "quorvane/render/plotstyle.hpp"

namespace quorvane::render {
namespace {

using doc::plotstyle::PlotStyle;
using doc::plotstyle::PlotStyleKind;
using doc::plotstyle::PlotStyleTable;

std::shared_ptr<const PlotStyleTable> table(PlotStyleKind kind, std::vector<PlotStyle> styles) {
    auto t = std::make_shared<PlotStyleTable>();
    t->kind = kind;
    t->styles = std::move(styles);
    return t;
}

PlotStyle named(std::string name) {
    PlotStyle s;
    s.name = std::move(name);
    return s;
}

Ink red() { return Ink{false, {255, 0, 0}, 1}; }

TEST(RenderPlotStyle, ColourAndWidth) {
    const doc::Drawing d = doc::Drawing::bare();
    PlotStyle screened = named("Screened");
    screened.screening = 50;
    PlotStyle grey = named("Grey");
    grey.grayscale = true;
    PlotStyle wide = named("Wide");
    wide.lineweight = 250;
    PlotStyle plain = named("Plain");
    const plotstyle::Styler s(d, table(PlotStyleKind::Named, {named("Normal"), screened, grey, wide, plain}));
    struct Case {
        const char* name;
        Ink in;
        std::size_t style;
        bool lineweights;
        Ink out;
        float width;
    };
    const Ink fg{true, {255, 255, 255}, 7};
    const std::vector<Case> cases{
        {"screening 50 lightens red", red(), 1, true, {false, {255, 128, 128}, 1}, 0.3f},
        {"grayscale takes the luminance", red(), 2, true, {false, {54, 54, 54}, 1}, 0.3f},
        {"a foreground ink under grayscale prints black", fg, 2, true, {false, {0, 0, 0}, 7}, 0.3f},
        {"a style that changes nothing keeps the foreground", fg, 4, true, fg, 0.3f},
        {"lineweight 250 is capped at 2.11 mm", red(), 3, true, red(), 2.11f},
        {"lineweight ignored when lineweights are off", red(), 3, false, red(), 0.3f},
    };
    for (const Case& c : cases) {
        const plotstyle::Styled got = s.apply(c.in, c.style, c.lineweights, 0.3f);
        EXPECT_EQ(got.ink, c.out) << c.name;
        EXPECT_FLOAT_EQ(got.width, c.width) << c.name;
    }
}

TEST(RenderPlotStyle, ColourDependentStylesFollowTheAci) {
    const doc::Drawing d = doc::Drawing::bare();
    const auto full = PlotStyleTable::color_dependent("t.ctb", "", [](PlotStyle& p) {
        p.end = doc::plotstyle::EndStyle::Round;
        p.join = static_cast<doc::plotstyle::JoinStyle>(p.name == "Color_7" ? 2 : 1);
    });
    const plotstyle::Styler s(d, std::make_shared<PlotStyleTable>(full));
    EXPECT_EQ(s.pen(Ink{true, {255, 255, 255}, 7}, std::nullopt).join, 2);  // style 6 serves ACI 7
    EXPECT_EQ(s.pen(Ink{false, {250, 250, 250}, 0}, std::nullopt).join, 2);  // nearest ACI of a true colour
    const plotstyle::Styler short_table(d, table(PlotStyleKind::ColorDependent, {named("Color_1")}));
    EXPECT_EQ(short_table.pen(Ink{false, {0, 0, 255}, 5}, std::nullopt), pen::Pen{});  // no style 4
}

TEST(RenderPlotStyle, NamedIndexOfAnEntity) {
    doc::Drawing d = doc::Drawing::bare();
    doc::Layer walls = doc::Layer::make("Walls");
    walls.plot_style = " Thick ";
    d.layers.push_back(walls);
    const plotstyle::Styler s(d, table(PlotStyleKind::Named, {named("Normal"), named("Thick"), named("Thin")}));
    const plotstyle::Styler no_normal(d, table(PlotStyleKind::Named, {named("Thick")}));
    Ctx ctx = Ctx::root(d, 1);
    doc::Common c;
    c.layer = "Walls";
    struct Case {
        const char* name;
        std::string style;
        std::optional<std::size_t> block_style;
        std::optional<std::size_t> want;
    };
    const std::vector<Case> cases{
        {"ByLayer between blanks takes the layer's style, trimmed", " ByLayer ", std::nullopt, 1},
        {"empty is ByLayer", "", std::nullopt, 1},
        {"ByBlock at the top level is Normal", "BYBLOCK", std::nullopt, 0},
        {"ByBlock takes the reference's style", "ByBlock", 2, 2},
        {"an own name", "thin", std::nullopt, 2},
        {"a missing name is Normal", "Nowhere", std::nullopt, 0},
    };
    for (const Case& k : cases) {
        c.plot_style = k.style;
        ctx.block_style = k.block_style;
        EXPECT_EQ(s.named_index(ctx, c), k.want) << k.name;
    }
    c.plot_style = "Nowhere";
    EXPECT_EQ(no_normal.named_index(ctx, c), std::nullopt);
}

TEST(RenderPlotStyle, LinetypeOverrides) {
    doc::Drawing d = doc::Drawing::bare();
    PlotStyle cont = named("A"), std_only = named("B"), nowhere = named("C");
    cont.linetype = "CONTINUOUS";
    std_only.linetype = "DASHED";
    nowhere.linetype = "NoSuchLinetype";
    d.linetypes.erase(std::remove_if(d.linetypes.begin(), d.linetypes.end(),
                                     [](const doc::Linetype& l) { return l.name == "DASHED"; }),
                      d.linetypes.end());
    const plotstyle::Styler s(d, table(PlotStyleKind::Named, {cont, std_only, nowhere}));
    const Ink i = red();
    EXPECT_TRUE(std::holds_alternative<plotstyle::Solid>(s.linetype(i, 0)));
    const auto dashed = s.linetype(i, 1);
    ASSERT_TRUE(std::holds_alternative<doc::Linetype>(dashed));
    EXPECT_FALSE(std::get<doc::Linetype>(dashed).pattern.empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.linetype(i, 2)));
}

// Pens reach the list only for styled primitives with a pen other than the
// default, at the index of their primitive.
TEST(RenderPlotStyle, PensInTheDisplayList) {
    const doc::Drawing d = doc::Drawing::bare();
    PlotStyle round = named("Round");
    round.end = doc::plotstyle::EndStyle::Round;
    const plotstyle::Styler s(d, table(PlotStyleKind::Named, {named("Normal"), round}));
    pipeline::Options o;
    std::atomic<std::uint64_t> budget{0};
    Builder b(o, budget);
    b.styler = &s;
    const Ctx ctx = Ctx::root(d, 1);
    const std::vector<geom::Vec2> line{{0, 0}, {1, 0}};
    b.polyline(ctx, red(), line, 0.0f);  // no style index: no pen
    b.style_index = 1;
    b.hairline(ctx, red(), line);  // a hairline never carries a pen
    b.polyline(ctx, red(), line, 0.0f);
    ASSERT_EQ(b.list.prims.size(), 3u);
    ASSERT_EQ(b.list.pens.size(), 3u);
    EXPECT_EQ(b.list.pens[2].end, static_cast<std::uint8_t>(doc::plotstyle::EndStyle::Round));
    EXPECT_EQ(b.list.pens[1], pen::Pen{});
}

}  // namespace
}  // namespace quorvane::render
