// Whole documents: every file written here must pass qpdf --check and open in poppler
// and MuPDF without complaint.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <sstream>

#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

std::string finished(Document&& d) {
    auto r = std::move(d).finish();
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message());
    return r ? *r : std::string();
}

void expect_readable(std::string_view name, const std::string& bytes) {
    std::string path = varnic_test::write_pdf(name, bytes);
    EXPECT_EQ(varnic_test::check_pdf(path), "") << path;
}

std::string paths_document(bool compress) {
    SerializeSettings s;
    s.compress_content_streams = compress;
    Document d(s);
    {
        Page page = d.start_page(PageSettings::with_size(400, 300));
        Surface surface = page.surface();
        surface.set_fill(Fill{Color::rgb8(255, 0, 0)});
        EXPECT_TRUE(surface.draw_path(Path::rect(20, 20, 100, 60)));
        surface.set_fill(std::nullopt);
        Stroke st;
        st.paint = Color::rgb8(0, 0, 255);
        st.width = 4;
        st.join = LineJoin::Round;
        surface.set_stroke(st);
        Path tri;
        tri.move_to(200, 50).line_to(350, 250).quad_to(300, 280, 200, 250).close();
        EXPECT_TRUE(surface.draw_path(tri));
        surface.push_transform(Transform::translate(50, 150));
        surface.set_fill(Fill{Color::gray(0.5f), 0.5f});
        surface.set_stroke(std::nullopt);
        Path curve;
        curve.move_to(0, 0).cubic_to(30, -40, 70, 40, 100, 0).line_to(100, 100).close();
        EXPECT_TRUE(surface.draw_path(curve));
        surface.pop();
    }
    return finished(std::move(d));
}

TEST(PdfDocument, EmptyDocumentIsOneA4Page) {
    std::string pdf = finished(Document());
    expect_readable("empty", pdf);
    EXPECT_NE(pdf.find("/MediaBox [0 0 595 842]"), std::string::npos);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    EXPECT_EQ(pdf.rfind("%PDF-1.7\n%\x80\x80\x80\x80\n\n", 0), 0u);
}

TEST(PdfDocument, PageOfPathsIsReadableCompressedOrNot) {
    std::string plain = paths_document(false);
    expect_readable("paths_plain", plain);
    expect_readable("paths_deflated", paths_document(true));
    EXPECT_NE(plain.find("1 0 0 rg"), std::string::npos);
    EXPECT_NE(plain.find("/ca 0.5"), std::string::npos);
}

TEST(PdfDocument, RenderedPageShowsTheShapesDrawn) {
    std::string path = varnic_test::write_pdf("paths_render", paths_document(true));
    varnic_test::Raster page = varnic_test::render(path, varnic_test::Renderer::Poppler);
    ASSERT_EQ(page.error, "");
    ASSERT_EQ(page.width, 400);
    ASSERT_EQ(page.height, 300);
    struct Probe {
        int x, y;
        std::array<int, 3> rgb;
    };
    const Probe probes[] = {
        {70, 50, {255, 0, 0}},      // inside the red rectangle (top-left origin)
        {10, 10, {255, 255, 255}},  // outside everything
        {201, 150, {0, 0, 255}},    // on the blue stroke's left edge
        {145, 200, {191, 191, 191}},  // the half-transparent grey shape over white
    };
    for (const auto& p : probes) {
        auto got = page.at(p.x, p.y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], p.rgb[c], 40) << p.x << "," << p.y;
    }
}

TEST(PdfDocument, SameDocumentTwiceGivesSameBytes) {
    EXPECT_EQ(paths_document(true), paths_document(true));
}

}  // namespace
}  // namespace ostrel::varnic
