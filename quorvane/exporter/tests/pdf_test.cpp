// PDF export: the sample drawing and corpus files checked by qpdf and poppler,
// layers as optional content groups, one labelled page per sheet, texts in
// embedded subsets, link annotations and the writer's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "checkers.hpp"
#include "ostrel/font_catalog/embedding.hpp"
#include "ostrel/varnic/document.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/exporter/framed.hpp"
#include "quorvane/exporter/pdf_draw.hpp"
#include "quorvane/exporter/pdf_links.hpp"
#include "quorvane/exporter/pdf_sheets.hpp"
#include "quorvane/exporter/pdf_text.hpp"
#include "quorvane/io/source/read_source.hpp"

namespace quorvane::exporter {
namespace {

using nlohmann::json;
namespace vn = ostrel::varnic;

// The file normalised by qpdf (objects uncompressed, one per line) for searching.
std::string normalised(const std::string& path) {
    const std::string qdf = path + ".qdf";
    const auto r = exporter_test::run("qpdf --qdf --object-streams=disable " + exporter_test::quoted(path) + " " +
                                      exporter_test::quoted(qdf));
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(qdf, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// Writes the bytes, runs qpdf's check and gives the path.
std::string checked(std::string_view name, const std::string& bytes) {
    const std::string path = exporter_test::write_file(name, bytes);
    const auto r = exporter_test::run("qpdf --check " + exporter_test::quoted(path));
    EXPECT_EQ(r.status, 0) << name << ":\n" << r.output;
    return path;
}

doc::Drawing layered_sample() {
    doc::Drawing d = *engine::cmd::sample_drawing();
    doc::Common walls, notes;
    walls.layer = "Walls";
    notes.layer = "Notes <&> \"x\"";
    (void)d.add(doc::Space::model(), walls, doc::Line{{0, 0, 0}, {100, 100, 0}});
    (void)d.add(doc::Space::model(), notes, doc::Line{{0, 100, 0}, {100, 0, 0}});
    d.layer_mut("Walls")->on = false;
    return d;
}

TEST(PdfExport, TheSampleDrawingHasItsLayersAsOptionalContent) {
    REQUIRE_TOOL("qpdf", "qpdf");
    REQUIRE_TOOL("pdfinfo", "poppler-utils");
    const doc::Drawing d = layered_sample();
    auto out = pdf::plot(d, doc::Space::model(), json{{"offLayers", true}});
    ASSERT_TRUE(out) << out.error().message();
    EXPECT_TRUE(out->warnings.empty());
    const std::string path = checked("sample.pdf", out->bytes);
    const std::string text = normalised(path);
    const std::size_t with_off = count(text, "/Type /OCG");
    EXPECT_NE(text.find("(Walls)"), std::string::npos);
    EXPECT_NE(text.find("/PageMode /UseOC"), std::string::npos);
    EXPECT_NE(text.find("/P (Model)"), std::string::npos);
    EXPECT_NE(text.find("/Title (Model)"), std::string::npos);
    EXPECT_NE(text.find("/Producer (Tirvano)"), std::string::npos);
    const auto info = exporter_test::run("pdfinfo " + exporter_test::quoted(path));
    EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;

    // Without off layers the hidden layer is not drawn and has no group.
    auto shown = pdf::plot(d, doc::Space::model(), json::object());
    EXPECT_EQ(count(normalised(checked("sample_on.pdf", shown->bytes)), "/Type /OCG") + 1, with_off);
    auto flat = pdf::plot(d, doc::Space::model(), json{{"layers", false}});
    EXPECT_EQ(count(normalised(checked("sample_flat.pdf", flat->bytes)), "/Type /OCG"), 0u);
}

TEST(PdfExport, OnePageLabelledPerSheet) {
    REQUIRE_TOOL("qpdf", "qpdf");
    const doc::Drawing d = layered_sample();
    auto out = pdf::plot(d, doc::Space::model(), json{{"layouts", json::array({"MODEL", "Layout1", "layout1"})}});
    ASSERT_TRUE(out) << out.error().message();
    const std::string text = normalised(checked("three_pages.pdf", out->bytes));
    EXPECT_EQ(count(text, "/Type /Page\n"), 3u);
    EXPECT_NE(text.find("/P (Model)"), std::string::npos);
    EXPECT_NE(text.find("/P (Layout1)"), std::string::npos);
    EXPECT_EQ(text.find("/PageMode /UseOC"), std::string::npos);

    struct Case {
        json request;
        const char* error;
    };
    const Case cases[] = {
        {json{{"layouts", json::array()}}, "there are no sheets to plot"},
        {json{{"pages", json::array()}}, "there are no sheets to plot"},
        {json{{"layouts", json::array({"Model "})}}, "no layout `Model `"},
        {json{{"layouts", "some"}}, "`layouts` must be a list of layout names"},
        {json{{"layouts", json::array({1})}}, "`layouts` must be a list of layout names"},
        {json{{"pages", 1}}, "`pages` must be a list of {window, paper?, landscape?}"},
        {json{{"pages", json::array({json::object()})}}, "each page needs a `window` with two corners"},
        {json{{"pages", json::array({{{"window", {{0, 0}, {10, 10}}}, {"paper", "Z9"}}})}}, "unknown paper size `Z9`"},
        {json{{"offset", {1e6, 0}}}, "plot offset must contain exactly two finite values from -100000 to 100000 mm"},
    };
    for (const Case& c : cases) {
        auto r = pdf::plot(d, doc::Space::model(), c.request);
        ASSERT_FALSE(r) << c.request.dump();
        EXPECT_EQ(r.error().message(), c.error) << c.request.dump();
    }
    json many = json::array();
    for (int i = 0; i < 257; ++i) many.push_back(json::object());
    EXPECT_EQ(pdf::plot(d, doc::Space::model(), json{{"pages", many}}).error().message(),
              "at most 256 sheets fit in one PDF");
    auto pages = pdf::plot(d, doc::Space::model(), json{{"pages", json::array({{{"window", {{0, 0}, {100, 50}}}}})}});
    EXPECT_TRUE(pages) << pages.error().message();
}

TEST(PdfExport, ALayoutNamedInAnotherCaseIsPlottedAndAMissingOneRefused) {
    doc::Drawing d = layered_sample();
    (void)d.add(doc::Space::paper("Layout1"), doc::Common{}, doc::Line{{10, 10, 0}, {100, 100, 0}});
    auto same = pdf::plot(d, doc::Space::paper("Layout1"), json{{"compress", false}});
    auto other = pdf::plot(d, doc::Space::paper("LAYOUT1"), json{{"compress", false}});
    ASSERT_TRUE(same && other);
    EXPECT_EQ(same->bytes, other->bytes);
    EXPECT_NE(other->bytes.find(" l\n"), std::string::npos);  // the line is drawn, not a blank page
    auto missing = pdf::plot(d, doc::Space::paper("Layout9"), json::object());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "no layout `Layout9`");
}

// The dark pixels of the first page rendered by poppler at 72 dpi (one pixel a point),
// counted in a rectangle given in points from the page's lower-left corner.
std::size_t dark_pixels(const std::string& pdf, double x0, double y0, double x1, double y1) {
    const std::string stem = pdf + ".gray";
    const auto r = exporter_test::run("pdftoppm -r 72 -gray -singlefile " + exporter_test::quoted(pdf) + " " +
                                      exporter_test::quoted(stem));
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h);
    in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
    std::size_t n = 0;
    for (int y = std::max(0, int(h - y1)); y < std::min(h, int(h - y0)); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(w, int(x1)); ++x) n += px[y * w + x] < 128;
    return n;
}

TEST(PdfExport, ALayoutWithTwoViewports) {
    REQUIRE_TOOL("pdftoppm", "poppler-utils");
    // A drawing of its own: a frame, its diagonals and a circle in model space.
    doc::Drawing d = doc::Drawing::new_metric();
    const std::pair<geom::Vec2, geom::Vec2> lines[] = {{{0, 0}, {420, 0}},    {{420, 0}, {420, 297}},
                                                        {{420, 297}, {0, 297}}, {{0, 297}, {0, 0}},
                                                        {{40, 40}, {380, 257}}, {{40, 257}, {380, 40}}};
    for (const auto& [a, b] : lines) (void)d.add(doc::Space::model(), doc::Common{}, doc::Line{{a.x, a.y, 0}, {b.x, b.y, 0}});
    (void)d.add(doc::Space::model(), doc::Common{}, doc::Circle{{210, 148.5, 0}, 100});
    const auto viewport = [](geom::Vec2 centre, double w, double h, geom::Vec2 view, double view_h, std::uint32_t id) {
        doc::Viewport vp;
        vp.center = {centre.x, centre.y, 0};
        vp.width = w;
        vp.height = h;
        vp.view_center = view;
        vp.view_height = view_h;
        vp.id = id;
        return vp;
    };
    (void)d.add(doc::Space::paper("Layout1"), doc::Common{}, viewport({70, 100}, 100, 80, {210, 148.5}, 300, 2));
    (void)d.add(doc::Space::paper("Layout1"), doc::Common{}, viewport({200, 100}, 80, 80, {210, 148.5}, 100, 3));
    auto out = pdf::plot(d, doc::Space::paper("layout1"), json::object());
    ASSERT_TRUE(out) << out.error().message();
    const std::string path = checked("two_viewports.pdf", out->bytes);
    constexpr double pt = 72.0 / 25.4;
    // Each viewport shows the drawing inside its frame, and nothing is drawn between them.
    EXPECT_GT(dark_pixels(path, 25 * pt, 65 * pt, 115 * pt, 135 * pt), 100u);
    EXPECT_GT(dark_pixels(path, 165 * pt, 65 * pt, 235 * pt, 135 * pt), 100u);
    EXPECT_EQ(dark_pixels(path, 123 * pt, 65 * pt, 157 * pt, 135 * pt), 0u);
}

TEST(PdfExport, AListCutShortBySaysSo) {
    const doc::Drawing d = layered_sample();
    pdf::SheetItem item{doc::Space::model(), {}};
    auto cut = pdf::write_pdf(d, {item}, {}, false, 4);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->warnings.size(), 1u);
    EXPECT_NE(cut->warnings[0].find("incomplete"), std::string::npos);
    auto whole = pdf::write_pdf(d, {item}, {}, false);
    EXPECT_TRUE(whole->warnings.empty());
}

TEST(PdfExport, CorpusFilesGiveCleanFiles) {
    REQUIRE_TOOL("qpdf", "qpdf");
    const char* files[] = {"features/colors.dxf", "features/hatches_2.dxf", "features/image/viewports.dxf",
                           "features/dimension_in_nested_blocks.dxf"};
    for (const char* f : files) {
        const std::string path = std::string(QV_CORPUS_DIR) + "/dxf/" + f;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto d = io::source::read_source({reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()}, path);
        ASSERT_TRUE(d) << f << ": " << d.error().message();
        auto out = pdf::plot(*d, doc::Space::model(), json{{"layouts", "all"}});
        ASSERT_TRUE(out) << f << ": " << out.error().message();
        checked(std::filesystem::path(f).filename().string() + ".pdf", out->bytes);
    }
}

TEST(PdfLinks, UrlsAreFilteredAndEncoded) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"  https://x/\xC3\xA9  ", "https://x/%C3%A9"},
        {"JavaScript:alert(1)", std::nullopt},
        {"vbscript:x", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"mailto:a@b", "mailto:a@b"},
        {"no-colon", "no-colon"},
        {"   ", std::nullopt},
        {"h" + std::string(2048, 'x'), std::nullopt},
        {std::string(2048, 'x'), std::string(2048, 'x')},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(pdf::uri(in), out) << in;
}

TEST(PdfLinks, ObjectsCarryLinkAnnotations) {
    REQUIRE_TOOL("qpdf", "qpdf");
    doc::Drawing d = *engine::cmd::sample_drawing();
    doc::Common linked;
    linked.xdata = {{1001, " pe_url "}, {1000, "https://example.com/own"}};
    const doc::Handle own = *d.add(doc::Space::model(), linked, doc::Line{{0, 0, 0}, {10, 10, 0}});
    doc::Common blank;
    blank.xdata = {{1001, "PE_URL"}, {1000, " "}, {1000, "https://late"}};
    const doc::Handle none = *d.add(doc::Space::model(), blank, doc::Line{{0, 0, 0}, {5, 5, 0}});
    EXPECT_FALSE(pdf::object_hyperlink(d.entity(none)->common));

    json links = json::array({{{"handle", fmt::format("{:X}", own.value)}, {"url", "https://example.com/caller"}}});
    auto out = pdf::plot(d, doc::Space::model(), json{{"links", links}});
    ASSERT_TRUE(out) << out.error().message();
    const std::string text = normalised(checked("links.pdf", out->bytes));
    EXPECT_EQ(count(text, "/Subtype /Link"), 1u);
    EXPECT_NE(text.find("(https://example.com/caller)"), std::string::npos);

    auto own_only = pdf::plot(d, doc::Space::model(), json::object());
    EXPECT_NE(normalised(checked("own_link.pdf", own_only->bytes)).find("(https://example.com/own)"), std::string::npos);
}

// A copy of a font file with its OS/2 fsType set.
std::vector<std::byte> with_fs_type(std::vector<std::byte> font, std::uint16_t fs_type) {
    const auto u16 = [&](std::size_t at) { return (std::to_integer<unsigned>(font[at]) << 8) | std::to_integer<unsigned>(font[at + 1]); };
    const unsigned tables = u16(4);
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (std::memcmp(&font[rec], "OS/2", 4) != 0) continue;
        const std::size_t at = (u16(rec + 8) << 16 | u16(rec + 10)) + 8;
        font[at] = std::byte(fs_type >> 8);
        font[at + 1] = std::byte(fs_type & 0xFF);
    }
    return font;
}

std::vector<std::byte> read_font(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> out(s.size());
    std::memcpy(out.data(), s.data(), s.size());
    return out;
}

constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

TEST(PdfText, EmbeddingPermissions) {
    using ostrel::font_catalog::embedding::Permission;
    const std::vector<std::byte> noto = read_font(kNoto);
    ASSERT_FALSE(noto.empty());
    const std::pair<std::uint16_t, Permission> cases[] = {
        {0, Permission::Allowed},         {8, Permission::Allowed},
        {2, Permission::RestrictedLicense}, {0x0102, Permission::RestrictedLicense},
        {0x0100, Permission::NoSubsetting}, {0x0200, Permission::BitmapOnly},
    };
    for (const auto& [fs, expected] : cases)
        EXPECT_EQ(ostrel::font_catalog::embedding::subset_embedding(with_fs_type(noto, fs), 0), expected) << fs;
    const std::vector<std::byte> junk(100, std::byte{7});
    EXPECT_EQ(ostrel::font_catalog::embedding::subset_embedding(junk, 0), Permission::Unusable);
    EXPECT_EQ(ostrel::font_catalog::embedding::subset_embedding(noto, 3), Permission::Unusable);
}

// One glyph of NotoSans drawn as text on a page of its own.
std::string glyph_page(const fonts::ttf::Face& face, bool text_as_geometry) {
    render::DisplayList list;
    render::DPrim fill;
    fill.kind = render::PrimKind::Fill;
    fill.count = 3;
    list.tri_points = {{0, 0}, {1, 0}, {0, 1}};
    list.prims.push_back(fill);
    PlotText t{face, {20, 20}, {30, 0}, {0, 30}, U'A', 36, 0};
    std::vector<PlotText> texts{t};
    pdf::Fonts fonts(!text_as_geometry);
    pdf::PageState state;
    state.map.points_per_unit = 1.0;
    state.clip = {{0, 0}, {200, 200}};
    state.fonts = &fonts;
    state.texts = pdf::index_texts(texts, list.prims.size());
    vn::Document doc;
    {
        vn::Page page = doc.start_page(vn::PageSettings::with_size(200, 200));
        vn::Surface s = page.surface();
        s.push_transform(vn::Transform::row(1, 0, 0, -1, 0, 200));
        EXPECT_TRUE(pdf::draw_primitives(list, state, s));
        s.pop();
    }
    auto bytes = std::move(doc).finish();
    EXPECT_TRUE(bytes) << bytes.error().message();
    return bytes ? *bytes : std::string();
}

TEST(PdfText, GlyphsAreEmbeddedAsSubsetsWherePermitted) {
    REQUIRE_TOOL("pdffonts", "poppler-utils");
    std::vector<std::byte> noto = read_font(kNoto);
    const auto face = [](std::vector<std::byte> b) {
        return fonts::ttf::Face{std::make_shared<const fonts::ttf::Bytes>(std::move(b)), 0};
    };
    const std::string embedded = checked("glyph.pdf", glyph_page(face(noto), false));
    const auto listed = exporter_test::run("pdffonts " + exporter_test::quoted(embedded));
    EXPECT_NE(listed.output.find("CID TrueType"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("yes yes"), std::string::npos) << listed.output;
    const auto text = exporter_test::run("pdftotext " + exporter_test::quoted(embedded) + " -");
    EXPECT_NE(text.output.find('A'), std::string::npos) << text.output;

    for (const auto& [name, bytes] : {std::pair{"restricted.pdf", glyph_page(face(with_fs_type(noto, 2)), false)},
                                      std::pair{"geometry.pdf", glyph_page(face(noto), true)}}) {
        const auto fonts = exporter_test::run("pdffonts " + exporter_test::quoted(checked(name, bytes)));
        EXPECT_EQ(fonts.output.find("TrueType"), std::string::npos) << name << "\n" << fonts.output;
    }
}

TEST(PdfText, TheSampleDrawingsTextIsRealTextInAnEmbeddedSubset) {
    REQUIRE_TOOL("pdffonts", "poppler-utils");
    REQUIRE_TOOL("pdftotext", "poppler-utils");
    doc::Drawing d = *engine::cmd::sample_drawing();
    doc::TextStyle sans;
    sans.name = "Sans";
    sans.font = "NotoSans-Regular.ttf";
    d.text_styles.push_back(sans);
    doc::Text t;
    t.insert = {60, 200, 0};
    t.height = 12;
    t.value = "Plan North";
    t.style = "Sans";
    (void)d.add(doc::Space::model(), doc::Common{}, t);
    for (const auto& [name, request, embedded] :
         {std::tuple{"text.pdf", json::object(), true}, std::tuple{"text_geometry.pdf", json{{"text", "geometry"}}, false}}) {
        auto out = pdf::plot(d, doc::Space::model(), request);
        ASSERT_TRUE(out) << out.error().message();
        const std::string path = checked(name, out->bytes);
        const auto fonts = exporter_test::run("pdffonts " + exporter_test::quoted(path));
        EXPECT_EQ(fonts.output.find("CID TrueType") != std::string::npos, embedded) << name << "\n" << fonts.output;
        const auto text = exporter_test::run("pdftotext " + exporter_test::quoted(path) + " -");
        EXPECT_EQ(text.output.find("Plan North") != std::string::npos, embedded) << name << "\n" << text.output;
    }
}

TEST(PdfDraw, StrokesJoinDotsAndSquares) {
    render::DisplayList list;
    const auto stroke = [&](std::vector<geom::Vec2> pts, std::uint8_t red, std::uint8_t t, render::PrimKind kind) {
        render::DPrim p;
        p.kind = kind;
        p.rgb[0] = red;
        p.transparency = t;
        p.width = 0.25f;
        p.start = static_cast<std::uint32_t>(list.points.size());
        p.count = static_cast<std::uint32_t>(pts.size());
        list.points.insert(list.points.end(), pts.begin(), pts.end());
        list.prims.push_back(p);
    };
    for (int i = 0; i < 3; ++i) stroke({{0, double(i)}, {10, double(i)}}, 0, 0, render::PrimKind::Stroke);
    stroke({{0, 5}, {10, 5}}, 255, 0, render::PrimKind::Stroke);
    stroke({{0, 6}, {10, 6}}, 255, 50, render::PrimKind::Stroke);
    stroke({{0, 7}, {10, 7}}, 255, 50, render::PrimKind::Stroke);
    stroke({{3, 3}, {3, 3}}, 0, 0, render::PrimKind::Stroke);
    stroke({{4, 4}}, 0, 0, render::PrimKind::Dot);
    pdf::PageState state;
    state.clip = {{0, 0}, {200, 200}};
    vn::SerializeSettings settings;
    settings.compress_content_streams = false;
    vn::Document doc(settings);
    {
        vn::Page page = doc.start_page(vn::PageSettings::with_size(200, 200));
        vn::Surface s = page.surface();
        EXPECT_TRUE(pdf::draw_primitives(list, state, s));
    }
    const std::string pdf = *std::move(doc).finish();
    // Black lines as one path, red as another, each translucent line alone.
    EXPECT_EQ(count(pdf, "\nS\n"), 4u) << pdf;
    EXPECT_EQ(count(pdf, " c ") + count(pdf, " c\n"), 4u);  // the dot's four arcs
    EXPECT_EQ(count(pdf, "\nf\n"), 2u);                     // the dot and the point's square
    EXPECT_EQ(count(pdf, "0 0 m 10 0 l 0 1 m 10 1 l 0 2 m 10 2 l"), 1u);  // three black lines, one path
    EXPECT_FALSE(pdf::rect_path(0, 0, -1, 1));
    EXPECT_FALSE(pdf::rect_path(0, 0, 2e7, 1));
    EXPECT_DOUBLE_EQ(pdf::width_points(1000.0f), 100.0);
}

}  // namespace
}  // namespace quorvane::exporter
