#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/paper.hpp"

namespace quorvane::render {
namespace {

TEST(RenderPaper, NamesAndAliases) {
    const paper::PaperSize* letter = &paper::PAPER_SIZES[13];
    for (const char* q : {"letter", "A-Size", "ansi_a", "ANSI A (8.50 x 11.00 Inches)"}) EXPECT_EQ(paper::paper_size(q), letter) << q;
    EXPECT_EQ(paper::paper_size("Tabloid"), &paper::PAPER_SIZES[15]);
    EXPECT_EQ(paper::paper_size("iso a4"), &paper::PAPER_SIZES[4]);
    EXPECT_EQ(paper::paper_size("ISO-A4"), &paper::PAPER_SIZES[4]);
    for (const char* q : {"", "---", "   ", "A7"}) EXPECT_EQ(paper::paper_size(q), nullptr) << q;
    EXPECT_EQ(paper::PAPER_SIZES[13].width_mm, 215.89999999999998);
}

doc::Drawing with_layout(doc::PageSetup setup, std::string name = "Sheet A") {
    doc::Drawing d = doc::Drawing::bare();
    doc::Layout l = doc::Layout::make(std::move(name), 1);
    l.page_setup = std::move(setup);
    d.layouts.push_back(std::move(l));
    return d;
}

TEST(RenderPaper, SheetsOfPageSetups) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double w, h;
        bool landscape;
        std::optional<bool> mm;
        std::array<double, 4> margins;
        geom::Vec2 size;
        geom::Bounds2 printable;
        double unit;
    };
    const std::vector<Case> cases{
        {"portrait follows the flag", 297, 210, false, true, {0, 0, 0, 0}, {210, 297}, {{0, 0}, {210, 297}}, 1},
        {"landscape follows the flag", 210, 297, true, true, {0, 0, 0, 0}, {297, 210}, {{0, 0}, {297, 210}}, 1},
        {"letter in inches, exactly", 215.89999999999998, 279.4, true, false, {0, 0, 0, 0}, {11, 8.5}, {{0, 0}, {11, 8.5}}, 25.4},
        {"A4 margins", 210, 297, true, true, {6.35, 6.35, 6.35, 6.35}, {297, 210}, {{6.35, 6.35}, {290.65, 203.65}}, 1},
        {"margins that leave nothing print the whole sheet", 210, 297, false, true, {150, 0, 150, 0}, {210, 297},
         {{0, 0}, {210, 297}}, 1},
        {"unusable sizes fall back to letter", 0, nan, false, true, {-1, nan, 0, 0}, {215.9, 279.4}, {{0, 0}, {215.9, 279.4}}, 1},
        {"sizes are capped", 1e9, 100, false, true, {0, 0, 0, 0}, {100, 100'000}, {{0, 0}, {100, 100'000}}, 1},
    };
    for (const Case& c : cases) {
        doc::PageSetup s;
        s.width_mm = c.w;
        s.height_mm = c.h;
        s.landscape = c.landscape;
        s.paper_mm = c.mm;
        s.margins_mm = c.margins;
        const auto sheet = paper::sheet(with_layout(s), "Sheet A");
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(sheet->size, c.size) << c.name;
        EXPECT_NEAR(sheet->printable.min.x, c.printable.min.x, 1e-9) << c.name;
        EXPECT_NEAR(sheet->printable.max.x, c.printable.max.x, 1e-9) << c.name;
        EXPECT_NEAR(sheet->printable.max.y, c.printable.max.y, 1e-9) << c.name;
        EXPECT_EQ(sheet->unit_mm, c.unit) << c.name;
    }
}

TEST(RenderPaper, LayoutLookupAndUnits) {
    doc::PageSetup s;
    s.paper_mm.reset();
    doc::Drawing d = with_layout(s, "Plan");
    EXPECT_TRUE(paper::sheet(d, "plan"));
    EXPECT_FALSE(paper::sheet(d, "Elevation"));
    EXPECT_EQ(paper::sheet(d, "Plan")->unit_mm, 25.4);  // no MEASUREMENT: inches
    d.header.set("MEASUREMENT", doc::HVal::integer(1));
    EXPECT_EQ(paper::sheet(d, "Plan")->unit_mm, 1.0);
    doc::Layout exact = doc::Layout::make("plan", 2);
    exact.page_setup.landscape = false;
    d.layouts.push_back(exact);
    EXPECT_EQ(paper::sheet(d, "plan")->size.x, paper::sheet(d, "Plan")->size.y);  // the exact match wins
}

TEST(RenderPaper, ModelPageFromUnits) {
    struct Case {
        std::optional<std::int64_t> insunits, measurement;
        const char* paper;
        bool mm;
    };
    for (const Case& c : {Case{4, std::nullopt, "ISO A4 (210.00 x 297.00 MM)", true},
                          Case{1, 1, "ANSI A (8.50 x 11.00 Inches)", false},
                          Case{0, 1, "ISO A4 (210.00 x 297.00 MM)", true},
                          Case{std::nullopt, std::nullopt, "ANSI A (8.50 x 11.00 Inches)", false}}) {
        doc::Drawing d = doc::Drawing::bare();
        if (c.insunits) d.header.set("INSUNITS", doc::HVal::integer(*c.insunits));
        if (c.measurement) d.header.set("MEASUREMENT", doc::HVal::integer(*c.measurement));
        const doc::PageSetup p = paper::model_page(d);
        EXPECT_EQ(p.paper, c.paper);
        EXPECT_EQ(p.paper_mm, c.mm);
    }
}

TEST(RenderPaper, SavedPlot) {
    doc::PageSetup s;
    s.plot_area = "WINDOW";
    s.plot_window = {0, 0, 0, 10};
    s.scale_to_fit = true;
    auto p = paper::saved_plot(s);
    EXPECT_FALSE(p.window);
    EXPECT_FALSE(p.fit);
    s.plot_area = "eXtents";
    EXPECT_TRUE(paper::saved_plot(s).fit);
    s.scale_to_fit = false;
    s.scale = 1.0000000001;
    EXPECT_FALSE(paper::saved_plot(s).use_scale);
    s.scale = 2;
    EXPECT_TRUE(paper::saved_plot(s).use_scale);
    s.plot_area = "window";
    s.plot_window = {10, 10, 0, 0};
    EXPECT_EQ(paper::saved_plot(s).window, (geom::Bounds2{{0, 0}, {10, 10}}));
}

}  // namespace
}  // namespace quorvane::render
