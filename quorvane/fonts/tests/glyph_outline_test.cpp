// Glyph outlines: the pen's flattening and point cap, outlines of fixture fonts (quadratic
// and cubic), metrics, the glyph cache's bounds, glyph placement, and plain line layout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

#include "ostrel/base/testing/expect_near.hpp"
#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/glyph_cache.hpp"
#include "quorvane/fonts/tests/ttf_fixtures.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts::ttf {
namespace {

using ostrel::base::testing::expect_near;

namespace fs = std::filesystem;
using geom::Vec2;
using testing::fixture_face;

std::uint32_t gid_of(const Face& face, char32_t ch) {
    const char32_t c[] = {ch};
    return face.glyph_ids(c)[0].value();
}

TEST(GlyphOutlinePen, QuadraticSegmentTakesSixPoints) {
    Pen pen;
    pen.move_to(0, 0);
    pen.quad_to(500, 1000, 1000, 0);
    pen.close();
    ASSERT_EQ(pen.contours().size(), 1u);
    const Contour& c = pen.contours()[0];
    ASSERT_EQ(c.size(), 8u);  // start, six curve points, the closing point
    const std::vector<Vec2> want = {{0, 0},          {166.67, 277.78}, {333.33, 444.44}, {500, 500},
                                    {666.67, 444.44}, {833.33, 277.78}, {1000, 0},        {0, 0}};
    for (std::size_t i = 0; i < want.size(); ++i) expect_near(c[i], want[i], 0.005);
    EXPECT_EQ(c[6].x, 1000.0);  // the end point is exact
    EXPECT_EQ(c[6].y, 0.0);
}

TEST(GlyphOutlinePen, CubicSegmentTakesEightPoints) {
    Pen pen;
    pen.move_to(0, 0);
    pen.curve_to(0, 1000, 1000, 1000, 1000, 0);
    pen.close();
    ASSERT_EQ(pen.contours().size(), 1u);
    const Contour& c = pen.contours()[0];
    ASSERT_EQ(c.size(), 10u);
    expect_near(c[4], {500, 750}, 0.005);  // t = 1/2
    expect_near(c[8], {1000, 0}, 0.005);
}

TEST(GlyphOutlinePen, ContourRules) {
    Pen pen;
    pen.move_to(0, 0);
    pen.line_to(10, 0);  // two points: dropped
    pen.move_to(0, 0);
    pen.line_to(10, 0);
    pen.line_to(10, 10);
    pen.line_to(0, 0);  // already closed: not closed a second time
    pen.close();
    pen.close();        // closing an empty contour does nothing
    pen.quad_to(5, 5, 10, 0);  // no move: starts at (0, 0)
    pen.line_to(0, 10);
    pen.close();
    ASSERT_EQ(pen.contours().size(), 2u);
    EXPECT_EQ(pen.contours()[0].size(), 4u);
    EXPECT_EQ(pen.contours()[1].size(), 8u);
    // The curve starts from (0, 0) but takes only its own points.
    expect_near(pen.contours()[1].front(), {1.6667, 1.3889}, 0.001);
}

TEST(GlyphOutlinePen, PointCapDropsTheWholeGlyph) {
    Pen pen;
    pen.move_to(0, 0);
    pen.line_to(1, 0);
    pen.line_to(1, 1);
    pen.close();
    for (std::size_t i = 0; i < kMaxGlyphPoints; ++i) pen.line_to(static_cast<float>(i % 7), 1.0f);
    pen.close();
    EXPECT_TRUE(pen.overflow());
    EXPECT_TRUE(pen.contours().empty());
}

TEST(GlyphOutline, FixtureOutlinesQuadraticAndCubic) {
    const Face quad = fixture_face("quad_cap.ttf");
    const auto o = outline(quad, false, U'O');
    EXPECT_TRUE(o->found);
    EXPECT_EQ(o->advance, 1000.0);
    ASSERT_EQ(o->contours->size(), 1u);
    ASSERT_EQ(o->contours->at(0).size(), 8u);
    expect_near(o->contours->at(0)[3], {500, 500}, 0.005);
    EXPECT_EQ(o->point_count, 8u);
    EXPECT_EQ(o->face, quad.data);

    // The two-point contour of "D" is dropped; its square stays.
    const auto d = outline(quad, false, U'D');
    ASSERT_EQ(d->contours->size(), 1u);
    EXPECT_EQ(d->contours->at(0).size(), 5u);

    const Face cubic = fixture_face("cubic.otf");
    const auto c = outline(cubic, false, U'O');
    EXPECT_TRUE(c->found);
    ASSERT_EQ(c->contours->size(), 1u);
    ASSERT_EQ(c->contours->at(0).size(), 10u);
    expect_near(c->contours->at(0)[4], {500, 375}, 0.005);
    EXPECT_EQ(c->cap_height, 700.0);

    // By glyph id.
    const auto h = outline(quad, true, gid_of(quad, U'H'));
    EXPECT_TRUE(h->found);
    EXPECT_EQ(h->glyph_id, gid_of(quad, U'H'));
    EXPECT_EQ(h->advance, 700.0);
}

TEST(GlyphOutline, MissingCharacterGivesTheMissingGlyphAndIsCached) {
    const Face quad = fixture_face("quad_cap.ttf");
    const auto g = outline(quad, false, U'Q');
    EXPECT_FALSE(g->found);
    EXPECT_EQ(g->glyph_id, 0u);
    ASSERT_EQ(g->contours->size(), 1u);  // the .notdef box
    EXPECT_EQ(g->advance, 500.0);
    EXPECT_EQ(outline(quad, false, U'Q'), g);
}

TEST(GlyphOutline, FallbackGlyphForCharactersTheFaceLacks) {
    const Face quad = fixture_face("quad_cap.ttf");
    // Blanks keep the face's own (missing) glyph; a character no face may stand in for too.
    EXPECT_EQ(glyph_or_fallback(quad, U'\u2003'), outline(quad, false, U'\u2003'));
    EXPECT_EQ(glyph_or_fallback(quad, U'\uE000'), outline(quad, false, U'\uE000'));
    EXPECT_FALSE(fallback_glyph(U'\uE000'));
    if (!fallback_for(U'Q')) GTEST_SKIP() << "no installed font has the letter Q";
    const auto q = glyph_or_fallback(quad, U'Q');
    EXPECT_TRUE(q->found);
    EXPECT_NE(q->face, quad.data);
}

TEST(GlyphOutline, UnopenedFaceGivesAnEmptyUncachedOutline) {
    auto junk = std::make_shared<const Bytes>(64, std::byte{0});
    const Face face{junk, 0};
    const auto g = outline(face, false, U'A');
    EXPECT_TRUE(g->contours->empty());
    EXPECT_EQ(g->cap_height, 1.0);
    EXPECT_FALSE(g->face);
    EXPECT_FALSE(g->found);
    EXPECT_NE(outline(face, false, U'A'), g);
    EXPECT_FALSE(descent_ratio(face));
    EXPECT_FALSE(width(face, "A", 1, 1));
}

TEST(GlyphOutline, OversizedGlyphKeepsItsAdvance) {
    const auto g = outline(fixture_face("huge.ttf"), false, U'X');
    EXPECT_TRUE(g->found);
    EXPECT_TRUE(g->contours->empty());
    EXPECT_EQ(g->point_count, 0u);
    EXPECT_EQ(g->advance, 800.0);
}

TEST(GlyphOutline, CapHeightAndDescentRatio) {
    struct Case {
        const char* font;
        double cap;
    };
    const std::vector<Case> cases = {
        {"quad_cap.ttf", 700.0},                 // stated
        {"quad_nocap.ttf", 1434.0 * 1000 / 2048},  // top of "H", 2048 units per em
        {"nocap_noh.ttf", 0.72 * 900.0},         // from the ascent
    };
    for (const auto& c : cases) {
        HbFont font = fixture_face(c.font).open();
        ASSERT_TRUE(font) << c.font;
        EXPECT_NEAR(cap_height(font.get()), c.cap, 1e-9) << c.font;
    }
    EXPECT_NEAR(descent_ratio(fixture_face("quad_cap.ttf")).value(), 200.0 / 700.0, 1e-12);
}

TEST(GlyphOutline, CacheBounds) {
    auto make = [](std::size_t points) {
        auto g = std::make_shared<GlyphOutline>();
        g->point_count = points;
        return SharedOutline(g);
    };
    auto key = [](std::uint32_t code) { return CacheKey{nullptr, 0, 0, GlyphKey{false, code}}; };

    GlyphCache cache;
    for (std::uint32_t i = 0; i < kCacheMaxOutlines; ++i) cache.insert(key(i), make(1));
    EXPECT_EQ(cache.map.size(), kCacheMaxOutlines);
    cache.insert(key(kCacheMaxOutlines), make(1));  // the 40,001st
    EXPECT_EQ(cache.map.size(), 1u);
    EXPECT_EQ(cache.cache_points, 1u);

    cache.insert(key(1), make(kCacheMaxPoints - 1));  // exactly at the limit
    EXPECT_EQ(cache.map.size(), 2u);
    cache.insert(key(2), make(1));  // one point over
    EXPECT_EQ(cache.map.size(), 1u);
    EXPECT_EQ(cache.cache_points, 1u);

    // Replacing an entry keeps the total exact.
    cache.insert(key(2), make(5));
    EXPECT_EQ(cache.map.size(), 1u);
    EXPECT_EQ(cache.cache_points, 5u);
    EXPECT_EQ(cache.get(key(2))->point_count, 5u);
    EXPECT_FALSE(cache.get(key(3)));

    // The key tells faces apart by their bytes and index.
    const Face quad = fixture_face("quad_cap.ttf");
    EXPECT_NE(cache_key(quad, {}), cache_key(Face{quad.data, 1}, {}));
    EXPECT_NE(cache_key(quad, GlyphKey{false, 5}), cache_key(quad, GlyphKey{true, 5}));
}

TEST(GlyphOutline, PlaceAndRecord) {
    GlyphOutline g;
    g.contours = std::make_shared<const Contours>(Contours{{{100, 200}, {0, 0}}});
    const Contours placed = place_glyph_at(g, 10, 5, 2, 0.5, 0.1);
    ASSERT_EQ(placed.size(), 1u);
    expect_near(placed[0][0], {10 + 100 + 0.1 * 405, 405}, 1e-9);
    expect_near(placed[0][1], {10 + 0.1 * 5, 5}, 1e-9);  // the shear acts on the origin's y too

    const Face quad = fixture_face("quad_cap.ttf");
    const auto h = outline(quad, false, U'H');
    const TextGlyph rec = text_glyph_at(3, 4, 0.01, 2, 0.5, *h, U'H');
    EXPECT_EQ(rec.ch, U'H');
    EXPECT_EQ(rec.face, quad);
    EXPECT_EQ(rec.gid, h->glyph_id);
    expect_near(rec.origin, {3, 4}, 1e-12);
    expect_near(rec.x_axis, {20, 0}, 1e-12);
    expect_near(rec.y_axis, {5, 10}, 1e-12);

    EXPECT_EQ(text_glyph_at(0, 0, 0.01, 1, 0, *outline(quad, false, U'Q'), U'Q').ch, NO_CHAR);  // not found
    EXPECT_EQ(text_glyph_at(0, 0, 0.0, 1, 0, *h, U'H').ch, NO_CHAR);                           // no scale
    EXPECT_EQ(text_glyph_at(0, 0, INFINITY, 1, 0, *h, U'H').ch, NO_CHAR);
}

TEST(GlyphOutlineLayout, WidthOfPlainText) {
    const Face quad = fixture_face("quad_cap.ttf");
    EXPECT_EQ(width(quad, "", 7, 1), 0.0);
    EXPECT_NEAR(width(quad, "HH", 7, 1).value(), 14.0, 1e-12);
    EXPECT_NEAR(width(quad, "HH", 7, 0).value(), 14.0, 1e-12);  // w = 0 measures as 1
    EXPECT_NEAR(width(quad, "H H", 7, 2).value(), 2 * (14.0 + 2.5), 1e-12);
    EXPECT_NEAR(width(quad, "H\u200BH", 7, 1).value(), 14.0, 1e-12);
}

TEST(GlyphOutlineLayout, ShapeDirPlainText) {
    const Face quad = fixture_face("quad_cap.ttf");
    struct Case {
        const char* what;
        std::string text;
        double h;
        double w;
        double q;
        std::size_t outlines;
        double width;
    };
    const std::vector<Case> cases = {
        {"two glyphs", "HO", 700, 1, 0, 2, 1700},
        {"a space advances without drawing", "H H", 700, 1, 0, 2, 1650},
        {"a no-break space too", "H\u00A0H", 700, 1, 0, 2, 1650},
        {"zero-width space: nothing", "H\u200BH", 700, 1, 0, 2, 1400},
        {"zero height lays out at 1", "H", 0, 1, 0, 1, 1},
        {"negative height", "H", -5, 1, 0, 1, 1},
        {"non-finite height", "H", NAN, 1, 0, 1, 1},
        {"width factor", "H", 700, 2, 0, 1, 1400},
        // A private-use character is never substituted: the face's box stands for it.
        {"missing glyph drawn as the box", "\uE000", 700, 1, 0, 1, 500},
    };
    for (const auto& c : cases) {
        auto s = shape_dir(quad, c.text, 0, c.h, c.w, c.q);
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->outlines.size(), c.outlines) << c.what;
        EXPECT_NEAR(s->width, c.width, 1e-9) << c.what;
        EXPECT_TRUE(s->lines.empty()) << c.what;
    }
    auto hh = shape_dir(quad, "HH", 0, 700, 1, 0);
    ASSERT_EQ(hh->glyphs.size(), 2u);
    EXPECT_EQ(hh->glyphs[1].outline, 1u);
    EXPECT_NEAR(hh->glyphs[1].origin.x, 700.0, 1e-12);
    // The box of a missing character stands for no character.
    EXPECT_TRUE(shape_dir(quad, "\uE000", 0, 700, 1, 0)->glyphs.empty());
}

TEST(GlyphOutlineLayout, ShearIsClampedAndDecorationsDrawn) {
    const Face quad = fixture_face("quad_cap.ttf");
    auto s = shape_dir(quad, "H", 0, 700, 1, 89.9 * std::numbers::pi / 180);
    ASSERT_TRUE(s);
    double max_x = -INFINITY;
    for (const auto& c : s->outlines.at(0))
        for (const auto& p : c) max_x = std::max(max_x, p.x);
    EXPECT_NEAR(max_x, 600 + 10 * 700, 1e-9);

    auto u = shape_dir(quad, "%%uHH", 0, 700, 1, 0);
    ASSERT_EQ(u->lines.size(), 1u);
    expect_near(u->lines[0].front(), {0, -140}, 1e-9);
    expect_near(u->lines[0].back(), {1400, -140}, 1e-9);
}

TEST(GlyphOutline, CacheUnderManyThreads) {
    const Face quad = fixture_face("quad_cap.ttf");
    const Face cubic = fixture_face("cubic.otf");
    const std::u32string chars = U"HODQ ";
    std::vector<std::size_t> want;
    for (const Face& f : {quad, cubic})
        for (char32_t c : chars) want.push_back(outline(f, false, c)->point_count);

    std::vector<std::vector<std::size_t>> got(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                got[t].clear();
                for (const Face& f : {quad, cubic})
                    for (char32_t c : chars) got[t].push_back(outline(f, false, c)->point_count);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const auto& g : got) EXPECT_EQ(g, want);
}

TEST(GlyphOutlineRealFonts, LatinFaceGivesGlyphsInOrder) {
    const fs::path path = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    if (!fs::exists(path)) GTEST_SKIP() << "Liberation Sans is not installed";
    const Face face{testing::read_bytes(path), 0};
    HbFont font = face.open();
    ASSERT_TRUE(font);
    const double cap = cap_height(font.get());
    EXPECT_GT(cap, 600.0);
    EXPECT_LT(cap, 800.0);

    auto s = shape_dir(face, "HOH", 0, 10, 1, 0);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->glyphs.size(), 3u);
    EXPECT_EQ(s->glyphs[0].ch, U'H');
    EXPECT_EQ(s->glyphs[1].ch, U'O');
    EXPECT_LT(s->glyphs[0].origin.x, s->glyphs[1].origin.x);
    EXPECT_LT(s->glyphs[1].origin.x, s->glyphs[2].origin.x);
    // The letters stand cap-height tall: the top of "H" lies at the text height.
    double top = -INFINITY;
    for (const auto& c : s->outlines[0])
        for (const auto& p : c) top = std::max(top, p.y);
    EXPECT_NEAR(top, 10.0, 0.02);
    EXPECT_EQ(s->outlines[1].size(), 2u);  // "O" has an outer and an inner contour
}

}  // namespace
}  // namespace quorvane::fonts::ttf
