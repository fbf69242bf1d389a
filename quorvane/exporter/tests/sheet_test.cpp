// Page setups, sheets, fit scale and placement on paper.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quorvane/exporter/sheet.hpp"

namespace quorvane::exporter {
namespace {

using nlohmann::json;

doc::Drawing metric() {
    doc::Drawing d = doc::Drawing::new_metric();
    d.header.set("MEASUREMENT", doc::HVal::integer(1));
    return d;
}

TEST(PlotSheet, LayoutsAreFoundIgnoringAsciiCaseOnly) {
    const doc::Drawing d = metric();
    auto found = page_for(d, doc::Space::paper("LAYOUT1"), {});
    EXPECT_TRUE(found);
    auto resolved = resolve_space(d, doc::Space::paper("layout1"));
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved->layout, "Layout1");
    auto missing = page_for(d, doc::Space::paper("Layout1 "), {});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no layout `Layout1 `");
    EXPECT_FALSE(sheet(d, doc::Space::paper("Nowhere"), {}));
}

TEST(PlotSheet, PapersAndSizesOfTheRequest) {
    const doc::Drawing d = metric();
    struct Case {
        const char* request;
        const char* paper;
        double width, height;
        std::optional<bool> paper_mm;
    };
    const Case cases[] = {
        {R"({"paper": "a3"})", "ISO A3 (297.00 x 420.00 MM)", 297, 420, true},
        {R"({"paper": "Letter"})", "ANSI A (8.50 x 11.00 Inches)", 215.9, 279.4, false},
        {R"({"width": 6000, "height": 100})", "User (6000.00 x 100.00 MM)", 5080, 100, true},
        {R"({"width": 0.5, "height": 0.5})", "User (0.50 x 0.50 MM)", 1, 1, true},
        {R"({"paper": "a3", "width": 100, "height": 50})", "User (100.00 x 50.00 MM)", 100, 50, true},
    };
    for (const Case& c : cases) {
        auto page = page_for(d, doc::Space::model(), PdfOptions::from_json(json::parse(c.request)));
        ASSERT_TRUE(page) << c.request;
        EXPECT_EQ(page->paper, c.paper) << c.request;
        EXPECT_DOUBLE_EQ(page->width_mm, c.width) << c.request;
        EXPECT_DOUBLE_EQ(page->height_mm, c.height) << c.request;
        EXPECT_EQ(page->paper_mm, c.paper_mm) << c.request;
    }
    auto unknown = page_for(d, doc::Space::model(), PdfOptions::from_json({{"paper", "Z9"}}));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "unknown paper size `Z9`");

    auto letter = sheet(d, doc::Space::model(), PdfOptions::from_json({{"paper", "Letter"}}));
    EXPECT_DOUBLE_EQ(letter->unit, 25.4);
    EXPECT_DOUBLE_EQ(letter->size.x, 11.0);  // model space defaults to landscape
    EXPECT_DOUBLE_EQ(letter->size.y, 8.5);
}

TEST(PlotSheet, OrientationAndMarginsGiveThePrintableArea) {
    const doc::Drawing d = metric();
    doc::PageSetup p;
    p.width_mm = 297;
    p.height_mm = 210;
    p.landscape = false;
    p.paper_mm = true;
    struct Case {
        std::array<double, 4> margins;
        geom::Bounds2 area;
    };
    const Case cases[] = {
        {{10, 10, 10, 10}, {{10, 10}, {200, 287}}},
        {{150, 0, 100, 0}, {{0, 0}, {210, 297}}},
        {{-5, 0, 0, 0}, {{0, 0}, {210, 297}}},
    };
    for (const Case& c : cases) {
        p.margins_mm = c.margins;
        const Sheet s = sheet_of(d, p);
        EXPECT_EQ(s.size, (geom::Vec2{210, 297}));
        EXPECT_EQ(s.area.min, c.area.min);
        EXPECT_EQ(s.area.max, c.area.max);
    }
    doc::Drawing inches = metric();
    inches.header.set("MEASUREMENT", doc::HVal::integer(0));
    p.paper_mm.reset();
    EXPECT_DOUBLE_EQ(sheet_of(inches, p).unit, 25.4);
}

TEST(PlotSheet, FitScaleAndPlacement) {
    const doc::Drawing d = metric();
    doc::PageSetup p;
    p.width_mm = 210;
    p.height_mm = 297;
    p.landscape = false;
    p.paper_mm = true;
    p.margins_mm = {10, 10, 10, 10};
    const Sheet s = sheet_of(d, p);
    const geom::Bounds2 area{{0, 0}, {380, 100}};
    EXPECT_DOUBLE_EQ(fit_scale(s.area, area), 0.5);
    EXPECT_DOUBLE_EQ(fit_scale(s.area, geom::Bounds2::empty()), 1.0);

    const Placement centred = placement(doc::Space::model(), area, true, s, {});
    EXPECT_EQ(centred.source, (geom::Vec2{190, 50}));
    EXPECT_EQ(centred.target, (geom::Vec2{105, 148.5}));

    PdfOptions off = PdfOptions::from_json(json::parse(R"({"center": false, "offset": [20, 30]})"));
    const Placement shifted = placement(doc::Space::model(), area, true, s, off);
    EXPECT_EQ(shifted.source, (geom::Vec2{0, 0}));
    EXPECT_EQ(shifted.target, (geom::Vec2{30, 40}));
    Sheet inch = s;
    inch.unit = 25.4;
    EXPECT_EQ(placement(doc::Space::model(), area, true, inch, off).target,
              (geom::Vec2{10 + 20 / 25.4, 10 + 30 / 25.4}));

    EXPECT_EQ(placement(doc::Space::model(), geom::Bounds2::empty(), true, s, {}).source, (geom::Vec2{0, 0}));
    const Placement unscaled = placement(doc::Space::paper("Layout1"), area, false, s, {});
    EXPECT_EQ(unscaled.source, (geom::Vec2{0, 0}));
    EXPECT_EQ(unscaled.target, (geom::Vec2{0, 0}));
}

TEST(PlotSheet, SavedSetupOfALayout) {
    doc::Drawing d = metric();
    doc::PageSetup& p = d.layouts[0].page_setup;
    p.plot_area = "window";
    p.plot_window = {100, 50, 0, 0};
    p.scale_to_fit = true;
    p.center = true;
    const doc::Space layout = doc::Space::paper("layout1");

    const PdfOptions merged = with_saved_setup(d, layout, {});
    ASSERT_TRUE(merged.window);
    EXPECT_EQ(merged.window->max, (geom::Vec2{100, 50}));
    EXPECT_EQ(merged.fit, true);
    EXPECT_FALSE(merged.scale);
    EXPECT_EQ(merged.center, true);

    const PdfOptions unfitted = with_saved_setup(d, layout, PdfOptions::from_json({{"fit", false}}));
    EXPECT_FALSE(unfitted.window);

    PdfOptions asked = PdfOptions::from_json(json::parse(R"({"window": [[0, 0], [5, 5]], "scale": 2})"));
    d.layouts[0].page_setup.plot_area = "layout";
    EXPECT_FALSE(with_saved_setup(d, layout, asked).window);
    EXPECT_TRUE(with_saved_setup(d, doc::Space::model(), asked).window);
}

}  // namespace
}  // namespace quorvane::exporter
