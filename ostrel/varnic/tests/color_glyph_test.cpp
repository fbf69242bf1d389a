// Colour glyphs: COLR layers go into Type 3 fonts of at most 256 glyphs each.
#include <gtest/gtest.h>

#include "ostrel/varnic/color_glyph.hpp"
#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"
#include "shaping.hpp"

namespace ostrel::varnic {
namespace {

std::string colour_font_path() { return std::string(QV_FIXTURE_DIR) + "/colour.ttf"; }

TEST(PdfColorGlyph, ColrGlyphsFillType3FontsOf256) {
    auto font = varnic_test::load_font(colour_font_path());
    ASSERT_TRUE(font);
    std::string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {  // three-byte UTF-8
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    text += "PX";
    SerializeSettings s;
    s.compress_content_streams = false;
    Document d(s);
    {
        Page p = d.start_page(PageSettings::with_size(600, 400));
        Surface surface = p.surface();
        surface.set_fill(Fill{Color::rgb8(0, 255, 0)});
        auto run = varnic_test::shape(*font, text);
        ASSERT_EQ(run.size(), 302u);
        // Thirty glyphs a line, so the page shows them all.
        for (std::size_t i = 0; i < run.size(); i += 30) {
            std::size_t n = std::min<std::size_t>(30, run.size() - i);
            ASSERT_TRUE(surface.draw_glyphs(10, 30 + static_cast<float>(i), 16, std::span(run).subspan(i, n), *font, text));
        }
    }
    auto r = std::move(d).finish();
    ASSERT_TRUE(r) << r.error().message();
    std::string path = varnic_test::write_pdf("colour_glyphs", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    auto fonts = varnic_test::run("pdffonts '" + path + "'");
    std::size_t type3 = 0, cid = 0;
    std::istringstream in(fonts.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("Type 3") != std::string::npos) ++type3;
        if (line.find("CID TrueType") != std::string::npos) ++cid;
    }
    EXPECT_EQ(type3, 2u) << fonts.output;  // 256 + 45 colour glyphs
    EXPECT_EQ(cid, 1u) << fonts.output;    // "P" has no colour form
    EXPECT_NE(r->find("/LastChar 255"), std::string::npos);
    EXPECT_NE(r->find("/LastChar 44"), std::string::npos);
    // The layer whose palette entry is past the palette's end takes the text colour.
    EXPECT_NE(r->find("0 1 0 rg"), std::string::npos);
    auto back = varnic_test::run("pdftotext '" + path + "' -");
    EXPECT_NE(back.output.find("\xE4\xB8\x80\xE4\xB8\x81"), std::string::npos) << back.output;
}

}  // namespace
}  // namespace ostrel::varnic

namespace ostrel::varnic {
namespace {

TEST(PdfColorGlyph, BitmapGlyphIsAnImageInAType3Font) {
    auto font = varnic_test::load_font(std::string(QV_FIXTURE_DIR) + "/bitmap.ttf");
    ASSERT_TRUE(font);
    std::string text = "\xE2\x80\xA2 \xE2\x80\xA2";
    Document d;
    {
        Page p = d.start_page(PageSettings::with_size(200, 100));
        Surface s = p.surface();
        s.set_fill(Fill{});
        auto run = varnic_test::shape(*font, text);
        ASSERT_TRUE(s.draw_glyphs(20, 70, 48, run, *font, text));
    }
    auto r = std::move(d).finish();
    ASSERT_TRUE(r) << r.error().message();
    std::string path = varnic_test::write_pdf("bitmap_glyph", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    auto fonts = varnic_test::run("pdffonts '" + path + "'");
    EXPECT_NE(fonts.output.find("Type 3"), std::string::npos) << fonts.output;
    EXPECT_NE(r->find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(r->find("/SMask"), std::string::npos);  // the disc's transparent corners
    auto page = varnic_test::run("pdftoppm -r 72 -singlefile -x 28 -y 40 -W 1 -H 1 '" + path + "' " + path + "_dot && tail -c 3 " + path + "_dot.ppm | od -An -tu1");
    std::istringstream rgb(page.output);
    int red = 0, green = 0, blue = 0;
    rgb >> red >> green >> blue;
    EXPECT_GT(red, 150) << page.output;
    EXPECT_LT(green, 80);
}

TEST(PdfColorGlyph, PaintGraphGlyphsAreDrawnWithTheirGradientsLayersAndTransforms) {
    auto font = varnic_test::load_font(std::string(QV_FIXTURE_DIR) + "/paint_graph.ttf");
    ASSERT_TRUE(font);
    SerializeSettings s;
    s.compress_content_streams = false;
    Document d(s);
    {
        Page p = d.start_page(PageSettings::with_size(600, 200));
        Surface surface = p.surface();
        surface.set_fill(Fill{Color::rgb8(0, 255, 0)});
        // Each glyph is a 100-point square, its baseline at y = 150.
        auto run = varnic_test::shape(*font, "ABCDE");
        ASSERT_EQ(run.size(), 5u);
        ASSERT_TRUE(surface.draw_glyphs(10, 150, 100, run, *font, "ABCDE"));
    }
    auto r = std::move(d).finish();
    ASSERT_TRUE(r) << r.error().message();
    std::string path = varnic_test::write_pdf("paint_graph_glyphs", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    EXPECT_NE(varnic_test::run("pdffonts '" + path + "'").output.find("Type 3"), std::string::npos);
    EXPECT_NE(varnic_test::run("pdftotext '" + path + "' -").output.find("ABCDE"), std::string::npos);
    struct Probe {
        const char* what;
        int x, y;
        std::array<int, 3> rgb;
    };
    const Probe probes[] = {
        {"solid", 60, 100, {255, 0, 0}},
        {"linear start", 115, 100, {242, 0, 13}},
        {"linear end", 205, 100, {13, 0, 242}},
        {"left layer", 235, 100, {255, 0, 0}},
        {"moved right layer", 285, 100, {0, 0, 255}},
        {"self reference left out", 360, 100, {0, 0, 255}},
        {"sweep opposite its start", 425, 100, {128, 0, 128}},
    };
    for (auto renderer : {varnic_test::Renderer::Poppler, varnic_test::Renderer::MuPdf}) {
        varnic_test::Raster page = varnic_test::render(path, renderer);
        ASSERT_EQ(page.error, "");
        for (const auto& p : probes) {
            auto got = page.at(p.x, p.y);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], p.rgb[i], 30) << p.what << " channel " << i;
        }
    }
}

// Every byte of the paint table overwritten in turn: the glyphs draw what they still can,
// and no offset reads outside the table or loops.
TEST(PdfColorGlyph, ADamagedPaintTableNeverReadsOutsideItself) {
    auto font = varnic_test::load_font(std::string(QV_FIXTURE_DIR) + "/paint_graph.ttf");
    ASSERT_TRUE(font);
    const auto data = font->data();
    const auto colr = font->table("COLR");
    ASSERT_FALSE(colr.empty());
    const std::size_t start = static_cast<std::size_t>(colr.data() - data.data());
    for (std::size_t at = start; at < start + colr.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x0B}}) {
            auto bytes = std::make_shared<std::vector<std::uint8_t>>(data.begin(), data.end());
            (*bytes)[at] = value;
            auto damaged = Font::new_variable(bytes, 0);
            if (!damaged) continue;
            Document d(SerializeSettings{});
            {
                Page p = d.start_page();
                Surface surface = p.surface();
                for (std::uint32_t glyph = 4; glyph < 9; ++glyph)
                    (void)draw_color_glyph(*damaged, {0, 0, 0}, glyph, Transform{}, surface);
            }
            EXPECT_TRUE(std::move(d).finish()) << "byte " << at - start << " set to " << int(value);
        }
    }
}

}  // namespace
}  // namespace ostrel::varnic
