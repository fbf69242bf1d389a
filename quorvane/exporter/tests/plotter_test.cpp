// The plot command's outputs and their refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "checkers.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/exporter/plotter.hpp"

namespace quorvane::exporter {
namespace {

using nlohmann::json;

TEST(Plotter, TheOutputKindDecides) {
    const doc::Drawing d = *engine::cmd::sample_drawing();
    struct Case {
        json request;
        doc::Space space;
        const char* starts;  // the output's first bytes, or the error
        bool ok;
    };
    const Case cases[] = {
        {json::object(), doc::Space::model(), "%PDF-", true},
        {json{{"output", 3}}, doc::Space::model(), "%PDF-", true},
        {json{{"output", "SVG"}}, doc::Space::model(), "<svg", true},
        {json{{"output", "svg"}, {"center", true}}, doc::Space::model(), "<svg", true},
        {json{{"output", "svg"}, {"center", false}}, doc::Space::paper("layout1"), "<svg", true},
        {json{{"output", "svg"}, {"center", false}}, doc::Space::model(),
         "model-space plot offsets are not supported for SVG; choose PDF/PNG or center the plot", false},
        {json{{"output", "Png "}}, doc::Space::model(), "unsupported file type `png `", false},
        {json{{"output", ""}}, doc::Space::model(), "unsupported file type ``", false},
        {json{{"output", "png"}}, doc::Space::model(), "PNG output is not available yet in Tirvano; export as PDF or SVG.",
         false},
        {json{{"output", "svg"}}, doc::Space::paper("Layout7"), "no layout `Layout7`", false},
    };
    for (const Case& c : cases) {
        auto out = plotter::plot(d, c.space, c.request);
        ASSERT_EQ(out.has_value(), c.ok) << c.request.dump() << (out ? "" : out.error().message());
        if (c.ok) EXPECT_TRUE(out->bytes.starts_with(c.starts)) << c.request.dump();
        else EXPECT_EQ(out.error().message(), c.starts) << c.request.dump();
    }
}

TEST(Plotter, LayoutMarginsComeFromTheRequestWithoutChangingTheDrawing) {
    const doc::Drawing d = *engine::cmd::sample_drawing();
    const auto before = d.layouts[0].page_setup.margins_mm;
    auto out = plotter::plot(d, doc::Space::paper("LAYOUT1"), json{{"margins", {5, 5, 5, 5}}});
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_EQ(d.layouts[0].page_setup.margins_mm, before);
}

TEST(Plotter, AnSvgPlotIsWellFormed) {
    REQUIRE_TOOL("xmllint", "libxml2-utils");
    const doc::Drawing d = *engine::cmd::sample_drawing();
    auto out = plotter::plot(d, doc::Space::model(), json{{"output", "svg"}, {"fit", false}, {"scale", 0.01}});
    ASSERT_TRUE(out) << out.error().message();
    const std::string path = exporter_test::write_file("plot.svg", out->bytes);
    EXPECT_EQ(exporter_test::run("xmllint --noout " + exporter_test::quoted(path)).status, 0);
}

}  // namespace
}  // namespace quorvane::exporter
