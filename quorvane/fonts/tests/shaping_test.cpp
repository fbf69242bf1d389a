#include "quorvane/fonts/shaping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/shaping_runs.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts::complex {
namespace {

using Kind = Src::Kind;

constexpr char32_t BEH = 0x0628, FATHA = 0x064E, KO_KAI = 0x0E01, KHO_KHAI = 0x0E02;
constexpr char32_t NOBODY = 0x10FFFD;  // private use: no font has it, none is asked

std::optional<ttf::Face> load_face(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = std::make_shared<ttf::Bytes>(raw.size());
    std::memcpy(bytes->data(), raw.data(), raw.size());
    auto faces = ttf::faces(bytes);
    if (faces.empty()) return std::nullopt;
    return faces.front();
}

ttf::Face fixture(const char* name) {
    auto face = load_face(std::string(QV_FIXTURE_DIR) + "/" + name);
    if (!face) ADD_FAILURE() << "missing fixture " << name;
    return face.value_or(ttf::Face{});
}

std::size_t point_count(const Contours& glyph) {
    std::size_t n = 0;
    for (const auto& c : glyph) n += c.size();
    return n;
}

// Faces that exist only by identity, with the characters we say they have.
struct FakeFonts {
    ttf::Face style{std::make_shared<ttf::Bytes>(1), 0};
    ttf::Face arabic{std::make_shared<ttf::Bytes>(1), 0};
    ttf::Face thai{std::make_shared<ttf::Bytes>(1), 0};
    std::map<const void*, std::set<char32_t>> coverage{
        {style.data.get(), {U'x'}},
        {arabic.data.get(), {BEH, 0x0660}},
        {thai.data.get(), {KO_KAI, KHO_KHAI, 0x0660}},
    };

    FontQuery query() const {
        return FontQuery{
            [this](const ttf::Face& f, char32_t c) { return coverage.at(f.data.get()).count(c) > 0; },
            [this](char32_t c) -> std::optional<ttf::Face> {
                for (const auto* f : {&thai, &arabic})
                    if (coverage.at(f->data.get()).count(c)) return *f;
                return std::nullopt;
            },
            [](char32_t c) { return stroke::glyph(c).has_value(); },
        };
    }
};

struct Expect {
    Kind kind;
    const ttf::Face* face;
    std::size_t start, end;
};

TEST(ShapingRuns, EveryCharacterGetsASource) {
    FakeFonts f;
    struct Case {
        const char* what;
        std::u32string chars;
        bidi::VisualRun run;
        bool styled;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"stroke Latin, fallback Thai", {U'a', U'b', KO_KAI, KHO_KHAI}, {0, 4, false}, false,
         {{Kind::Stroke, nullptr, 0, 2}, {Kind::Face, &f.thai, 2, 4}}},
        {"a mark its letter's face lacks stays in that run", {BEH, FATHA}, {0, 2, true}, false,
         {{Kind::Face, &f.arabic, 0, 2}}},
        {"the face in use is kept where it has the character", {BEH, 0x0660}, {0, 2, true}, false,
         {{Kind::Face, &f.arabic, 0, 2}}},
        {"alone, the first fallback face wins", {0x0660}, {0, 1, true}, false,
         {{Kind::Face, &f.thai, 0, 1}}},
        {"zero-width characters draw nothing", {U'a', 0x200B, U'b'}, {0, 3, false}, false,
         {{Kind::Stroke, nullptr, 0, 1}, {Kind::Skip, nullptr, 1, 2}, {Kind::Stroke, nullptr, 2, 3}}},
        {"a joiner inside a face run joins it", {KO_KAI, 0x200D, KHO_KHAI}, {0, 3, false}, false,
         {{Kind::Face, &f.thai, 0, 3}}},
        {"no font at all", {U'a', NOBODY}, {0, 2, false}, false,
         {{Kind::Stroke, nullptr, 0, 1}, {Kind::Missing, nullptr, 1, 2}}},
        {"the style face draws what nobody has", {U'x', NOBODY, U' '}, {0, 3, false}, true,
         {{Kind::Face, &f.style, 0, 3}}},
        {"right-to-left runs come reversed", {BEH, U'a', BEH}, {0, 3, true}, false,
         {{Kind::Face, &f.arabic, 2, 3}, {Kind::Stroke, nullptr, 1, 2}, {Kind::Face, &f.arabic, 0, 1}}},
        {"only the run's own range", {U'a', BEH, U'b'}, {1, 2, true}, false,
         {{Kind::Face, &f.arabic, 1, 2}}},
    };
    for (const auto& c : cases) {
        auto runs = sub_runs(c.chars, c.run, c.styled ? &f.style : nullptr, f.query());
        ASSERT_EQ(runs.size(), c.expect.size()) << c.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& e = c.expect[i];
            EXPECT_EQ(runs[i].src.kind, e.kind) << c.what << " #" << i;
            EXPECT_EQ(runs[i].start, e.start) << c.what << " #" << i;
            EXPECT_EQ(runs[i].end, e.end) << c.what << " #" << i;
            if (e.face) {
                EXPECT_TRUE(runs[i].src.face == *e.face) << c.what << " #" << i;
            }
        }
    }
}

TEST(ShapingRuns, GlyphsTakeTheCharactersOfTheirCluster) {
    // cmap: a 3, b 4, c 5, f 1, i 2, combining acute 7, e-acute 9, space 6.
    CmapFn cmap = [](std::span<const char32_t> cs) {
        static const std::map<char32_t, std::uint32_t> m{{U'a', 3}, {U'b', 4}, {U'c', 5}, {U'f', 1},
                                                         {U'i', 2}, {0x301, 7}, {0xE9, 9}, {U' ', 6}};
        std::vector<std::optional<std::uint32_t>> out;
        for (char32_t c : cs) out.push_back(m.count(c) ? std::optional(m.at(c)) : std::nullopt);
        return out;
    };
    struct Case {
        const char* what;
        std::u32string chars;
        std::vector<HbGlyph> glyphs;  // cluster and gid matter
        std::vector<char32_t> expect;
    };
    auto g = [](std::size_t cluster, std::uint32_t gid) { return HbGlyph{cluster, 0, 0, 0, gid}; };
    const Case cases[] = {
        {"a ligature stands for its first character", U"fi", {g(0, 99)}, {U'f'}},
        {"a decomposed letter: the second glyph stands for none", U"\u00E9", {g(0, 20), g(0, 21)},
         {0xE9, NO_CHAR}},
        {"cmap matches first, whatever the order", U"a\u0301", {g(0, 7), g(0, 3)}, {0x301, U'a'}},
        {"white space stands for none", U"a b", {g(0, 3), g(1, 6), g(2, 4)}, {U'a', NO_CHAR, U'b'}},
        {"a cluster runs to the next cluster", U"abc", {g(0, 4), g(2, 5)}, {U'b', U'c'}},
        {"clusters apart in the output still share", U"ab", {g(0, 3), g(1, 4), g(0, 50)},
         {U'a', U'b', NO_CHAR}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glyph_chars(c.chars, c.glyphs, c.chars.size(), cmap), c.expect) << c.what;
}

TEST(Shaping, EmptyAndOverlongTextsAreLeftToTheCaller) {
    EXPECT_FALSE(shape(nullptr, "", bidi::LTR, 1, 1, 0));
    EXPECT_FALSE(shape(nullptr, std::string(MAX_CHARS + 1, 'a'), bidi::AUTO, 1, 1, 0));
    auto longest = shape(nullptr, std::string(MAX_CHARS, 'a'), bidi::AUTO, 1, 1, 0);
    ASSERT_TRUE(longest);
    EXPECT_NEAR(longest->width, MAX_CHARS * 5.6 / 6 - 1.6 / 6, 1e-6);
    // Only format characters: nothing drawn, no width.
    auto marks = shape(nullptr, "\u200B\u200F", bidi::AUTO, 1, 1, 0);
    ASSERT_TRUE(marks);
    EXPECT_TRUE(marks->lines.empty());
    EXPECT_EQ(marks->width, 0.0);
}

TEST(Shaping, StrokeAndMissingRunsWithUnderline) {
    // h = 6: grid unit 1, gap 1.6; 'a' advances 5.6, the box 14/15 * 6 = 5.6.
    auto s = shape(nullptr, "%%ua\U0010FFFD", bidi::LTR, 6, 1, 0);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->width, 5.6 + 5.6 - 1.6, 1e-12);
    ASSERT_EQ(s->lines.size(), 2u + 1u + 1u);  // two strokes of 'a', the box, the underline
    const auto& box = s->lines[2];
    ASSERT_EQ(box.size(), 5u);
    EXPECT_NEAR(box[1].x - box[0].x, 4.0, 1e-12);
    EXPECT_NEAR(box[2].y, 6.0, 1e-12);
    const auto& under = s->lines.back();
    ASSERT_EQ(under.size(), 2u);
    EXPECT_NEAR(under[0].y, -1.2, 1e-12);
    EXPECT_NEAR(under[1].x, 11.2, 1e-12);  // to the end of the last span, gap included
}

TEST(Shaping, ArabicWithoutJoiningFeaturesUsesPresentationForms) {
    // Fixture advances: beh isolated 350, final 360, initial 370, medial 380; lam-alef 900,
    // its final form 910; cap height 600. At h = 6 one unit is 0.01.
    struct Case {
        const char* font;
        const char* text;
        double advance;
        std::size_t glyphs;
    };
    const Case cases[] = {
        {"arabic_forms.ttf", "\u0628", 350, 1},
        {"arabic_forms.ttf", "\u0628\u0628\u0628", 370 + 380 + 360, 3},
        {"arabic_forms.ttf", "\u0644\u0627", 900, 1},
        {"arabic_forms.ttf", "\u0628\u0644\u0627", 370 + 910, 2},
        // A face with its own joining features gets the letters as they are.
        {"arabic_gsub.ttf", "\u0628\u0628\u0628", 370 + 380 + 360, 3},
        {"arabic_gsub.ttf", "\u0644\u0627", 900, 1},
    };
    for (const auto& c : cases) {
        ttf::Face face = fixture(c.font);
        auto s = shape(&face, c.text, bidi::AUTO, 6, 1, 0);
        ASSERT_TRUE(s) << c.font << " " << c.text;
        EXPECT_NEAR(s->width, c.advance * 0.01, 1e-9) << c.font << " " << c.text;
        EXPECT_EQ(s->outlines.size(), c.glyphs) << c.font << " " << c.text;
        EXPECT_TRUE(s->glyphs.empty()) << "right-to-left glyphs carry no records";
    }
}

TEST(Shaping, StyleFaceDrawsWhatNoFontHas) {
    ttf::Face face = fixture("quad_cap.ttf");
    auto s = shape(&face, "H\U0010FFFD", bidi::LTR, 7, 1, 0);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->lines.empty());
    ASSERT_EQ(s->outlines.size(), 2u);  // "H" and the face's missing glyph, no box
    ASSERT_EQ(s->glyphs.size(), 2u);
    EXPECT_EQ(s->glyphs[0].ch, U'H');
    EXPECT_EQ(s->glyphs[1].gid, 0u);
    // Cap height 700 at h = 7: "H" advances 700 units, the missing glyph 500.
    EXPECT_NEAR(s->width, 12.0, 1e-9);
    EXPECT_NEAR(s->glyphs[1].origin.x, 7.0, 1e-9);
}

TEST(Shaping, LigatureRecordStandsForItsFirstCharacter) {
    ttf::Face face = fixture("gsub_liga.ttf");
    auto s = shape(&face, "HO", bidi::LTR, 7, 1, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->outlines.size(), 1u);
    ASSERT_EQ(s->glyphs.size(), 1u);
    EXPECT_EQ(s->glyphs[0].ch, U'H');
}

TEST(Shaping, HebrewWordInLeftToRightText) {
    auto hebrew = ttf::fallback_for(0x05D0);
    if (!hebrew) GTEST_SKIP() << "no installed font covers Hebrew";
    // alef ( bet: the parenthesis between two Hebrew letters belongs to their run.
    auto s = shape(nullptr, "\u05D0(\u05D1", bidi::LTR, 6, 1, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->outlines.size(), 2u);
    EXPECT_TRUE(s->glyphs.empty());
    // The run is drawn in display order: bet on the left, then the parenthesis drawn as a
    // closing one, then alef.
    EXPECT_EQ(point_count(s->outlines[0]), ttf::outline(*hebrew, false, 0x05D1)->point_count);
    ASSERT_EQ(s->lines.size(), 1u);
    const auto& paren = s->lines[0];
    ASSERT_GE(paren.size(), 2u);
    EXPECT_GT(paren[1].x, paren[0].x) << "')' starts at its left top and bends right";
    auto max_x = [](const Contours& g) {
        double m = -1e300;
        for (const auto& c : g)
            for (const auto& p : c) m = std::max(m, p.x);
        return m;
    };
    auto min_x = [](const Contours& g) {
        double m = 1e300;
        for (const auto& c : g)
            for (const auto& p : c) m = std::min(m, p.x);
        return m;
    };
    EXPECT_LT(max_x(s->outlines[0]), paren[0].x);
    EXPECT_GT(min_x(s->outlines[1]), paren[0].x);
}

TEST(Shaping, StrokeLatinAndFallbackThai) {
    auto thai = ttf::fallback_for(KO_KAI);
    if (!thai) GTEST_SKIP() << "no installed font covers Thai";
    auto alone = shape(nullptr, "\u0E01", bidi::LTR, 6, 1, 0);
    ASSERT_TRUE(alone);
    double t = alone->width;
    EXPECT_GT(t, 0.0);
    // The stroke gap is taken off only when the text ends with a stroke-font run.
    auto latin_first = shape(nullptr, "a\u0E01", bidi::LTR, 6, 1, 0);
    auto thai_first = shape(nullptr, "\u0E01a", bidi::LTR, 6, 1, 0);
    ASSERT_TRUE(latin_first && thai_first);
    EXPECT_NEAR(latin_first->width, 5.6 + t, 1e-9);
    EXPECT_NEAR(thai_first->width, t + 5.6 - 1.6, 1e-9);
    ASSERT_EQ(latin_first->glyphs.size(), 1u);
    EXPECT_EQ(latin_first->glyphs[0].ch, KO_KAI);
    EXPECT_TRUE(latin_first->glyphs[0].face == *thai);
    EXPECT_NEAR(latin_first->glyphs[0].origin.x, 5.6, 1e-9);
    EXPECT_EQ(latin_first->lines.size(), 2u);  // the strokes of 'a'
}

TEST(Shaping, ArabicWordsInDisplayOrder) {
    auto face = load_face("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf");
    if (!face) GTEST_SKIP() << "Noto Sans Arabic is not installed";
    // beh, blank, alef: drawn right to left, so alef is the leftmost outline. Neither joins,
    // so both keep the glyphs of their own characters; the blank draws nothing.
    auto s = shape(&*face, "\u0628 \u0627", bidi::LTR, 5, 1, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->outlines.size(), 2u);
    EXPECT_EQ(point_count(s->outlines[0]), ttf::outline(*face, false, 0x0627)->point_count);
    EXPECT_EQ(point_count(s->outlines[1]), ttf::outline(*face, false, 0x0628)->point_count);
    double alef_right = -1e300, beh_left = 1e300;
    for (const auto& c : s->outlines[0])
        for (const auto& p : c) alef_right = std::max(alef_right, p.x);
    for (const auto& c : s->outlines[1])
        for (const auto& p : c) beh_left = std::min(beh_left, p.x);
    EXPECT_LT(alef_right, beh_left);
    EXPECT_GT(s->width, 0.0);
}

TEST(Shaping, ThaiWordWithAThaiFace) {
    auto face = load_face("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf");
    if (!face) GTEST_SKIP() << "Noto Sans Thai is not installed";
    // "phasa thai": seven letters, each its own glyph, left to right in text order.
    std::u32string word = U"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22";
    auto s = shape(&*face, "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", bidi::AUTO, 5, 1, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->glyphs.size(), word.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        EXPECT_EQ(s->glyphs[i].ch, word[i]) << i;
        EXPECT_EQ(s->glyphs[i].outline, i);
        if (i > 0) {
            EXPECT_GT(s->glyphs[i].origin.x, s->glyphs[i - 1].origin.x) << i;
        }
    }
    // Ko kai with sara ii and mai ek above it: the marks take their own characters and add
    // no advance.
    auto marks = shape(&*face, "\u0E01\u0E35\u0E48", bidi::AUTO, 5, 1, 0);
    auto base = shape(&*face, "\u0E01", bidi::AUTO, 5, 1, 0);
    ASSERT_TRUE(marks && base);
    ASSERT_EQ(marks->glyphs.size(), 3u);
    std::set<char32_t> chars;
    for (const auto& g : marks->glyphs) chars.insert(g.ch);
    EXPECT_EQ(chars, (std::set<char32_t>{0x0E01, 0x0E35, 0x0E48}));
    EXPECT_NEAR(marks->width, base->width, 1e-9);
}

}  // namespace
}  // namespace quorvane::fonts::complex
