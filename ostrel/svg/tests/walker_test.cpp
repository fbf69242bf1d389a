#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ostrel/svg/attributes.hpp"
#include "ostrel/svg/neutral_document.hpp"

namespace {

using namespace ostrel::svg;
using namespace ostrel::svg::neutral_document;

struct Walk {
    std::vector<std::string> layers;
    std::vector<Shape> shapes;
    Document doc;
};

std::expected<Walk, std::string> walk(const std::string& text) {
    Walk w;
    auto r = visit(text, [&](const Event& e) -> std::expected<void, std::string> {
        if (auto* l = std::get_if<Event::Layer>(&e.kind)) w.layers.push_back(l->name);
        if (auto* s = std::get_if<Shape>(&e.kind)) w.shapes.push_back(*s);
        return {};
    });
    if (!r) return std::unexpected(r.error());
    w.doc = *r;
    return w;
}

Walk ok(const std::string& text) {
    auto w = walk(text);
    EXPECT_TRUE(w) << text << ": " << w.error();
    return w ? *w : Walk{};
}

struct Mapped {
    double x, y;
};
Mapped map(const Matrix& m, double x, double y) { return {m.map_x(x, y), m.map_y(x, y)}; }

void expect_maps(const Matrix& m, double x, double y, double wx, double wy, const std::string& what) {
    const Mapped p = map(m, x, y);
    EXPECT_NEAR(p.x, wx, 1e-9) << what;
    EXPECT_NEAR(p.y, wy, 1e-9) << what;
}

TEST(SvgWalker, RootViewport) {
    const struct {
        std::string svg;
        double x, y, wx, wy;
    } cases[] = {
        {R"(<svg viewBox="0 0 100 50" width="200mm"><line/></svg>)", 0, 0, 0, 100},
        {R"(<svg viewBox="0 0 100 50" width="200mm"><line/></svg>)", 100, 50, 200, 0},
        {R"(<svg width="96" height="96"><line/></svg>)", 96, 96, 25.4, -25.4},
        // A box with zero width or five numbers is ignored, and so are width and height.
        {R"(<svg viewBox="0 0 0 50" width="200mm"><line/></svg>)", 96, 0, 25.4, 0},
        {R"(<svg viewBox="0 0 100 50 1" width="200mm"><line/></svg>)", 96, 0, 25.4, 0},
        {R"(<svg viewBox="10 10 10 20" height="4in"><line/></svg>)", 10, 10, 0, 101.6},
    };
    for (const auto& c : cases) {
        Walk w = ok(c.svg);
        ASSERT_EQ(w.shapes.size(), 1u) << c.svg;
        expect_maps(w.shapes[0].transform, c.x, c.y, c.wx, c.wy, c.svg);
    }
}

TEST(SvgWalker, TransformLists) {
    const struct {
        const char* text;
        double x, y, wx, wy;  // wx, wy NaN: invalid
    } cases[] = {
        {"translate(10) scale(2)", 1, 1, 12, 2},
        {"rotate(90 10 10)", 20, 10, 10, 20},
        {"matrix(1,0,0,1,5,6)", 0, 0, 5, 6},
        {" skewX(45) ", 0, 1, 1, 1},
        {"", 3, 4, 3, 4},
        {"scale(2) word", 0, 0, NAN, NAN},
        {"matrix(1 0 0 1 5)", 0, 0, NAN, NAN},
        {"Scale(2)", 0, 0, NAN, NAN},
        {"scale(2", 0, 0, NAN, NAN},
    };
    for (const auto& c : cases) {
        auto m = attributes::transform(c.text);
        if (std::isnan(c.wx)) {
            EXPECT_FALSE(m) << c.text;
            continue;
        }
        ASSERT_TRUE(m) << c.text;
        expect_maps(*m, c.x, c.y, c.wx, c.wy, c.text);
    }
}

TEST(SvgWalker, LengthsAndUnits) {
    const struct {
        const char* text;
        double want;  // NaN: nothing
    } cases[] = {
        {"5", 5}, {" 5 px", 5}, {"2mm", 2}, {"1cm", 10}, {"1in", 25.4}, {"72pt", 25.4},
        {"6pc", 25.4}, {"96%", 25.4}, {"5em", NAN}, {"abc", NAN}, {"1e999", NAN},
    };
    for (const auto& c : cases) {
        auto l = attributes::length(c.text);
        if (std::isnan(c.want)) {
            EXPECT_FALSE(l) << c.text;
        } else {
            ASSERT_TRUE(l) << c.text;
            EXPECT_NEAR(*l, c.want, 1e-9) << c.text;
        }
    }
}

TEST(SvgWalker, HidingRules) {
    const struct {
        const char* attrs;
        bool drawn;
    } cases[] = {
        {R"(style="fill:red; display : none")", false},
        {R"(style="display:&#9;none")", true},
        {R"(display="none")", false},
        {R"(display=" none")", true},
        {R"(visibility="hidden")", true},
    };
    for (const auto& c : cases) {
        Walk w = ok(std::string("<svg><g ") + c.attrs + R"(><rect width="1" height="1"/></g></svg>)");
        EXPECT_EQ(w.shapes.size(), c.drawn ? 1u : 0u) << c.attrs;
    }
}

TEST(SvgWalker, LayersFromGroups) {
    const std::string g = R"(<g inkscape:groupmode="layer" inkscape:label=")";
    Walk w = ok("<svg>" + g + R"( Walls / 1st floor "><line/></g>)" + g + R"(___"/>)" + g +
                R"(___"><line/></g>)" + g + R"(Walls___1st_floor"></g>)" +
                R"(<g inkscape:groupmode="layer" id="fromId"></g>)" + g + R"(0"><line/></g><line/></svg>)");
    EXPECT_EQ(w.layers, (std::vector<std::string>{"Walls___1st_floor", "SVG", "fromId"}));
    ASSERT_EQ(w.shapes.size(), 4u);
    EXPECT_EQ(w.shapes[0].layer, "Walls___1st_floor");
    EXPECT_EQ(w.shapes[1].layer, "SVG");
    // A group labelled 0 puts its shapes, and those after it, on layer 0.
    EXPECT_EQ(w.shapes[2].layer, "0");
    EXPECT_EQ(w.shapes[3].layer, "0");

    // The layer in force outlives its group; past 255 names a group changes nothing.
    std::string many = "<svg>";
    for (int i = 0; i < 256; ++i) many += g + "L" + std::to_string(i) + R"("><line/></g>)";
    many += "<line/></svg>";
    Walk m = ok(many);
    EXPECT_EQ(m.layers.size(), MAX_LAYERS);
    EXPECT_EQ(m.shapes.at(255).layer, "L254");
    EXPECT_EQ(m.shapes.at(256).layer, "L254");
}

TEST(SvgWalker, ShapesAndLeftOutCounts) {
    Walk w = ok(R"x(<svg>
        <defs><text>x</text><style>.a{}</style></defs>
        <text>a</text><text/><image/><use href="#a"/><style/>
        <rect width="10" height="0"/><rect width="10" height="10" rx="2"/>
        <circle r="0"/><circle r="2" cx="1"/><ellipse rx="1" ry="0"/><ellipse rx="2" ry="1"/>
        <line/><polygon points="0 0 1 1 2"/><polyline points="0 0"/>
        <path/><path d="M0 0"/><path d="M0 0 L1 1"/>
        <svg:path d="M0 0 L1 1"/><unknown transform="scale(5)"><line x2="1"/></unknown>
        </svg>)x");
    EXPECT_EQ(w.doc.count(Skipped::Text), 2u);
    EXPECT_EQ(w.doc.count(Skipped::Image), 1u);
    EXPECT_EQ(w.doc.count(Skipped::Use), 1u);
    EXPECT_EQ(w.doc.count(Skipped::Style), 1u);  // the one in defs; an empty one counts nothing
    EXPECT_EQ(w.doc.count(Skipped::RoundedRect), 1u);
    // rect, circle, ellipse, line, polygon, two paths, the line inside the unknown element
    ASSERT_EQ(w.shapes.size(), 8u);
    const auto& poly = std::get<Primitive::Poly>(w.shapes[4].primitive.kind);
    EXPECT_EQ(poly.points.size(), 2u);
    EXPECT_TRUE(poly.closed);
    EXPECT_TRUE(std::get<Primitive::Path>(w.shapes[5].primitive.kind).subpaths.empty());
    expect_maps(w.shapes[7].transform, 1, 0, 0.26458333333333334, 0, "unknown element's transform");
}

TEST(SvgWalker, Errors) {
    std::string deep = "<svg>";
    for (int i = 0; i < 63; ++i) deep += "<g>";
    const struct {
        std::string svg;
        std::string error;
    } cases[] = {
        {"<svg><g></svg>", "SVG: mismatched tag at line 1, column 11"},
        {"<svg><path d='M0 0 B1'/></svg>", "SVG: unknown path command `B`"},
        {deep + "<line/>", "SVG: more than 64 nested groups"},
    };
    for (const auto& c : cases) {
        auto w = walk(c.svg);
        ASSERT_FALSE(w) << c.svg;
        EXPECT_EQ(w.error(), c.error);
    }

    // A handler's error ends the walk unchanged.
    auto r = visit("<svg><line/><line/></svg>",
                   [](const Event&) -> std::expected<void, std::string> { return std::unexpected("stop"); });
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "stop");
}

TEST(SvgWalker, ShapeAndGeometryLimits) {
    std::string many = "<svg>";
    many.reserve(MAX_SHAPES * 8);
    for (std::size_t i = 0; i <= MAX_SHAPES; ++i) many += "<line/>";
    many += "</svg>";
    auto w = walk(many);
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error(), "SVG: more than 500000 elements");

    std::string points = "0 0";
    for (int i = 0; i < 100'000; ++i) points += " 1 1";
    std::string heavy = "<svg>";
    for (int i = 0; i < 80; ++i) heavy += "<polyline points='" + points + "'/>";
    auto h = walk(heavy + "</svg>");
    ASSERT_FALSE(h);
    EXPECT_EQ(h.error(), "SVG: too much generated geometry");
}

}  // namespace
