#include "ostrel/shx/shx_font.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ostrel/shx/tests/shx_builder.hpp"

namespace ostrel::shx {
namespace {

using namespace ostrel::shx::testing;

std::shared_ptr<const ShxFont> load(const Bytes& b) {
    auto f = parse::parse_font(b);
    EXPECT_TRUE(f.has_value()) << (f ? "" : f.error().message());
    return f ? *f : nullptr;
}

TEST(ShxFont, GlyphsAreConvertedAndShared) {
    auto font = load(shape_file({info("f", {8, 2}), glyph_entry(65, {0x10, 0x14, 0}), glyph_entry(66, {7, 99, 0})}));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->has_shape(65));
    EXPECT_FALSE(font->has_shape(0));
    EXPECT_FALSE(font->has_shape(67));

    EXPECT_EQ(font->glyph(0, false), nullptr);
    EXPECT_EQ(font->glyph(67, false), nullptr);
    EXPECT_EQ(font->cached_glyphs(), 0u);  // codes without a shape are not cached

    auto a = font->glyph(65, false);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->polylines.size(), 1u);
    EXPECT_EQ(a->polylines[0].size(), 3u);
    EXPECT_EQ(a->advance.x, 1.0);
    EXPECT_EQ(a->advance.y, 1.0);
    EXPECT_EQ(font->glyph(65, false), a);
    // Without vertical variants both orientations share one entry.
    EXPECT_EQ(font->glyph(65, true), a);
    EXPECT_EQ(font->cached_glyphs(), 1u);

    // A failing program (missing subshape) is cached as a failure.
    EXPECT_EQ(font->glyph(66, false), nullptr);
    EXPECT_EQ(font->cached_glyphs(), 2u);
    EXPECT_EQ(font->glyph(66, false), nullptr);
    EXPECT_EQ(font->cached_glyphs(), 2u);
}

TEST(ShxFont, DualFontsCacheEachOrientation) {
    auto font = load(shape_file({info("f", {8, 2, 2}), glyph_entry(65, {14, 0x10, 0x14, 0})}));
    ASSERT_TRUE(font);
    auto h = font->glyph(65, false);
    auto v = font->glyph(65, true);
    ASSERT_TRUE(h && v);
    EXPECT_NE(h, v);
    EXPECT_EQ(h->advance.x, 0.0);
    EXPECT_EQ(v->advance.x, 1.0);
    EXPECT_EQ(font->cached_glyphs(), 2u);
}

TEST(ShxFont, FullCacheIsEmptiedBeforeTheNextGlyph) {
    std::vector<Entry> entries;
    for (int c = 1; c <= 16'385; ++c) entries.push_back({static_cast<std::uint16_t>(c), {0, 0x10, 0}});
    auto font = load(shape_file(entries));
    ASSERT_TRUE(font);
    for (int c = 1; c <= 16'384; ++c) ASSERT_TRUE(font->glyph(static_cast<std::uint16_t>(c), false));
    EXPECT_EQ(font->cached_glyphs(), 16'384u);
    auto first = font->glyph(1, false);
    EXPECT_TRUE(font->glyph(16'385, false));
    EXPECT_EQ(font->cached_glyphs(), 1u);
    // Glyphs handed out before stay valid; asking again makes a new one.
    EXPECT_EQ(first->polylines.size(), 1u);
    EXPECT_NE(font->glyph(1, false), first);
}

TEST(ShxFont, PointBudgetEmptiesTheCache) {
    // Each glyph draws 40,001 points; 26 of them exceed the budget of 1,048,576.
    Bytes zigzag;
    for (int i = 0; i < 40'000; ++i) zigzag.push_back(i % 2 == 0 ? 0x10 : 0x18);
    zigzag.push_back(0);
    std::vector<Entry> entries;
    for (int c = 1; c <= 27; ++c) entries.push_back(glyph_entry(static_cast<std::uint16_t>(c), zigzag));
    auto font = load(shape_file(entries));
    ASSERT_TRUE(font);
    for (int c = 1; c <= 26; ++c) ASSERT_TRUE(font->glyph(static_cast<std::uint16_t>(c), false));
    EXPECT_EQ(font->cached_glyphs(), 26u);
    ASSERT_TRUE(font->glyph(27, false));
    EXPECT_EQ(font->cached_glyphs(), 1u);
}

TEST(ShxFont, ThreadsShareOneGlyph) {
    auto font = load(shape_file({glyph_entry(65, {0x10, 0})}));
    ASSERT_TRUE(font);
    std::vector<std::shared_ptr<const ShxGlyph>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = font->glyph(65, false); });
    for (auto& t : threads) t.join();
    for (const auto& g : seen) EXPECT_EQ(g, font->glyph(65, false));
}

TEST(ShxFont, HebrewPlaces) {
    auto with = [](std::initializer_list<std::pair<int, int>> spans) {
        std::vector<Entry> entries;
        for (auto [lo, hi] : spans)
            for (int c = lo; c <= hi; ++c) entries.push_back({static_cast<std::uint16_t>(c), {0, 0x10, 0}});
        return entries;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool big;
        HebrewPlaces want;
    };
    const Case cases[] = {
        {"letters at 224", with({{65, 90}, {224, 250}}), false, {true, false}},
        {"Latin-1 letters too", with({{192, 250}}), false, {false, false}},
        {"20 of 27 at 224", with({{224, 243}}), false, {true, false}},
        {"19 of 27 at 224", with({{224, 242}}), false, {false, false}},
        {"15 codes at 192", with({{192, 206}, {224, 250}}), false, {true, false}},
        {"letters at 128", with({{128, 154}}), false, {false, true}},
        {"letters at 128 with 8 codes at 160", with({{128, 154}, {160, 167}}), false, {false, false}},
        {"both places", with({{128, 154}, {224, 250}}), false, {true, true}},
        {"big font", with({{224, 250}}), true, {false, false}},
    };
    for (const auto& c : cases) {
        auto font = load(c.big ? big_font({{0x81, 0xFE}}, c.entries) : shape_file(c.entries));
        ASSERT_TRUE(font) << c.what;
        EXPECT_EQ(font->hebrew_places(), c.want) << c.what;
    }
}

TEST(ShxFont, ParseErrorsPassThrough) {
    auto f = parse::parse_font(Bytes(30, 'x'));
    ASSERT_FALSE(f.has_value());
    EXPECT_EQ(f.error().kind, parse::ErrorKind::NotShx);
}

}  // namespace
}  // namespace ostrel::shx
