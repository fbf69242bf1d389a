// Colour glyphs: COLR layers go into Type 3 fonts of at most 256 glyphs each.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ostrel::varnic
