#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ostrel/base/white_space.hpp"
#include "quorvane/color/color.hpp"

namespace qc = quorvane::color;
using qc::Color;
using qc::Rgb;

namespace {

TEST(Palette, FixedComputedAndGreyRows) {
    struct Row {
        int n;
        Rgb rgb;
    };
    const std::vector<Row> rows = {
        {0, {0, 0, 0}},         {1, {255, 0, 0}},       {7, {255, 255, 255}},   {8, {65, 65, 65}},
        {9, {128, 128, 128}},   {10, {255, 0, 0}},      {11, {255, 127, 127}},  {13, {204, 102, 102}},
        {15, {153, 76, 76}},    {17, {127, 63, 63}},    {19, {76, 38, 38}},     {20, {255, 63, 0}},
        {21, {255, 159, 127}},  {23, {204, 127, 102}},  {25, {153, 95, 76}},    {29, {76, 47, 38}},
        {30, {255, 127, 0}},    {40, {255, 191, 0}},    {50, {255, 255, 0}},    {60, {191, 255, 0}},
        {140, {0, 191, 255}},   {160, {0, 63, 255}},    {241, {255, 127, 159}}, {249, {76, 38, 47}},
        {250, {51, 51, 51}},    {251, {80, 80, 80}},    {252, {105, 105, 105}}, {253, {130, 130, 130}},
        {254, {190, 190, 190}}, {255, {255, 255, 255}},
    };
    const auto& p = qc::palette();
    for (const auto& row : rows) {
        EXPECT_EQ(p[row.n], row.rgb) << "entry " << row.n;
    }
    EXPECT_EQ(qc::build_palette(), p);
}

TEST(Palette, SharedTableIsBuiltOnceAcrossThreads) {
    std::vector<const qc::Palette*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &qc::palette(); });
    }
    for (auto& t : threads) t.join();
    for (const auto* p : seen) EXPECT_EQ(p, &qc::palette());
}

TEST(NearestAci, TiesGoToTheLowerNumberAndZeroIsNeverChosen) {
    struct Case {
        Rgb rgb;
        int want;
    };
    const std::vector<Case> cases = {
        {{255, 255, 255}, 7}, {{255, 0, 0}, 1},     {{128, 128, 128}, 9},
        {{0, 0, 0}, 18},      {{192, 192, 192}, 254}, {{51, 51, 51}, 250},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qc::nearest_aci(c.rgb), c.want)
            << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
    }
    // Every palette entry maps back to a number holding the same colour.
    const auto& p = qc::palette();
    for (int n = 1; n < 256; ++n) EXPECT_EQ(p[qc::nearest_aci(p[n])], p[n]) << n;
}

TEST(ColorParse, AcceptedTexts) {
    struct Case {
        std::string text;
        Color want;
    };
    const std::vector<Case> cases = {
        {"  ByLayer ", Color::by_layer()},
        {"BYBLOCK", Color::by_block()},
        {"Red", Color::index(1)},
        {"black", Color::index(7)},
        {"white", Color::index(7)},
        {"Magenta", Color::index(6)},
        {"\xC2\xA0" "cyan\xE3\x80\x80", Color::index(4)},  // no-break and ideographic spaces
        {"0", Color::by_block()},
        {"256", Color::by_layer()},
        {"007", Color::index(7)},
        {"255", Color::index(255)},
        {"Color 12", Color::index(12)},
        {"color   12", Color::index(12)},
        {"COLOR 255", Color::index(255)},
        {"#FF8000", Color::true_color(255, 128, 0)},
        {"#ff8000", Color::true_color(255, 128, 0)},
        {"255,128,0", Color::true_color(255, 128, 0)},
        {" 255 , 128 , 0 ", Color::true_color(255, 128, 0)},
        {"000,0,00", Color::true_color(0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::parse(c.text), std::optional{c.want}) << '"' << c.text << '"';
    }
}

TEST(ColorParse, RefusedTexts) {
    const std::vector<std::string> refused = {
        "257",       "70000",      "99999999999999999999999", "color 0",   "color 256",
        "color +5",  "color\t12",  "color ",                  "color",     "color 1 2",
        "#FF800",    "FF8000",     "#FF8000 x",               "#GG8000",   "255,128",
        "255,128,0,", "255;128;0", "",                        "   ",       "256,0,0",
        "-1",        "+5",         "1,,2",                    "reddish",   "1, 2 ,x",
    };
    for (const auto& text : refused) {
        EXPECT_EQ(Color::parse(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(RgbParseHex, HashIsOptionalAndNothingMayFollow) {
    EXPECT_EQ(Rgb::parse_hex("FF8000"), (Rgb{255, 128, 0}));
    EXPECT_EQ(Rgb::parse_hex(" #0a0B0c\n"), (Rgb{10, 11, 12}));
    for (const char* bad : {"FF8000x", "##FF8000", "FF800", "FF80000", "", "+F8000", "FF 800"}) {
        EXPECT_EQ(Rgb::parse_hex(bad), std::nullopt) << bad;
    }
}

TEST(ColorName, DisplayTexts) {
    struct Case {
        Color color;
        std::string want;
    };
    const std::vector<Case> cases = {
        {Color::by_layer(), "ByLayer"}, {Color::by_block(), "ByBlock"},
        {Color::index(1), "Red"},       {Color::index(7), "White"},
        {Color::index(0), "Color 0"},   {Color::index(8), "Color 8"},
        {Color::index(255), "Color 255"}, {Color::true_color(1, 2, 3), "1,2,3"},
        {Color::true_color(255, 128, 0), "255,128,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.name(), c.want);
    // Names round-trip through the parser for every index colour.
    for (int n = 1; n < 256; ++n) {
        auto c = Color::index(static_cast<std::uint8_t>(n));
        EXPECT_EQ(Color::parse(c.name()), std::optional{c}) << n;
    }
}

TEST(ColorResolve, LooksOneLevelDeep) {
    const Color tc = Color::true_color(1, 2, 3);
    struct Case {
        Color color, layer, block;
        Rgb want;
    };
    const std::vector<Case> cases = {
        {tc, Color::index(1), Color::index(2), {1, 2, 3}},
        {Color::index(0), Color::by_layer(), Color::by_layer(), {0, 0, 0}},
        {Color::index(30), Color::by_layer(), Color::by_layer(), {255, 127, 0}},
        {Color::by_layer(), Color::by_block(), tc, {255, 255, 255}},
        {Color::by_layer(), Color::by_layer(), tc, {255, 255, 255}},
        {Color::by_layer(), Color::index(5), tc, {0, 0, 255}},
        {Color::by_block(), Color::index(5), tc, {1, 2, 3}},
        {Color::by_block(), tc, Color::by_layer(), {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.resolve(c.layer, c.block), c.want) << c.color.name();
}

TEST(UnicodeSpace, TrimStopsAtBrokenUtf8) {
    EXPECT_EQ(ostrel::base::trim_unicode("\t\xE2\x80\x83" "a b\xC2\x85 "), "a b");
    // A lone continuation byte or a truncated sequence is kept as text.
    EXPECT_EQ(ostrel::base::trim_unicode("\x80 a \xE2\x80"), "\x80 a \xE2\x80");
    EXPECT_EQ(ostrel::base::trim_unicode("\xC2"), "\xC2");
}

}  // namespace
