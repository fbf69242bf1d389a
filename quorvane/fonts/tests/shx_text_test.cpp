#include "quorvane/fonts/shx_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ostrel/shx/tests/shx_builder.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/stroke_font.hpp"

namespace quorvane::fonts::shx::text {
namespace {

using namespace ::ostrel::shx::testing;
using ::ostrel::shx::ShxFont;

// Every glyph of these fonts is a vertical stroke whose height tells the glyph
// apart (code -> height), followed by a pen-up move 4 units east.
Bytes marked_program(int height) {
    auto k = static_cast<std::uint8_t>(height);
    auto minus_k = static_cast<std::uint8_t>(-height);
    return {8, 0, k, 2, 8, 4, minus_k, 0};
}

std::vector<Entry> marked_entries(const std::map<std::uint16_t, int>& marks) {
    std::vector<Entry> entries;
    for (auto [code, height] : marks) entries.push_back(glyph_entry(code, marked_program(height)));
    return entries;
}

FontPtr load(const Bytes& b) {
    auto f = ::ostrel::shx::parse::parse_font(b);
    EXPECT_TRUE(f.has_value());
    return f ? *f : nullptr;
}

// A shape file with above 8, so that height 8 draws in shape units.
FontPtr shape_font(const std::map<std::uint16_t, int>& marks, Bytes info_values = {8, 2}) {
    std::vector<Entry> entries{info("t", std::move(info_values))};
    for (auto& e : marked_entries(marks)) entries.push_back(std::move(e));
    return load(shape_file(entries));
}

FontPtr big_font_with(std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges,
                      const std::map<std::uint16_t, int>& marks) {
    std::vector<Entry> entries{info("b", {16, 0, 0, 16, 0})};
    for (auto& e : marked_entries(marks)) entries.push_back(std::move(e));
    return load(big_font(ranges, entries));
}

// The marks of the glyph strokes in drawing order: each stroke's height.
std::vector<int> marks_of(const Shaped& s, double h = 8.0) {
    std::vector<int> out;
    for (const auto& line : s.lines) {
        if (line.size() == 2 && line[0].x == line[1].x) out.push_back(static_cast<int>(std::lround((line[1].y - line[0].y) * 8.0 / h)));
    }
    return out;
}

TEST(ShxTextCodePage, ChosenFromTheBigFontName) {
    FontPtr big_81 = big_font_with({{0x81, 0x9F}}, {{0x8140, 1}});
    FontPtr big_a1 = big_font_with({{0xA1, 0xFE}}, {{0xA1A1, 1}});
    struct Case {
        const char* name;
        const FontPtr& big;
        Encoding want;
    };
    const Case cases[] = {
        {"gbcbig.shx", big_a1, Encoding::Gbk},
        {"whgtxt.shx", big_81, Encoding::EucKr},
        {"C:\\Fonts\\KORSTD.SHX", big_81, Encoding::EucKr},
        {"hksc.shx", big_81, Encoding::EucKr},
        {"chineset.shx", big_81, Encoding::Big5},
        {"mybig5.shx", big_81, Encoding::Big5},
        {"chtxt", big_81, Encoding::Big5},
        {"hztxt.shx.SHX", big_81, Encoding::Gbk},
        {"xchs", big_81, Encoding::Gbk},
        {" @extfont2.shx ", big_a1, Encoding::ShiftJis},
        {"@@bigfont.shx", big_a1, Encoding::ShiftJis},
        {"fontjis", big_a1, Encoding::ShiftJis},
        {"jpn_x", big_a1, Encoding::ShiftJis},
        {"other.shx", big_81, Encoding::ShiftJis},
        {"other.shx", big_a1, Encoding::Gbk},
    };
    for (const auto& c : cases) EXPECT_EQ(ShxText(nullptr, c.big, c.name, false).code_page(), c.want) << c.name;
    EXPECT_EQ(ShxText(nullptr, nullptr, "whgtxt.shx", false).code_page(), Encoding::Gbk);
}

TEST(ShxTextPick, MainFontCodes) {
    FontPtr sym_256 = shape_font({{127, 1}, {176, 2}, {256, 3}});
    FontPtr sym_176 = shape_font({{127, 1}, {176, 2}});
    FontPtr sym_127 = shape_font({{127, 1}, {65, 1}});
    std::map<std::uint16_t, int> heb128;
    for (int c = 128; c <= 154; ++c) heb128[static_cast<std::uint16_t>(c)] = 5;
    FontPtr hebrew_128 = shape_font(heb128);
    heb128[257] = 6;
    FontPtr hebrew_128_pm = shape_font(heb128);
    std::map<std::uint16_t, int> heb224;
    for (int c = 224; c <= 250; ++c) heb224[static_cast<std::uint16_t>(c)] = 5;
    FontPtr hebrew_224 = shape_font(heb224);
    FontPtr latin = shape_font({{0xE9, 1}, {0x80, 1}, {65, 1}});
    FontPtr uni = load(uni_font("u", {8, 2, 0, 0}, {glyph_entry(0xB0, marked_program(1)), glyph_entry(256, marked_program(2)),
                                                   glyph_entry(0x05D0, marked_program(3)), glyph_entry(0x2205, marked_program(4))}));
    struct Case {
        const char* what;
        const FontPtr& font;
        char32_t c;
        std::optional<std::uint16_t> code;
    };
    const Case cases[] = {
        {"degree prefers 256", sym_256, 0xB0, 256},
        {"degree then 176", sym_176, 0xB0, 176},
        {"degree then 127", sym_127, 0xB0, 127},
        {"plus-minus in a Hebrew-at-128 font has no 128", hebrew_128, 0xB1, std::nullopt},
        {"plus-minus in a Hebrew-at-128 font at 257", hebrew_128_pm, 0xB1, 257},
        {"alef at 128", hebrew_128, 0x05D0, 128},
        {"tav at 224 + 26", hebrew_224, 0x05EA, 250},
        {"Hebrew in a font without Hebrew places", sym_256, 0x05D0, std::nullopt},
        {"Latin-1 letter by its Windows-1252 byte", latin, 0xE9, 0xE9},
        {"euro sign is byte 128, refused", latin, 0x20AC, std::nullopt},
        {"ASCII by its value", latin, U'A', 65},
        {"unicode font: degree at its code point", uni, 0xB0, 0xB0},
        {"unicode font: Hebrew by its code point", uni, 0x05D0, 0x05D0},
        {"unicode font: diameter then empty set", uni, 0x2300, 0x2205},
        {"unicode font: beyond the BMP", uni, 0x1F600, std::nullopt},
    };
    for (const auto& c : cases) {
        ShxText t(c.font, nullptr, "", false);
        auto p = pick_main(t, c.c);
        if (!c.code) {
            EXPECT_FALSE(p.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_EQ(p->code, *c.code) << c.what;
        EXPECT_EQ(p->font, c.font.get()) << c.what;
    }
    EXPECT_FALSE(pick_main(ShxText(nullptr, nullptr, "", false), U'A').has_value());
}

TEST(ShxTextPick, BigFontCodesAndOrder) {
    // "中" is D6 D0 in GBK; "日" is 93 FA in Shift_JIS.
    FontPtr gbk = big_font_with({{0xB0, 0xF7}}, {{0xD6D0, 7}, {0xB0B0, 1}});
    FontPtr gbk_outside = big_font_with({{0xB0, 0xC0}}, {{0xD6D0, 7}});
    FontPtr sjis = big_font_with({{0x81, 0x9F}}, {{0x93FA, 9}});
    EXPECT_EQ(pick(ShxText(nullptr, gbk, "gbcbig.shx", false), U'中')->code, 0xD6D0);
    EXPECT_FALSE(pick(ShxText(nullptr, gbk_outside, "gbcbig.shx", false), U'中').has_value());
    EXPECT_EQ(pick(ShxText(nullptr, sjis, "extfont.shx", false), U'日')->code, 0x93FA);
    EXPECT_FALSE(pick(ShxText(nullptr, sjis, "gbcbig.shx", false), U'日').has_value());
    // A big font without escape ranges never matches.
    FontPtr no_ranges = big_font_with({}, {{0xD6D0, 7}});
    EXPECT_FALSE(pick(ShxText(nullptr, no_ranges, "gbcbig.shx", false), U'中').has_value());
}

TEST(ShxTextShape, GlyphsFallbacksAndDecorations) {
    FontPtr main = shape_font({{65, 10}, {66, 20}});
    ShxText t(main, nullptr, "", false);
    Shaped s = shape(t, "AB", 8, 1, 0);
    EXPECT_EQ(marks_of(s), (std::vector<int>{10, 20}));
    EXPECT_EQ(s.width, 8.0);
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[1][0], (Vec2{4, 0}));

    // Scale: height / above, times the width factor; shear from the oblique angle.
    s = shape(t, "A", 16, 0.5, std::atan(0.5));
    EXPECT_NEAR(s.lines.at(0)[1].x, 10.0, 1e-12);
    EXPECT_EQ(s.lines.at(0)[1].y, 20.0);
    EXPECT_EQ(s.width, 4.0);

    // Heights and width factors that are not usable lay out as 1.
    Shaped one = shape(t, "AB", 1, 1, 0);
    for (auto [h, w] : {std::pair{0.0, 1.0}, {-3.0, 1.0}, {NAN, 1.0}, {1.0, 0.0}, {1.0, INFINITY}}) {
        Shaped bad = shape(t, "AB", h, w, NAN);
        EXPECT_EQ(bad.lines, one.lines) << h << " " << w;
        EXPECT_EQ(bad.width, one.width);
    }

    // A character neither font has is drawn by the stroke font.
    s = shape(t, "AzB", 8, 1, 0);
    double z = stroke_advance(U'z', 8, 1);
    EXPECT_DOUBLE_EQ(s.width, 8.0 + z);
    Shaped alone = shape_stroke_dir("z", bidi::AUTO, 8, 1, 0);
    ASSERT_EQ(s.lines.size(), 2 + alone.lines.size());
    EXPECT_EQ(s.lines[1].front(), (Vec2{4 + alone.lines[0].front().x, alone.lines[0].front().y}));
    EXPECT_EQ(s.lines.back()[0], (Vec2{4 + z, 0}));

    // Underline of the flagged span, appended after the glyphs.
    s = shape(t, "%%uAB", 8, 1, 0);
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[2].front(), (Vec2{0, -1.6}));
    EXPECT_EQ(s.lines[2].back(), (Vec2{8, -1.6}));

    // Zero-width characters take no room and draw nothing.
    s = shape(t, "\u200B\u200B", 8, 1, 0);
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.width, 0.0);
    EXPECT_EQ(width(t, "\u200B\u200B", 8, 1), 0.0);
    EXPECT_EQ(shape(t, "", 8, 1, 0).width, 0.0);
}

TEST(ShxTextShape, BigFontGlyphsScaleByTheirOwnFont) {
    FontPtr main = shape_font({{65, 10}});
    FontPtr big = big_font_with({{0xB0, 0xF7}}, {{0xD6D0, 16}});
    ShxText t(main, big, "gbcbig.shx", false);
    Shaped s = shape(t, "A中A", 8, 1, 0);
    // The big font's above is 16: its glyph is drawn at half scale.
    EXPECT_EQ(marks_of(s), (std::vector<int>{10, 8, 10}));
    EXPECT_EQ(s.width, 4.0 + 2.0 + 4.0);
    EXPECT_EQ(width(t, "A中A", 8, 1), 10.0);

    // Outside the escape ranges the character goes to the stroke font.
    ShxText outside(main, big_font_with({{0xB0, 0xC0}}, {{0xD6D0, 16}}), "gbcbig.shx", false);
    EXPECT_DOUBLE_EQ(shape(outside, "A中", 8, 1, 0).width, 4.0 + stroke_advance(U'中', 8, 1));
}

TEST(ShxTextShape, RightToLeftRunsAreReversedAndMirrored) {
    std::map<std::uint16_t, int> marks;
    for (int c = 224; c <= 250; ++c) marks[static_cast<std::uint16_t>(c)] = c - 200;
    marks['('] = 1;
    marks[')'] = 2;
    marks['A'] = 3;
    FontPtr main = shape_font(marks);
    ShxText t(main, nullptr, "", false);
    // Alef, bet, "(" in a right-to-left paragraph: drawn from the left as ")", bet, alef.
    Shaped s = shape(t, "\u05D0\u05D1(", 8, 1, 0);
    EXPECT_EQ(marks_of(s), (std::vector<int>{2, 25, 24}));
    EXPECT_EQ(s.width, 12.0);
    // A left-to-right text keeps "(" as it is.
    EXPECT_EQ(marks_of(shape(t, "A(", 8, 1, 0)), (std::vector<int>{3, 1}));
    // With a right-to-left letter, width shapes the text.
    EXPECT_EQ(width(t, "\u05D0\u05D1(", 8, 1), 12.0);
}

TEST(ShxTextShape, WidthMatchesShape) {
    FontPtr main = shape_font({{65, 10}, {66, 20}, {256, 5}});
    ShxText t(main, nullptr, "", false);
    for (std::string_view text : {"AB", "A b %%d", "%%oAB%%o", "A\u0628B", "zz\u05D0"}) {
        for (double w : {1.0, 0.7, 0.0}) {
            EXPECT_DOUBLE_EQ(width(t, text, 5, w), shape(t, text, 5, w, 0.3).width) << text << " " << w;
        }
    }
}

TEST(ShxTextShape, VerticalText) {
    // A dual font: the vertical variant of A ends 2 east and 8 down instead of 4 east.
    std::vector<Entry> entries{info("v", {8, 2, 2})};
    auto m = [](int v) { return static_cast<std::uint8_t>(v); };
    entries.push_back(glyph_entry(65, {8, 0, 3, 2, 8, 0, m(-3), 8, 4, 0, 14, 8, m(-2), m(-8), 0}));
    FontPtr dual = load(shape_file(entries));
    ShxText t(dual, nullptr, "", true);
    ASSERT_TRUE(t.vertical());
    EXPECT_FALSE(ShxText(shape_font({{65, 3}}), nullptr, "", true).vertical());

    Shaped s = shape(t, "AA", 8, 1, 0);
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0][0], (Vec2{0, 0}));
    EXPECT_EQ(s.lines[1][0], (Vec2{2, -8}));
    // The width is the largest x drawn, not the pen's x.
    EXPECT_EQ(s.width, 2.0);
    EXPECT_EQ(width(t, "AA", 8, 1), 2.0);

    // Characters without a glyph move the pen down by 1.5 h.
    s = shape(t, "zA", 8, 1, 0);
    ASSERT_FALSE(s.lines.empty());
    EXPECT_EQ(s.lines.back()[0], (Vec2{0, -12}));
    EXPECT_DOUBLE_EQ(s.width, std::max(shape_stroke_dir("z", bidi::AUTO, 8, 1, 0).width, 0.0));
}

}  // namespace
}  // namespace quorvane::fonts::shx::text
