// Text in four scripts through embedded font subsets, read back by poppler.
#include <gtest/gtest.h>

#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"
#include "shaping.hpp"

namespace ostrel::varnic {
namespace {

constexpr const char* kFonts = "/usr/share/fonts";

struct Line {
    std::string font;
    std::string text;
};

const std::vector<Line>& lines() {
    static const std::vector<Line> kLines = {
        {std::string(kFonts) + "/truetype/noto/NotoSans-Regular.ttf", "Hello, world"},
        {std::string(kFonts) + "/truetype/noto/NotoSansThai-Regular.ttf", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},
        {std::string(kFonts) + "/opentype/ipaexfont-mincho/ipaexm.ttf", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {std::string(kFonts) + "/truetype/noto/NotoSansArabic-Regular.ttf", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},
    };
    return kLines;
}

std::string write_lines(const SerializeSettings& settings, const std::optional<Fill>& fill,
                        const std::optional<Stroke>& stroke) {
    Document d(settings);
    {
        Page p = d.start_page(PageSettings::with_size(400, 300));
        Surface s = p.surface();
        s.set_fill(fill);
        s.set_stroke(stroke);
        float y = 50;
        for (const auto& l : lines()) {
            auto font = varnic_test::load_font(l.font);
            EXPECT_TRUE(font) << l.font;
            if (!font) continue;
            auto run = varnic_test::shape(*font, l.text);
            EXPECT_TRUE(s.draw_glyphs(30, y, 24, run, *font, l.text));
            y += 50;
        }
    }
    auto r = std::move(d).finish();
    EXPECT_TRUE(r) << (r ? "" : r.error().message());
    return r ? *r : std::string();
}

TEST(PdfText, FourScriptsEmbedAsSubsetsAndReadBack) {
    std::string path = varnic_test::write_pdf("text_scripts", write_lines({}, Fill{}, std::nullopt));
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    auto fonts = varnic_test::run("pdffonts '" + path + "'");
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    std::size_t cid_lines = 0;
    std::istringstream in(fonts.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("CID TrueType") == std::string::npos) continue;
        ++cid_lines;
        EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;
        EXPECT_EQ(line[6], '+') << line;  // a six-letter subset tag
    }
    EXPECT_EQ(cid_lines, 4u) << fonts.output;
    auto text = varnic_test::run("pdftotext -layout '" + path + "' -");
    for (const auto& l : lines()) EXPECT_NE(text.output.find(l.text), std::string::npos) << l.text << "\n" << text.output;
}

TEST(PdfText, TranslucentFillWithStrokeIsDrawnOnceWithAnInvisibleTextLayer) {
    SerializeSettings s;
    s.compress_content_streams = false;
    Stroke stroke;
    stroke.paint = Color::rgb8(0, 0, 255);
    stroke.opacity = 0.5f;
    std::string pdf = write_lines(s, Fill{Color::rgb8(255, 0, 0), 0.5f}, stroke);
    std::string path = varnic_test::write_pdf("text_translucent", pdf);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    EXPECT_NE(pdf.find("3 Tr"), std::string::npos);
    EXPECT_EQ(pdf.find("2 Tr"), std::string::npos);
    EXPECT_EQ(pdf.find("0 Tr"), std::string::npos);
    auto text = varnic_test::run("pdftotext '" + path + "' -");
    EXPECT_NE(text.output.find("Hello, world"), std::string::npos) << text.output;
}

TEST(PdfText, SameTextDocumentTwiceGivesSameBytes) {
    EXPECT_EQ(write_lines({}, Fill{}, std::nullopt), write_lines({}, Fill{}, std::nullopt));
}

TEST(PdfText, RangesOffCharacterBoundariesAreRefused) {
    auto font = varnic_test::load_font(lines()[0].font);
    ASSERT_TRUE(font);
    Document d;
    Page p = d.start_page();
    Surface s = p.surface();
    std::string text = "\xC3\xA9t\xC3\xA9";
    struct Case {
        std::size_t start, end;
        bool ok;
    };
    for (auto c : {Case{0, 2, true}, Case{1, 2, false}, Case{0, 6, false}, Case{3, 2, false}, Case{2, 5, true}}) {
        VarnicGlyph g;
        g.glyph_id = 5;
        g.text_start = c.start;
        g.text_end = c.end;
        EXPECT_EQ(s.draw_glyphs(0, 10, 12, std::span(&g, 1), *font, text).has_value(), c.ok) << c.start << "-" << c.end;
    }
}

}  // namespace
}  // namespace ostrel::varnic
