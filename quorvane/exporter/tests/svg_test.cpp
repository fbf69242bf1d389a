// SVG export: the view box and number form, one element per primitive, the
// escaping of attribute values, and files the outside readers accept.
#include <gtest/gtest.h>

#include "checkers.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/exporter/framed.hpp"
#include "quorvane/exporter/svg_export.hpp"
#include "quorvane/exporter/xml_write.hpp"
#include "quorvane/io/source/read_source.hpp"

namespace quorvane::exporter {
namespace {

using render::DPrim;
using render::PrimKind;

render::DisplayList list_of(geom::Bounds2 bounds) {
    render::DisplayList l;
    l.bounds = bounds;
    return l;
}

void add(render::DisplayList& l, PrimKind kind, std::vector<geom::Vec2> pts, std::uint8_t transparency = 0) {
    DPrim p;
    p.kind = kind;
    p.transparency = transparency;
    p.rgb[0] = 255;
    auto& dest = p.uses_tri_points() ? l.tri_points : l.points;
    p.start = static_cast<std::uint32_t>(dest.size());
    p.count = static_cast<std::uint32_t>(pts.size());
    dest.insert(dest.end(), pts.begin(), pts.end());
    l.prims.push_back(p);
}

TEST(XmlWriter, AttributeValuesAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b", "a&quot;b"},
        {"<&>", "&lt;&amp;&gt;"},
        {"tab\there\nline\rend", "tab&#9;here&#10;line&#13;end"},
        {"form\ffeed\x01", "formfeed"},
        {"it's", "it's"},
        {"\xEF\xBF\xBE|\xE0\xB8\x81", "|\xE0\xB8\x81"},  // U+FFFE dropped, Thai kept
    };
    for (const auto& [in, out] : cases) {
        std::string s;
        xml::push_esc_attr(s, in);
        EXPECT_EQ(s, out) << in;
    }
}

TEST(XmlWriter, CompactAndIndentedElements) {
    xml::Writer compact;
    compact.tag("a").attr("k", "v").open();
    compact.tag("b").empty();
    EXPECT_EQ(std::move(compact).finish(), R"(<a k="v"><b/></a>)");
    xml::Writer indented(std::string("  "));
    indented.tag("a").open();
    indented.tag("b").empty();
    indented.close();
    indented.close();
    EXPECT_EQ(std::move(indented).finish(), "<a>\n  <b/>\n</a>\n");
}

TEST(SvgExport, ViewBoxNumbersAndElements) {
    render::DisplayList l = list_of({{0, 0}, {1500, 1000}});
    add(l, PrimKind::Stroke, {{0, 0}, {10, 0}, {10, 10}});
    add(l, PrimKind::Fill, {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}, {9, 9}}, 95);
    add(l, PrimKind::Picture, {{0, 0}});
    const std::string svg = svg::export_list(l, std::nullopt);
    EXPECT_NE(svg.find(R"(viewBox="0 0 1560.000000 1060.000000" width="1600" height="1087")"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(stroke-width="1.040000")"), std::string::npos);
    EXPECT_NE(svg.find(R"(points="30.000000,1030.000000 40.000000,1030.000000 40.000000,1020.000000 ")"),
              std::string::npos)
        << svg;
    EXPECT_EQ(std::count(svg.begin(), svg.end(), 'Z'), 2);  // the seventh vertex is dropped
    EXPECT_NE(svg.find(R"(opacity="0.10")"), std::string::npos);
    EXPECT_EQ(svg.find("image"), std::string::npos);

    const std::string empty = svg::export_list(list_of(geom::Bounds2::empty()), std::nullopt);
    EXPECT_EQ(empty, R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1.0400000 1.0400000" width="1600" )"
                     R"(height="1600"><rect width="100%" height="100%" fill="white"/></svg>)");
    EXPECT_NE(svg::export_list(list_of({{0, 0}, {0.0015, 0.0015}}), std::nullopt).find("0.001560000"),
              std::string::npos);
}

TEST(SvgExport, ReversedWindowFallsBackToTheDrawing) {
    const render::DisplayList l = list_of({{0, 0}, {1500, 1000}});
    const geom::Bounds2 reversed{{10, 10}, {0, 0}};
    EXPECT_EQ(svg::export_list(l, reversed), svg::export_list(l, std::nullopt));
    const std::string windowed = svg::export_list(l, geom::Bounds2{{0, 0}, {100, 50}});
    EXPECT_NE(windowed.find(R"(viewBox="0 0 100.000000 50.000000")"), std::string::npos);
}

TEST(SvgExport, TheSampleDrawingIsWellFormedAndRenders) {
    REQUIRE_TOOL("xmllint", "libxml2-utils");
    REQUIRE_TOOL("rsvg-convert", "librsvg2-bin");
    doc::Drawing d = *engine::cmd::sample_drawing();
    doc::Common hostile;
    hostile.layer = "<Layer & \"quoted\" \x01>";
    (void)d.add(doc::Space::model(), hostile, doc::Line{{0, 0, 0}, {50, 80, 0}});
    auto out = write_framed(d, "sample.SVG", std::nullopt);
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_TRUE(out->warnings.empty());
    const std::string path = exporter_test::write_file("sample.svg", out->bytes);
    const auto lint = exporter_test::run("xmllint --noout " + exporter_test::quoted(path));
    EXPECT_EQ(lint.status, 0) << lint.output;
    const std::string png = path + ".png";
    const auto rendered = exporter_test::run("rsvg-convert -o " + exporter_test::quoted(png) + " " +
                                             exporter_test::quoted(path));
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    // The program reads its own export back.
    auto back = io::source::read_source({reinterpret_cast<const std::byte*>(out->bytes.data()), out->bytes.size()},
                                        "sample.svg");
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_GE(back->model.len(), d.model.len());
}

}  // namespace
}  // namespace quorvane::exporter
