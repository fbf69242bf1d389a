#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <filesystem>
#include <fstream>

#include "ostrel/shx/table.hpp"
#include "ostrel/shx/tests/shx_builder.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"
#include "quorvane/render/linetype_shapes.hpp"

namespace quorvane::render::linetype_text {
namespace {

using geom::Vec2;

doc::DashElement dash(double length) {
    doc::DashElement e;
    e.length = length;
    return e;
}

doc::DashElement text_at(double length, std::string text, std::optional<std::string> style = std::nullopt,
                         double scale = 1.0) {
    doc::DashElement e = dash(length);
    e.text = std::move(text);
    e.style = std::move(style);
    e.scale = scale;
    return e;
}

// The box of every stroke and outline point.
struct Extent {
    Vec2 min{INFINITY, INFINITY}, max{-INFINITY, -INFINITY};
};
Extent extent_of(const fonts::Shaped& s) {
    Extent e;
    auto add = [&e](Vec2 p) {
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
    };
    for (const auto& l : s.lines)
        for (const Vec2 p : l) add(p);
    for (const auto& g : s.outlines)
        for (const auto& c : g)
            for (const Vec2 p : c) add(p);
    return e;
}

doc::Linetype pattern(std::vector<doc::DashElement> elements) {
    doc::Linetype lt;
    lt.name = "GAS_LINE";
    lt.pattern = std::move(elements);
    return lt;
}

TEST(LinetypeTexts, OnlyDashesPlaceNothing) {
    const doc::Drawing d = doc::Drawing::bare();
    const std::vector<Vec2> line{{0, 0}, {10, 0}};
    EXPECT_TRUE(texts(d, line, pattern({dash(1), dash(-0.5)}), 1.0, 0.0).empty());
    EXPECT_TRUE(texts(d, {}, pattern({text_at(1, "GAS")}), 1.0, 0.0).empty());
}

TEST(LinetypeTexts, TextHeightComesFromStyleElementAndLinetypeScale) {
    struct Case {
        double style_height;
        const char* style;
        double element_scale, lt_scale, want;
    };
    const Case cases[] = {
        {0.0, "nowhere", 0.1, 1.0, 0.1},  // a missing style is the default with height 0
        {2.5, "Pipes", 0.1, 1.0, 0.25},
        {2.5, "PIPES", 0.1, 2.0, 0.5},
    };
    for (const Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        doc::TextStyle s;
        s.name = "Pipes";
        s.height = c.style_height;
        d.text_styles.push_back(s);
        const std::vector<Vec2> line{{0, 0}, {100, 0}};
        const auto placed = texts(d, line, pattern({dash(2), text_at(0, "H", c.style, c.element_scale), dash(-2)}),
                                  c.lt_scale, 0.0);
        ASSERT_FALSE(placed.empty()) << c.style;
        const Extent e = extent_of(placed[0]);
        EXPECT_NEAR(e.max.y - e.min.y, c.want, c.want * 0.05) << c.style << " " << c.element_scale;
    }
}

TEST(LinetypeTexts, EveryRepetitionPlacesItsElementsUpToTheEnd) {
    const doc::Drawing d = doc::Drawing::bare();
    const doc::Linetype lt = pattern({dash(0.5), text_at(0, "H", std::nullopt, 0.1), dash(-0.5)});
    const std::vector<Vec2> line{{0, 0}, {1.5, 0}, {2.5, 0}};  // 2.5 periods over two segments
    const auto placed = texts(d, line, lt, 1.0, 0.0);
    ASSERT_EQ(placed.size(), 3u);
    const double x0 = extent_of(placed[0]).min.x;
    EXPECT_NEAR(extent_of(placed[1]).min.x - x0, 1.0, 1e-9);
    EXPECT_NEAR(extent_of(placed[2]).min.x - x0, 2.0, 1e-9);
    EXPECT_TRUE(texts(d, line, lt, 1.0, 1.5).empty()) << "a pattern shorter than a pixel places nothing";

    // The walk stops at a closing segment of zero length.
    const doc::Linetype late = pattern({dash(1.0 + 1e-10), text_at(0, "H", std::nullopt, 0.1)});
    const std::vector<Vec2> open{{0, 0}, {1, 0}};
    const std::vector<Vec2> tail{{0, 0}, {1, 0}, {1, 0}};
    EXPECT_EQ(texts(d, open, late, 1.0, 0.0).size(), 1u);
    EXPECT_TRUE(texts(d, tail, late, 1.0, 0.0).empty());
}

TEST(LinetypeTexts, AbsoluteRotationKeepsTextsLevelOnSlopes) {
    const doc::Drawing d = doc::Drawing::bare();
    const std::vector<Vec2> slope{{0, 0}, {10, 10}};
    for (const bool absolute : {false, true}) {
        doc::DashElement e = text_at(0, "-", std::nullopt, 0.5);
        if (absolute) e.flags = doc::library::kDashAbsoluteRotation;
        const auto placed = texts(d, slope, pattern({dash(2), e, dash(-2)}), 1.0, 0.0);
        ASSERT_FALSE(placed.empty());
        const Extent x = extent_of(placed[0]);
        const double w = x.max.x - x.min.x, h = x.max.y - x.min.y;
        if (absolute) {
            EXPECT_GT(w, 4 * h) << "a level dash";
        } else {
            EXPECT_NEAR(w, h, 0.05 * w) << "a dash along the slope";
        }
    }
}

TEST(LinetypeTexts, ShapesWhoseFileIsMissingAreLeftOutAlone) {
    const doc::Drawing d = doc::Drawing::bare();
    doc::DashElement shape = dash(0);
    shape.shape = 132;
    shape.style = "no-such-shapes.shx";
    const std::vector<Vec2> line{{0, 0}, {4, 0}};
    const auto placed = texts(d, line, pattern({dash(1), shape, text_at(0, "X", std::nullopt, 0.2), dash(-1)}), 1.0, 0.0);
    EXPECT_EQ(placed.size(), 2u);
}

TEST(LinetypeTexts, ShapesComeFromTheirFileScaledByItsHeight) {
    namespace shx = ostrel::shx::testing;
    const auto dir = std::filesystem::temp_directory_path() / "qv-linetype-shapes";
    std::filesystem::create_directories(dir);
    // Shape 132: pen down, 4 units east. The font stands 4 units above the baseline.
    const shx::Bytes file = shx::shape_file({shx::info("pipes", {4, 1, 0, 0}), shx::glyph_entry(132, {0x01, 0x40, 0x00})});
    std::ofstream(dir / "pipes.shx", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                             static_cast<std::streamsize>(file.size()));
    ostrel::shx::table::add_dir(dir);
    doc::Drawing d = doc::Drawing::bare();
    doc::TextStyle via_style;
    via_style.name = "PipeShapes";
    via_style.font = "pipes.shx";
    d.text_styles.push_back(via_style);
    for (const char* style : {"pipes.shx", "pipeshapes"}) {
        doc::DashElement shape = dash(0);
        shape.shape = 132;
        shape.style = style;
        shape.scale = 0.5;
        const std::vector<Vec2> line{{0, 0}, {0, 10}};  // upwards: the shape turns with it
        const auto placed = texts(d, line, pattern({dash(2), shape, dash(-2)}), 2.0, 0.0);
        ASSERT_EQ(placed.size(), 1u) << style;  // a period of 8: the second would lie past the end
        ASSERT_EQ(placed[0].lines.size(), 1u) << style;
        const auto& stroke = placed[0].lines[0];
        // 4 units * 0.5 * 2 / 4 = 1 unit long, pointing up the line from 4 units along it.
        EXPECT_NEAR(stroke.front().y, 4.0, 1e-9) << style;
        EXPECT_NEAR(stroke.back().y, 5.0, 1e-9) << style;
        EXPECT_NEAR(stroke.back().x, 0.0, 1e-9) << style;
    }
}

}  // namespace
}  // namespace quorvane::render::linetype_text
