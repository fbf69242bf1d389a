#include "quorvane/fonts/text_font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "quorvane/fonts/shaping.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts {
namespace {

constexpr double EPS = 1e-9;

std::u32string chars_of(const std::vector<DecodedChar>& d) {
    std::u32string s;
    for (const auto& c : d) s.push_back(c.ch);
    return s;
}

TEST(TextFontDecode, ControlCodes) {
    struct Case {
        const char* text;
        std::u32string want;
    };
    const std::vector<Case> cases = {
        {"%%c%%d%%p", U"\u2300\u00B0\u00B1"},
        {"%%C%%D%%P", U"\u2300\u00B0\u00B1"},
        {"%%%", U"%"},
        {"%%065", U"A"},
        {"%%65x", U"Ax"},
        {"%%1234", U"{4"},
        {"%%z", U"%%z"},
        {"ab%%", U"ab%%"},
        {"%", U"%"},
        {"5%%%%", U"5%%"},
        {"\\U+00E9t", U"\u00E9t"},
        {"\\u+00e9", U"\u00E9"},
        {"\\U+00G9", U"\\U+00G9"},
        {"\\U+D800", U"\\U+D800"},
        {"\\U+00E", U"\\U+00E"},
        {"x\\Ua00E9", U"x\\Ua00E9"},
        {"\xC3\xA9\xE4\xB8\xAD", U"\u00E9\u4E2D"},
        {"", U""},
    };
    for (const auto& c : cases) EXPECT_EQ(chars_of(decode_controls(c.text)), c.want) << c.text;
}

TEST(TextFontDecode, UnderlineAndOverlineToggle) {
    auto d = decode_controls("a%%ub%%oc%%ud%%Oe");
    ASSERT_EQ(d.size(), 5u);
    std::vector<std::pair<bool, bool>> flags;
    for (const auto& c : d) flags.emplace_back(c.underline, c.overline);
    std::vector<std::pair<bool, bool>> want = {{false, false}, {true, false}, {true, true}, {false, true}, {false, false}};
    EXPECT_EQ(flags, want);
    EXPECT_EQ(chars_of(d), U"abcde");
}

TEST(TextFontDecorations, RunsUnderlinesFirstThenOverlines) {
    std::vector<DecoSpan> spans = {
        {0, 1, true, false}, {1, 2, true, true}, {2, 3, false, true}, {3, 4, true, false}, {4, 5, false, false},
    };
    auto lines = decorations(spans, 10.0);
    std::vector<Polyline> want = {
        {{0, -2}, {2, -2}}, {{3, -2}, {4, -2}}, {{1, 12}, {3, 12}},
    };
    EXPECT_EQ(lines, want);
    EXPECT_TRUE(decorations({}, 1.0).empty());
}

TEST(TextFontNeedsComplex, RightToLeftAndThai) {
    struct Case {
        const char* text;
        bool want;
    };
    const std::vector<Case> cases = {
        {"Latin text 123", false},
        {"\u05E9\u05DC\u05D5\u05DD", true},  // Hebrew (R)
        {"\u0627", true},                    // Arabic (AL)
        {"\u0E01", true},                    // Thai
        {"a\u202Bb", true},                  // RLE
        {"a\u202Eb", true},                  // RLO
        {"a\u2067b", true},                  // RLI
        {"a\u202Ab\u2066", false},           // LRE, LRI
        {"\u0660", false},                   // Arabic-Indic digit (AN) is not enough
    };
    for (const auto& c : cases) EXPECT_EQ(needs_complex(c.text), c.want) << c.text;
}

TextGlyph record(char32_t ch, Vec2 origin = {}) {
    TextGlyph g;
    g.origin = origin;
    g.x_axis = {2, 0};
    g.y_axis = {1, 2};
    g.ch = ch;
    g.gid = 7;
    return g;
}

Contours square() { return {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}}; }

TEST(TextFontShaped, PushGlyphKeepsOnlyRecordsWithACharacter) {
    Shaped s;
    s.push_glyph({}, record(NO_CHAR));  // nothing at all
    EXPECT_TRUE(s.outlines.empty());
    s.push_glyph(square(), record(NO_CHAR));  // contours without record
    s.push_glyph({}, record(U'x'));          // a record for a glyph without ink
    s.push_glyph(square(), record(U'y'));
    ASSERT_EQ(s.outlines.size(), 3u);
    ASSERT_EQ(s.glyphs.size(), 2u);
    EXPECT_EQ(s.glyphs[0].outline, 1u);
    EXPECT_TRUE(s.outlines[1].empty());
    EXPECT_EQ(s.glyphs[1].outline, 2u);
    EXPECT_EQ(s.glyphs[1].ch, U'y');
}

TEST(TextFontShaped, ExtendKeepsWidthAndReindexes) {
    Shaped a;
    a.width = 3;
    a.lines.push_back({{0, 0}, {1, 1}});
    a.push_glyph(square(), record(U'a'));
    Shaped b;
    b.width = 5;
    b.lines.push_back({{2, 2}, {3, 3}});
    b.push_glyph(square(), record(NO_CHAR));
    b.push_glyph(square(), record(U'b'));
    a.extend(std::move(b));
    EXPECT_EQ(a.width, 3.0);
    EXPECT_EQ(a.lines.size(), 2u);
    ASSERT_EQ(a.outlines.size(), 3u);
    ASSERT_EQ(a.glyphs.size(), 2u);
    EXPECT_EQ(a.glyphs[1].ch, U'b');
    EXPECT_EQ(a.glyphs[1].outline, 2u);
}

TEST(TextFontShaped, MapTransformsPointsAndGlyphAxes) {
    Shaped s;
    s.lines.push_back({{1, 0}});
    s.push_glyph(square(), record(U'a', {1, 1}));
    // A quarter turn then a shift: axes turn, the origin turns and moves.
    s.map([](Vec2 p) { return Vec2{-p.y + 10, p.x + 20}; });
    EXPECT_EQ(s.lines[0][0], (Vec2{10, 21}));
    EXPECT_EQ(s.outlines[0][0][1], (Vec2{10, 21}));
    EXPECT_EQ(s.glyphs[0].origin, (Vec2{9, 21}));
    EXPECT_EQ(s.glyphs[0].x_axis, (Vec2{0, 2}));
    EXPECT_EQ(s.glyphs[0].y_axis, (Vec2{-2, 1}));
}

TEST(TextFontLineWidth, StrokeFontWidths) {
    struct Case {
        const char* text;
        double h, w, want;
    };
    const std::vector<Case> cases = {
        {"", 6, 1, 0},
        {"A", 6, 1, 4},
        {"A ", 6, 1, 8},
        {"A", 6, 2, 8},
        {"%%uA%%u", 6, 1, 4},
        {"A\u200B\uFEFF", 6, 1, 4},      // trailing zero-width characters are skipped
        {"\U0010FFFD", 6, 1, 5.6 - 1.6},  // a character no font has: box advance less the gap
        {" ", 6, 1, 4 - 1.6},
    };
    for (const auto& c : cases) EXPECT_NEAR(line_width(c.text, c.h, c.w), c.want, EPS) << c.text;
}

TEST(TextFontLineWidth, ComplexTextIsMeasuredByTheShaper) {
    const char* hebrew = "\u05E9\u05DC\u05D5\u05DD";
    auto s = complex::shape(nullptr, hebrew, bidi::AUTO, 2.0, 1.0, 0.0);
    ASSERT_TRUE(s.has_value());
    EXPECT_DOUBLE_EQ(line_width(hebrew, 2.0, 1.0), s->width);
}

TEST(TextFontLineWidth, BorrowedLastGlyphKeepsItsWidth) {
    char32_t han = 0x4E2D;
    if (stroke_advance(han, 6, 1) == 6 * 14.0 / 15.0) GTEST_SKIP() << "no face with a CJK ideograph installed";
    EXPECT_NEAR(line_width("\xE4\xB8\xAD", 6, 1), stroke_advance(han, 6, 1), EPS);
    EXPECT_NEAR(line_width("A\xE4\xB8\xAD", 6, 1), 5.6 + stroke_advance(han, 6, 1), EPS);
}

// ---- placement, all with the stroke font so that every number is known ----

const TextFont STROKE{TextFont::Stroke{}};

TextParams params(HAlign ha, VAlign va, double h = 6) {
    TextParams p;
    p.height = h;
    p.halign = ha;
    p.valign = va;
    return p;
}

void expect_vec(Vec2 got, Vec2 want, const char* what = "") {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST(TextFontPlace, ReferencePointByJustification) {
    struct Case {
        HAlign ha;
        VAlign va;
        Vec2 want;  // baseline start of "A" (width 4, h 6, descent 2)
    };
    const std::vector<Case> cases = {
        {HAlign::Left, VAlign::Baseline, {1, 2}},     // alignment point ignored
        {HAlign::Left, VAlign::Bottom, {10, 22}},     // alignment point used, raised by the descent
        {HAlign::Left, VAlign::Middle, {10, 17}},
        {HAlign::Left, VAlign::Top, {10, 14}},
        {HAlign::Center, VAlign::Baseline, {8, 20}},
        {HAlign::Right, VAlign::Baseline, {6, 20}},
        {HAlign::Middle, VAlign::Top, {8, 17}},       // Middle centres the ink whatever valign says
        {HAlign::Aligned, VAlign::Baseline, {1, 2}},
        {HAlign::Fit, VAlign::Top, {1, 2}},
    };
    for (const auto& c : cases) {
        TextParams p = params(c.ha, c.va);
        p.insert = {1, 2};
        p.align_pt = Vec2{10, 20};
        expect_vec(baseline_start(STROKE, "A", p), c.want, "baseline_start");
        if (c.ha == HAlign::Aligned || c.ha == HAlign::Fit) continue;
        // The placed glyph's apex (2, 6) sits at the baseline start plus (2, 6).
        PlacedText t = place(STROKE, "A", p);
        ASSERT_FALSE(t.shaped.lines.empty());
        expect_vec(t.shaped.lines[0][1], c.want + Vec2{2, 6}, "apex");
    }
}

TEST(TextFontPlace, WithoutAlignmentPointUsesInsert) {
    TextParams p = params(HAlign::Right, VAlign::Top);
    p.insert = {1, 2};
    expect_vec(baseline_start(STROKE, "A", p), {-3, -4});
}

TEST(TextFontPlace, FrameBoxAndMirroring) {
    TextParams p = params(HAlign::Left, VAlign::Baseline);
    p.insert = {1, 2};
    PlacedText t = place(STROKE, "A", p);
    expect_vec(t.min, {1, 0});
    expect_vec(t.max, {5, 8});
    EXPECT_DOUBLE_EQ(t.shaped.width, 4.0);

    p.backwards = true;
    p.upside_down = true;
    t = place(STROKE, "A", p);
    expect_vec(t.min, {-3, -4});
    expect_vec(t.max, {1, 4});
    expect_vec(t.shaped.lines[0][1], {-1, -4}, "apex mirrored");

    // Mirroring negates the offset of the baseline start as well.
    p = params(HAlign::Right, VAlign::Top);
    p.backwards = true;
    p.upside_down = true;
    expect_vec(baseline_start(STROKE, "A", p), {4, 6});
}

TEST(TextFontPlace, RotationTurnsAboutTheReferencePoint) {
    TextParams p = params(HAlign::Right, VAlign::Baseline);
    p.insert = {0, 0};
    p.align_pt = Vec2{10, 0};
    p.rotation = std::numbers::pi / 2;
    expect_vec(baseline_start(STROKE, "A", p), {10, -4});
    PlacedText t = place(STROKE, "A", p);
    expect_vec(t.shaped.lines[0][1], {4, -2}, "apex");  // (2, 6) after offset -4, turned
    expect_vec(t.min, {4, -4});
    expect_vec(t.max, {12, 0});

    p.rotation = std::nan("");
    expect_vec(baseline_start(STROKE, "A", p), {6, 0});
}

TEST(TextFontPlace, AlignedScalesHeightAndFitScalesWidth) {
    // "A" at height 7.5 is 5 wide; the points are 10 apart, straight up.
    TextParams p = params(HAlign::Aligned, VAlign::Baseline, 7.5);
    p.insert = {0, 0};
    p.align_pt = Vec2{0, 10};
    p.rotation = 1.0;  // replaced by the span's angle
    PlacedText a = place(STROKE, "A", p);
    EXPECT_NEAR(a.shaped.width, 10.0, EPS);
    expect_vec(a.shaped.lines[0][1], {-15, 5}, "aligned apex: height doubled");

    p.halign = HAlign::Fit;
    PlacedText f = place(STROKE, "A", p);
    EXPECT_NEAR(f.shaped.width, 10.0, EPS);
    expect_vec(f.shaped.lines[0][1], {-7.5, 5}, "fit apex: height kept");

    // Equal points: nothing changes and the angle is 0.
    p.align_pt = Vec2{0, 0};
    for (HAlign ha : {HAlign::Aligned, HAlign::Fit}) {
        p.halign = ha;
        PlacedText e = place(STROKE, "A", p);
        EXPECT_NEAR(e.shaped.width, 5.0, EPS);
        expect_vec(e.shaped.lines[0][1], {2.5, 7.5}, "degenerate span");
    }
}

TEST(TextFontPlace, SpanAngleIsReducedIntoOneTurn) {
    TextParams p = params(HAlign::Fit, VAlign::Baseline, 7.5);
    p.insert = {0, 0};
    p.align_pt = Vec2{0, -10};  // atan2 gives -pi/2, reduced to 3pi/2
    PlacedText f = place(STROKE, "A", p);
    expect_vec(f.shaped.lines[0][1], {7.5, -5}, "apex");
}

TEST(TextFontPlace, MiddleUsesInkOrHalfHeight) {
    TextParams p = params(HAlign::Middle, VAlign::Baseline, 2);
    p.insert = {0, 0};
    p.align_pt = Vec2{10, 10};
    // A blank has no ink: lowered by half the height. Its width is 2.4 grid units.
    expect_vec(baseline_start(STROKE, " ", p), {10 - 0.4, 9});
    // "g" reaches from -2 to 4 grid units: its ink middle is 1 grid unit up.
    double u = 2.0 / 6.0;
    expect_vec(baseline_start(STROKE, "g", p), {10 - 2 * u, 10 - u});
}

TEST(TextFontPlace, BadInputsAreReplaced) {
    for (double h : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        TextParams p = params(HAlign::Left, VAlign::Baseline, h);
        PlacedText t = place(STROKE, "A", p);
        EXPECT_NEAR(t.shaped.width, 4.0 / 6.0, EPS) << h;
    }
    // A frame corner that is not finite is left out.
    TextParams p = params(HAlign::Left, VAlign::Baseline);
    p.insert = {HUGE_VAL, 0};
    PlacedText t = place(STROKE, "A", p);
    EXPECT_TRUE(t.min.x > t.max.x);
}

std::optional<ttf::Face> fixture_face(const char* file) {
    std::ifstream in(std::string(QV_FIXTURE_DIR) + "/" + file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = std::make_shared<ttf::Bytes>(raw.size());
    std::memcpy(bytes->data(), raw.data(), raw.size());
    auto faces = ttf::faces(bytes);
    if (faces.empty()) return std::nullopt;
    return faces[0];
}

TEST(TextFontPlace, TrueTypeFaceDescentAndStrokeFallback) {
    auto face = fixture_face("quad_cap.ttf");  // cap height 700, descent 200
    ASSERT_TRUE(face.has_value());
    TextFont font{TextFont::Ttf{*face}};
    TextParams p = params(HAlign::Left, VAlign::Bottom, 7);
    p.align_pt = Vec2{0, 0};
    expect_vec(baseline_start(font, "H", p), {0, 2});
    p.valign = VAlign::Baseline;
    PlacedText t = place(font, "H", p);
    EXPECT_TRUE(t.shaped.lines.empty());
    EXPECT_EQ(t.shaped.outlines.size(), 1u);
    EXPECT_NEAR(t.min.y, -2, EPS);
    EXPECT_NEAR(t.max.y, 7, EPS);

    // A face that cannot be opened lays the text out in the stroke font.
    TextFont broken{TextFont::Ttf{ttf::Face{}}};
    PlacedText b = place(broken, "A", params(HAlign::Left, VAlign::Baseline));
    PlacedText s = place(STROKE, "A", params(HAlign::Left, VAlign::Baseline));
    EXPECT_EQ(b.shaped.lines, s.shaped.lines);
    EXPECT_EQ(b.min, s.min);
}

}  // namespace
}  // namespace quorvane::fonts
