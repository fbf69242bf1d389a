#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/fonts/ttf_database.hpp"
#include "quorvane/render/text.hpp"
#include "quorvane/render/text_entity.hpp"
#include "quorvane/render/tests/build_fixture.hpp"

namespace quorvane::render {
namespace {

using geom::Vec2;

double area(const std::vector<Vec2>& tris) {
    double a = 0.0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 p = tris[i], q = tris[i + 1], r = tris[i + 2];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2.0;
    }
    return a;
}

text::Contour square(double x, double y, double side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

TEST(TextDetail, FollowsTheGlyphsSizeOnScreen) {
    struct Case {
        double scale, tolerance;
        text::Detail want;
    };
    // r = 0.25 t / c with c = scale * sqrt(2).
    const double c = std::sqrt(2.0);
    const Case cases[] = {
        {1.0, 0.0, text::Full{}},
        {1.0, -1.0, text::Full{}},
        {0.001, 1.0, text::Box{}},                                      // 1000 c <= 2 t
        {1.0, 0.0625 * 4 * c * 0.999, text::Full{}},                    // r just below 1/16
        {1.0, 0.0625 * 4 * c, text::Level{-4}},                         // r = 1/16
        {1.0, 8.0 * 4 * c, text::Level{3}},
        {1.0, 480.0 * c * 1.0001, text::Level{6}},                      // the highest before Box
    };
    for (const Case& k : cases)
        EXPECT_EQ(text::detail_for(k.scale, 0.0, 0.0, k.scale, k.tolerance), k.want)
            << k.scale << " at " << k.tolerance;
}

TEST(TextSimplify, KeepsCornersAndReturnsShortResultsUnchanged) {
    const text::Contour line{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(text::simplify(line, 0.1), line) << "three kept points or fewer: the input as it was";
    text::Contour sq{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}};
    const text::Contour want{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(text::simplify(sq, 0.1), want) << "an already closed contour is not closed again";
    sq.pop_back();
    EXPECT_EQ(text::simplify(sq, 0.1), want);
    const text::Contour few{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(text::simplify(few, 5.0), few);
}

TEST(TextTriangulate, FillsOverlapsByTheNonZeroRuleWherePlaced) {
    // Two overlapping squares of the same direction: the overlap stays filled.
    const std::vector<text::Contour> two{square(0, 0, 2), square(1, 1, 2)};
    EXPECT_NEAR(area(text::triangulate(two)), 7.0, 1e-6);
    for (const double offset : {0.0, 1e6, 2e6 + 0.5}) {
        std::vector<text::Contour> placed{square(offset, offset, 2), square(offset + 0.5, offset + 0.5, 1)};
        std::reverse(placed[1].begin(), placed[1].end());  // a hole
        EXPECT_NEAR(area(text::triangulate_placed(placed)), 3.0, 1e-3) << offset;
    }
    // Far from the first point the even-odd fallback fills: the same-direction overlap
    // becomes a hole (7 - 1), and the far square adds 1; the non-zero rule would give 8.
    const std::vector<text::Contour> far{square(0, 0, 2), square(1, 1, 2), square(2e6, 0, 1)};
    EXPECT_NEAR(area(text::triangulate_placed(far)), 7.0, 1e-3);
    EXPECT_TRUE(text::triangulate_placed({}).empty());
}

struct Fixture : testing::BuildFixture {
    explicit Fixture(std::string font) {
        doc::TextStyle s;
        s.name = "Script";
        s.font = std::move(font);
        drawing.text_styles.push_back(s);
    }
};

std::size_t fills(const DisplayList& list) {
    return static_cast<std::size_t>(std::count_if(list.prims.begin(), list.prims.end(),
                                                   [](const DPrim& p) { return p.kind == PrimKind::Fill; }));
}

TEST(TextEntity, ThaiArabicAndCjkTextsBecomeGlyphMeshesAndPlotTexts) {
    // Right-to-left glyphs stand for no single character, so they are meshed from their
    // placed outlines and kept as no plot text.
    struct Case {
        const char* font;
        const char* value;
        bool plot_texts;
    };
    const Case cases[] = {{"Noto Sans Thai", "สวัสดีครับ", true}, {"Noto Sans Arabic", "مرحبا بالعالم", false},
                          {"BIZ UDPGothic", "漢字かな", true}, {"Noto Sans Thai", "ทดสอบ", true}};
    for (const Case& c : cases) {
        Fixture f(c.font);
        ASSERT_TRUE(fonts::TextFont::resolve_style(c.font, "", false).ttf()) << c.font << " is not installed";
        f.b.plotting = true;
        doc::Text t;
        t.value = c.value;
        t.height = 2.5;
        t.style = "script";
        text_entity::text(f.b, f.ctx, t, f.ink, 0.0f);
        const DisplayList& list = f.b.list;
        EXPECT_GT(fills(list), 2u) << c.value;
        EXPECT_GT(area(list.tri_points), 0.1) << c.value;
        EXPECT_EQ(list.texts.empty(), !c.plot_texts) << c.value;
        for (const PlotText& pt : list.texts) {
            ASSERT_LT(pt.prim, list.prims.size());
            EXPECT_EQ(list.prims[pt.prim].kind, PrimKind::Fill);
            EXPECT_EQ(list.prims[pt.prim].count, pt.mesh_points);
        }
        EXPECT_EQ(std::any_of(list.texts.begin(), list.texts.end(), [](const PlotText& pt) { return pt.glyph != 0; }),
                  c.plot_texts);
    }
}

TEST(TextEntity, WithoutFillsGlyphOutlinesAreStroked) {
    Fixture f("Noto Sans Thai");
    f.options.fills = false;
    doc::Text t;
    t.value = "ไทย";
    t.height = 1.0;
    t.style = "Script";
    text_entity::text(f.b, f.ctx, t, f.ink, 0.0f);
    EXPECT_EQ(fills(f.b.list), 0u);
    EXPECT_GT(f.b.list.prims.size(), 2u);
}

TEST(TextEntity, MTextPiecesTakeTheirInlineColours) {
    Fixture f("Noto Sans Thai");
    doc::MText m;
    m.height = 2.0;
    m.style = "Script";
    m.contents = "ก{\\C1;ข}{\\C256;ค}";
    f.ink = Ink{false, {1, 2, 3}, 30};
    text_entity::mtext(f.b, f.ctx, m, f.ink, 0.0f);
    bool red = false, own = false;
    for (const DPrim& p : f.b.list.prims) {
        red = red || (p.rgb[0] == 255 && p.rgb[1] == 0 && p.rgb[2] == 0);
        own = own || (p.rgb[0] == 1 && p.rgb[1] == 2 && p.rgb[2] == 3);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(own);

    struct Case {
        fonts::mtext::ColorChoice colour;
        Ink want;
    };
    const Ink entity{false, {9, 9, 9}, 42};
    const Case cases[] = {
        {std::monostate{}, entity},
        {fonts::mtext::ColorIndex{7}, Ink{true, {255, 255, 255}, 7}},
        {fonts::mtext::ColorIndex{256}, entity},
        {fonts::mtext::ColorIndex{0}, entity},
        {fonts::mtext::TrueColor{0x102030}, Ink{false, {0x10, 0x20, 0x30}, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_entity::piece_ink(c.colour, entity), c.want);
}

TEST(TextEntity, StylesMatchIgnoringCaseAndFallBackToTheStrokeFont) {
    doc::Drawing d = doc::Drawing::bare();
    d.text_styles.front().height = 3.5;
    EXPECT_EQ(text_entity::text_style(d, "STANDARD").height, 3.5);
    const doc::TextStyle missing = text_entity::text_style(d, "nowhere");
    EXPECT_EQ(missing.name, "Standard");
    EXPECT_EQ(missing.font, "Quorvane Stroke");
    EXPECT_EQ(missing.width_factor, 1.0);
    d.text_styles.clear();
    EXPECT_EQ(text_entity::text_style(d, "Standard").font, "Quorvane Stroke");
}

TEST(TextMesh, TheSameGlyphAtTwoLevelsMakesTwoEntries) {
    const auto font = fonts::TextFont::resolve_style("Noto Sans Thai", "", false);
    ASSERT_TRUE(font.ttf());
    fonts::TextParams p;
    p.height = 1.0;
    const fonts::Shaped s = fonts::place(font, "ก", p).shaped;
    ASSERT_FALSE(s.glyphs.empty());
    text::clear_cache();
    const double c = std::sqrt(2.0);
    const auto a = text::mesh(s.glyphs[0], 1, 0, 0, 1, 8.0 * 4 * c);   // level 3
    const auto b = text::mesh(s.glyphs[0], 1, 0, 0, 1, 16.0 * 4 * c);  // level 4
    const auto again = text::mesh(s.glyphs[0], 1, 0, 0, 1, 8.0 * 4 * c);
    EXPECT_EQ(text::cache_entries(), 2u);
    EXPECT_EQ(a.get(), again.get());
    EXPECT_NE(a.get(), b.get());
    const auto box = text::mesh(s.glyphs[0], 1e-4, 0, 0, 1e-4, 1.0);
    EXPECT_EQ(box->triangles.size(), 6u) << "a tiny glyph is one rectangle";
    EXPECT_GT(a->triangles.size(), 6u);
}

}  // namespace
}  // namespace quorvane::render
