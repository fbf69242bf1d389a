#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>


#include "ostrel/svg/tests/gzip_fixture.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/names.hpp"
#include "quorvane/io/svg_import/svg_read.hpp"

namespace {

using namespace quorvane;
namespace sr = io::svg_read;

constexpr double PX = 0.26458333333333334;

std::span<const std::byte> bytes(const std::string& s) { return std::as_bytes(std::span(s)); }

doc::Drawing import(const std::string& svg) {
    auto d = sr::read(bytes(svg));
    EXPECT_TRUE(d) << svg << ": " << (d ? "" : d.error().message());
    return d ? std::move(*d) : doc::Drawing::new_metric();
}

std::vector<doc::Entity> entities(const doc::Drawing& d) {
    std::vector<doc::Entity> out;
    for (const doc::Entity& e : d.model.iter()) out.push_back(e);
    return out;
}

using svg_fixtures::gzip;

void expect_vertices(const doc::LwPolyline& pl, const std::vector<geom::Vec2>& want, double tol = 1e-9) {
    ASSERT_EQ(pl.vertices.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(pl.vertices[i].p.x, want[i].x, tol) << i;
        EXPECT_NEAR(pl.vertices[i].p.y, want[i].y, tol) << i;
    }
}

TEST(SvgImport, EmptyDocumentsAddNothing) {
    const std::size_t template_layers = doc::Drawing::new_metric().layers.size();
    for (const std::string svg : {"", "<svg xmlns='http://www.w3.org/2000/svg'><g/><defs><rect/></defs></svg>"}) {
        doc::Drawing d = import(svg);
        EXPECT_TRUE(d.model.empty());
        EXPECT_TRUE(d.warnings.empty());
        EXPECT_EQ(d.layers.size(), template_layers);
    }
}

TEST(SvgImport, LayerColoursCycleAndCaseVariantsShareARecord) {
    std::string svg = "<svg>";
    for (int i = 1; i <= 8; ++i)
        svg += "<g inkscape:groupmode='layer' inkscape:label='L" + std::to_string(i) + "'></g>";
    svg += "<g inkscape:groupmode='layer' inkscape:label='l1'><line/></g>";
    svg += "<g inkscape:groupmode='layer' inkscape:label='defpoints'><line/></g></svg>";
    doc::Drawing d = import(svg);
    for (int i = 1; i <= 8; ++i) {
        const doc::Layer* l = d.layer("L" + std::to_string(i));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->color, color::Color::index(static_cast<std::uint8_t>(i == 8 ? 1 : i)));
    }
    // One record per name as the drawing compares them, and entities on that record's name.
    const auto named = [&](std::string_view n) {
        return std::count_if(d.layers.begin(), d.layers.end(), [&](const doc::Layer& l) { return doc::names_equal(l.name, n); });
    };
    EXPECT_EQ(named("L1"), 1);
    EXPECT_EQ(named("Defpoints"), 1);
    const auto es = entities(d);
    ASSERT_EQ(es.size(), 2u);
    EXPECT_EQ(es[0].common.layer, "L1");
    EXPECT_EQ(es[1].common.layer, d.layer("defpoints")->name);
}

TEST(SvgImport, CirclesEllipsesRectanglesAndLines) {
    doc::Drawing d = import(
        "<svg><circle r='5'/><g transform='scale(2,1)'><circle r='5'/></g></svg>");
    auto es = entities(d);
    ASSERT_EQ(es.size(), 2u);
    const auto* circle = std::get_if<doc::Circle>(&es[0].kind);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius, 5 * PX, 1e-12);
    const auto* ellipse = doc::kind_if<doc::Ellipse>(es[1].kind);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->major.x, 10 * PX, 1e-12);
    EXPECT_NEAR(ellipse->major.y, 0.0, 1e-12);
    EXPECT_NEAR(ellipse->ratio, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(ellipse->end, 2 * M_PI);

    doc::Drawing r = import("<svg viewBox='0 0 10 20' width='10mm'><rect width='10' height='20'/>"
                            "<line x1='0' y1='0' x2='10' y2='0'/></svg>");
    es = entities(r);
    ASSERT_EQ(es.size(), 2u);
    const auto* rect = std::get_if<doc::LwPolyline>(&es[0].kind);
    ASSERT_NE(rect, nullptr);
    EXPECT_TRUE(rect->closed);
    expect_vertices(*rect, {{0, 20}, {10, 20}, {10, 0}, {0, 0}});
    EXPECT_EQ(std::get<doc::Line>(es[1].kind), (doc::Line{{0, 20, 0}, {10, 20, 0}}));
}

TEST(SvgImport, PathPieces) {
    // A half circle turning clockwise on screen is a bulge of -1 in the drawing.
    auto es = entities(import("<svg><path d='M0 0 L10 0 A5 5 0 0 1 20 0'/></svg>"));
    ASSERT_EQ(es.size(), 1u);
    const auto& bulged = std::get<doc::LwPolyline>(es[0].kind);
    ASSERT_EQ(bulged.vertices.size(), 3u);
    EXPECT_NEAR(bulged.vertices[1].bulge, -1.0, 1e-12);
    EXPECT_FALSE(bulged.closed);

    es = entities(import("<svg><path d='M0 0 A10 5 0 0 1 20 0 A0 5 0 0 1 30 0'/></svg>"));
    ASSERT_EQ(es.size(), 1u);
    const auto& tess = std::get<doc::LwPolyline>(es[0].kind);
    EXPECT_GE(tess.vertices.size(), 11u);  // P, at least 9 arc points, the straight end
    EXPECT_NEAR(tess.vertices.back().p.x, 30 * PX, 1e-12);
    for (const auto& v : tess.vertices) EXPECT_EQ(v.bulge, 0.0);

    es = entities(import("<svg><path d='M0 0 C1 1 2 1 3 0 C4 -1 5 -1 6 0'/></svg>"));
    ASSERT_EQ(es.size(), 1u);
    const auto* spline = doc::kind_if<geom::Spline>(es[0].kind);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->control.size(), 7u);
    EXPECT_EQ(spline->knots, (std::vector<double>{0, 0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1, 1}));

    es = entities(import("<svg><path d='M0 0 C1 1 2 1 3 0 L5 0 C6 1 7 1 8 0'/></svg>"));
    ASSERT_EQ(es.size(), 3u);
    const auto& join = std::get<doc::LwPolyline>(es[1].kind);
    expect_vertices(join, {{3 * PX, 0}, {5 * PX, 0}});
    EXPECT_NEAR(doc::kind_if<geom::Spline>(es[2].kind)->control.front().x, 5 * PX, 1e-12);

    es = entities(import("<svg><path d='M0 0 10 0 10 10z'/></svg>"));
    ASSERT_EQ(es.size(), 1u);
    EXPECT_TRUE(std::get<doc::LwPolyline>(es[0].kind).closed);
    EXPECT_EQ(std::get<doc::LwPolyline>(es[0].kind).vertices.size(), 3u);
}

TEST(SvgImport, ClosedCurvedOutlineKeepsItsClosingEdge) {
    const struct {
        const char* d;
        std::size_t entities;  // the last one is the closing edge
    } cases[] = {
        {"M0 0 L10 0 C10 10 0 10 0 5 Z", 3},
        {"M0 0 L10 0 A10 5 0 0 1 0 5 Z", 2},
    };
    for (const auto& c : cases) {
        auto es = entities(import(std::string("<svg><path d='") + c.d + "'/></svg>"));
        ASSERT_EQ(es.size(), c.entities) << c.d;
        const auto& last = std::get<doc::LwPolyline>(es.back().kind);
        EXPECT_FALSE(last.closed) << c.d;
        EXPECT_NEAR(last.vertices.back().p.x, 0.0, 1e-12) << c.d;
        EXPECT_NEAR(last.vertices.back().p.y, 0.0, 1e-12) << c.d;
        EXPECT_NEAR(last.vertices[last.vertices.size() - 2].p.y, -5 * PX, 1e-9) << c.d;
    }
    // An outline that already ends at its start gets no extra edge.
    auto es = entities(import("<svg><path d='M0 0 C1 1 2 1 0 0 Z'/></svg>"));
    EXPECT_EQ(es.size(), 1u);
}

TEST(SvgImport, NotesOnWhatWasLeftOut) {
    doc::Drawing d = import("<svg><text/><text>a</text><text/><image/><rect width='1' height='1' rx='1'/>"
                            "<line x2='1e308' transform='scale(1e10)'/></svg>");
    ASSERT_EQ(d.warnings.size(), 2u);
    EXPECT_EQ(d.warnings[0],
              "SVG: Quorvane doesn't read these yet, so they were left out: 3 texts, 1 raster image, "
              "1 rectangle with rounded corners (drawn square)");
    EXPECT_EQ(d.warnings[1], "SVG: 1 shape was left out as invalid: its coordinates or size are too large to represent");
    EXPECT_EQ(entities(d).size(), 1u);

    doc::Drawing two = import("<svg><use/><use/><style/><style>a</style></svg>");
    ASSERT_EQ(two.warnings.size(), 1u);
    EXPECT_EQ(two.warnings[0],
              "SVG: Quorvane doesn't read these yet, so they were left out: 2 `<use>` copies, "
              "1 `<style>` sheet (its class rules aren't applied)");
}

TEST(SvgImport, Refusals) {
    std::string damaged = gzip("<svg/>");
    damaged[damaged.size() - 6] = static_cast<char>(~damaged[damaged.size() - 6]);
    std::string curves = "<svg><path d='M0 0";
    for (int i = 0; i < 33'333; ++i) curves += "C1 1 2 2 3 3";
    const struct {
        std::string data;
        std::string error;
    } cases[] = {
        {damaged, "this SVGZ file's gzip stream is damaged"},
        {gzip(gzip("<svg/>")), "this SVGZ file's gzip stream is damaged"},
        {"<svg><text>\xFF</text></svg>", "SVG files must be UTF-8"},
        {std::string("\xFF\xFE<\0s\0", 6), "SVG files must be UTF-8"},
        {"<svg><g></svg>", "SVG: mismatched tag at line 1, column 11"},
        {"<!DOCTYPE svg [<!ENTITY a 'aaaa'><!ENTITY b '&a;&a;&a;'>]><svg>&b;</svg>",
         "SVG: the document declares entities, which are not read at line 1, column 27"},
        {curves + "C1 1 2 2 3 3'/></svg>", "SVG: one path has too many curve points"},
    };
    for (const auto& c : cases) {
        auto r = sr::read(bytes(c.data));
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error().message(), c.error);
    }
    EXPECT_TRUE(sr::read(bytes(curves + "'/></svg>")));
}

TEST(SvgImport, InflatedSizeLimit) {
    const std::string head = "<svg><line/></svg>";
    std::string doc = head + std::string(sr::MAX_INFLATED - head.size(), ' ');
    auto exact = sr::read(bytes(gzip(doc, 1)));
    ASSERT_TRUE(exact);
    EXPECT_EQ(entities(*exact).size(), 1u);
    doc.push_back(' ');
    auto over = sr::read(bytes(gzip(doc, 1)));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "this SVGZ file's gzip stream is damaged");
}

// Every icon of an installed icon theme imports; what it leaves out is noted.
// (The theme's few raster images sit in definitions and patterns, which are
// passed over whole and so counted as nothing.)
TEST(SvgImport, IconThemeImports) {
    const std::filesystem::path root = "/usr/share/icons/Adwaita";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << "needs the adwaita-icon-theme package";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".svg" || ext == ".svgz")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    std::size_t with_entities = 0;
    std::size_t with_notes = 0;
    std::vector<std::string> failed;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto d = sr::read(bytes(data));
        if (!d) {
            failed.push_back(f.string() + ": " + d.error().message());
            continue;
        }
        if (!d->model.empty()) ++with_entities;
        if (!d->warnings.empty()) ++with_notes;
    }
    EXPECT_TRUE(failed.empty()) << failed.size() << " failed, first: " << failed.front();
    EXPECT_GT(with_entities, files.size() / 2);
    RecordProperty("files", static_cast<int>(files.size()));
    RecordProperty("with_notes", static_cast<int>(with_notes));
}

}  // namespace
