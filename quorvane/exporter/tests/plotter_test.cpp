// The plot command's outputs and their refusals.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "checkers.hpp"
#include "quorvane/engine/commands.hpp"
#include "ostrel/image_codecs/image_compare.hpp"
#include "ostrel/image_codecs/png_decode.hpp"
#include "quorvane/exporter/framed.hpp"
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
        {json{{"output", "png"}, {"paper", "A6"}, {"resolution", 50}}, doc::Space::model(), "\x89PNG", true},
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

ostrel::image_codecs::png::Rgba8 decoded(const std::string& png) {
    auto d = ostrel::image_codecs::png::decode_rgba({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    EXPECT_TRUE(d);
    return d ? *d : ostrel::image_codecs::png::Rgba8{};
}

TEST(PngOutput, ExportSizeBackgroundAndPlotResolutions) {
    const doc::Drawing sample = *engine::cmd::sample_drawing();
    auto exported = write_framed(sample, "sample.PNG", std::nullopt);
    ASSERT_TRUE(exported) << exported.error().message();
    const auto picture = decoded(exported->bytes);
    EXPECT_EQ(picture.width, 2400u);
    EXPECT_EQ(picture.height, 1600u);

    auto empty = write_framed(doc::Drawing::new_metric(), "empty.png", std::nullopt);
    ASSERT_TRUE(empty);
    const auto blank = decoded(empty->bytes);
    bool background = true;
    for (std::size_t i = 0; i < blank.rgba.size(); i += 4)
        background = background && blank.rgba[i] == 33 && blank.rgba[i + 1] == 40 && blank.rgba[i + 2] == 48;
    EXPECT_TRUE(background);

    struct Case {
        json request;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {json{{"output", "png"}, {"paper", "A6"}, {"resolution", 10}}, 291, 207},         // 50 dpi
        {json{{"output", "png"}, {"paper", "A6"}, {"resolution", "300"}}, 1748, 1240},    // the default 300
        {json{{"output", "png"}, {"width", 10}, {"height", 10}, {"resolution", 9600}}, 945, 945},  // 2400 dpi
    };
    for (const Case& c : cases) {
        auto out = plotter::plot(sample, doc::Space::model(), c.request);
        ASSERT_TRUE(out) << out.error().message();
        const auto p = decoded(out->bytes);
        EXPECT_EQ(p.width, c.width) << c.request.dump();
        EXPECT_EQ(p.height, c.height) << c.request.dump();
    }
}

TEST(PngOutput, APlotMatchesThePdfOfTheSameSheet) {
    REQUIRE_TOOL("pdftoppm", "poppler-utils");
    const doc::Drawing sample = *engine::cmd::sample_drawing();
    auto pdf = plotter::plot(sample, doc::Space::model(), json::object());
    auto png = plotter::plot(sample, doc::Space::model(), json{{"output", "png"}, {"resolution", 72}});
    ASSERT_TRUE(pdf && png);
    const std::string path = exporter_test::write_file("match.pdf", pdf->bytes);
    const auto r = exporter_test::run("pdftoppm -r 72 -png -singlefile " + exporter_test::quoted(path) + " " +
                                      exporter_test::quoted(path));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(path + ".png", std::ios::binary);
    const auto theirs = decoded(std::string((std::istreambuf_iterator<char>(in)), {}));
    const auto ours = decoded(png->bytes);
    // Poppler rounds the page's 595.28 points up to a whole row more.
    ASSERT_GE(theirs.height, ours.height);
    const std::span<const std::uint8_t> rows(theirs.rgba.data(), std::size_t{theirs.width} * ours.height * 4);
    const std::string diff = ostrel::image_codecs::compare_rgba(theirs.width, ours.height, rows, ours.width,
                                                                ours.height, ours.rgba, {120, 15});
    EXPECT_EQ(diff, "");
}

}  // namespace
}  // namespace quorvane::exporter
