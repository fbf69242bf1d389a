// DeviceN colorant lists, plain-colour reduction, gradient colour unification, and the
// DeviceN colour spaces written into documents and drawn by outside readers.
#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/varnic/color_space.hpp"
#include "ostrel/varnic/document.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

Colorant cyan() { return Colorant::process_ink(0); }
Colorant black() { return Colorant::process_ink(3); }
Colorant gold_ink() { return Colorant::spot("Gold", {0, 0.2f, 1, 0}); }

DeviceNSpace space_of(std::vector<Colorant> inks) {
    auto s = DeviceNSpace::make(std::move(inks));
    EXPECT_TRUE(s);
    return *s;
}

SpotColor gold(float tint, RegularColor fallback = RegularColor::cmyk4(0, 0.2f, 1, 0)) {
    return SpotColor{SpotColor::Colorant::Custom, "Gold", fallback, tint};
}

TEST(PdfColor, DeviceNListsThatCannotBeWrittenAreRefused) {
    std::vector<Colorant> many;
    for (int i = 0; i < 33; ++i) many.push_back(Colorant::spot("Ink" + std::to_string(i), {}));
    std::vector<Colorant> thirty_two(many.begin(), many.begin() + 32);
    struct Case {
        const char* name;
        std::vector<Colorant> inks;
        bool accepted;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"33 inks", many, false},
        {"32 inks", thirty_two, true},
        {"spot named None", {Colorant::spot("None", {})}, false},
        {"spot named All", {Colorant::spot("All", {})}, false},
        {"spot named Cyan", {Colorant::spot("Cyan", {})}, false},
        {"spot without a name", {Colorant::spot("", {})}, false},
        {"process Black twice", {black(), black()}, false},
        {"one spot twice", {gold_ink(), gold_ink()}, false},
        {"process and spots", {cyan(), gold_ink(), black(), Colorant::spot("cyan", {})}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceNSpace::make(c.inks).has_value(), c.accepted) << c.name;
}

TEST(PdfColor, ColoursReduceToThePlainColourTheyPrintAs) {
    Color n = DeviceNColor{{0.5f, 1}, space_of({cyan(), Colorant::spot("Red", {0, 1, 0, 0})})};
    EXPECT_EQ(n.to_regular(), RegularColor::cmyk4(0.5f, 1, 0, 0));
    // Two inks sharing a component overprint: 1 - (1 - 0.5)(1 - 0.5 * 0.5).
    Color mixed = DeviceNColor{{0.5f, 0.5f}, space_of({cyan(), Colorant::spot("Teal", {0.5f, 0, 0, 0})})};
    EXPECT_FLOAT_EQ(mixed.to_regular().cmyk[0], 0.625f);
    EXPECT_EQ(Color(gold(0.3f, RegularColor::rgb8(1, 2, 3))).to_regular(), RegularColor::rgb8(1, 2, 3));
    EXPECT_EQ(n.to_pdf_color(), (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(Color(gold(0.3f)).to_pdf_color(), std::vector<float>{0.3f});
    EXPECT_EQ(Color::rgb8(255, 0, 51).to_pdf_color(), (std::vector<float>{1, 0, 0.2f}));

    struct Tint {
        float in, out;
    };
    for (Tint t : {Tint{0, 1}, Tint{1, 0}, Tint{0.2f, 204 / 255.0f}, Tint{0.25f, 0.75f}, Tint{0.3f, 0.7f}})
        EXPECT_EQ(tint_complement(t.in), t.out) << t.in;
}

TEST(PdfColor, TintTransformPrintsEveryInkAsProcessColour) {
    auto ps = device_n_tint_transform({cyan(), Colorant::spot("Teal", {0.5f, 0, 0, 0})});
    EXPECT_EQ(ps.body(), "1.0 2 index 1.0 exch sub mul 1 index 0.5 mul 1.0 exch sub mul 1.0 exch sub "
                         "0.0 0.0 0.0 6 4 roll pop pop");
    // One contributor copies its tint, scaled when it gives less than full coverage.
    auto single = device_n_tint_transform({gold_ink()});
    EXPECT_EQ(single.body(), "0.0 1 index 0.2 mul 2 index 0.0 5 4 roll pop");
}

TEST(PdfColor, GradientColoursMeetInOneSpaceWhereOneExists) {
    const RegularColor cmyk_half_black = RegularColor::cmyk4(0, 0, 0, 0.5f);
    const SpotColor gold_rgb = gold(0.7f, RegularColor::rgb8(255, 204, 0));
    const SpotColor silver{SpotColor::Colorant::Custom, "Silver", RegularColor::cmyk4(0, 0, 0, 0.3f), 0.4f};
    std::vector<Colorant> inks;
    for (int i = 0; i < 33; ++i) inks.push_back(Colorant::spot("Ink" + std::to_string(i), {0, 0, 0, 1}));
    std::vector<Color> many_inks;
    for (const auto& ink : inks) many_inks.push_back(DeviceNColor{{1}, space_of({ink})});

    struct Case {
        const char* name;
        std::vector<Color> in;
        std::optional<std::vector<Color>> out;
    };
    const Case cases[] = {
        {"two CMYK stops already share a space", {Color::cmyk4(1, 0, 0, 0), cmyk_half_black}, std::nullopt},
        {"grey and CMYK become CMYK",
         {Color::gray(0.2f), cmyk_half_black},
         std::vector<Color>{Color::cmyk4(0, 0, 0, 0.8f), cmyk_half_black}},
        {"RGB meets nothing", {Color::rgb8(1, 2, 3), Color::gray(0.5f)}, std::nullopt},
        {"one ink and white become that ink",
         {gold_rgb, Color::gray(1)},
         std::vector<Color>{gold_rgb, gold(0, RegularColor::rgb8(255, 204, 0))}},
        {"an ink with an RGB fallback cannot join process inks", {gold_rgb, Color::gray(0.5f)}, std::nullopt},
        {"an ink with a CMYK fallback joins process inks",
         {gold(0.7f), Color::gray(0.5f)},
         std::vector<Color>{DeviceNColor{{0, 0.7f}, space_of({black(), gold_ink()})},
                            DeviceNColor{{0.5f, 0}, space_of({black(), gold_ink()})}}},
        {"two inks become one DeviceN space",
         {gold(0.7f), silver},
         std::vector<Color>{DeviceNColor{{0.7f, 0}, space_of({gold_ink(), Colorant::spot("Silver", {0, 0, 0, 0.3f})})},
                            DeviceNColor{{0, 0.4f}, space_of({gold_ink(), Colorant::spot("Silver", {0, 0, 0, 0.3f})})}}},
        {"an ink seen only in DeviceN makes its Separation from the colorant",
         {Color::gray(1), DeviceNColor{{0.6f}, space_of({gold_ink()})}},
         std::vector<Color>{gold(0), gold(0.6f)}},
        {"the All ink meets nothing",
         {SpotColor{SpotColor::Colorant::All, "", RegularColor::gray(0), 1}, Color::gray(0)},
         std::nullopt},
        {"more than 32 inks meet nothing", many_inks, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(common_color_space(c.in), c.out) << c.name;
}

SerializeSettings plain(PdfVersion v = PdfVersion::Pdf17) {
    SerializeSettings s;
    s.compress_content_streams = false;
    s.pdf_version = v;
    return s;
}

// A page with a DeviceN square of cyan and gold at (10, 10) and a gradient from a CMYK
// stop to a gold stop at (100, 10), in a 200 by 100 page.
std::string inks_page(PdfVersion v) {
    Document d(plain(v));
    {
        Page p = d.start_page(PageSettings::with_size(200, 100));
        Surface s = p.surface();
        DeviceNSpace inks = space_of({cyan(), gold_ink()});
        s.set_fill(Fill{Color(DeviceNColor{{0, 1}, inks})});
        EXPECT_TRUE(s.draw_path(Path::rect(10, 10, 80, 80)));
        s.set_fill(Fill{LinearGradient{100, 0, 190, 0, {}, SpreadMethod::Pad,
                                       {{0, Color::cmyk4(1, 0, 0, 0), 1}, {1, gold(1), 1}}}});
        EXPECT_TRUE(s.draw_path(Path::rect(100, 10, 90, 80)));
    }
    auto r = std::move(d).finish();
    EXPECT_TRUE(r) << r.error().message();
    return r ? *r : std::string();
}

TEST(PdfColor, DeviceNSpacesAreWrittenOnceAndDrawnAsTheirInks) {
    std::string pdf = inks_page(PdfVersion::Pdf17);
    std::string path = varnic_test::write_pdf("device_n", pdf);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    EXPECT_NE(pdf.find("[/DeviceN [/Cyan /Gold]/DeviceCMYK"), std::string::npos);
    EXPECT_NE(pdf.find("/Subtype /NChannel"), std::string::npos);
    EXPECT_NE(pdf.find("/Components [/Cyan /Magenta /Yellow /Black]"), std::string::npos);
    EXPECT_NE(pdf.find("/FunctionType 4"), std::string::npos);
    // The fill and the unified gradient share one space: one DeviceN array.
    EXPECT_EQ(pdf.find("/DeviceN ["), pdf.rfind("/DeviceN ["));
    EXPECT_EQ(inks_page(PdfVersion::Pdf15).find("NChannel"), std::string::npos);

    for (auto renderer : {varnic_test::Renderer::Poppler, varnic_test::Renderer::MuPdf}) {
        varnic_test::Raster page = varnic_test::render(path, renderer);
        ASSERT_EQ(page.error, "");
        auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
            for (int i = 0; i < 3; ++i)
                if (std::abs(got[i] - want[i]) > 48) return false;
            return true;
        };
        auto solid = page.at(50, 50);
        EXPECT_TRUE(near(solid, {255, 204, 0})) << solid[0] << " " << solid[1] << " " << solid[2];
        auto start = page.at(101, 50);
        EXPECT_TRUE(near(start, {0, 174, 239}) || near(start, {0, 255, 255})) << start[0] << " " << start[1] << " " << start[2];
        // Halfway the cyan and the gold overprint: green.
        auto middle = page.at(145, 50);
        EXPECT_GT(middle[1], middle[0]) << middle[0] << " " << middle[1] << " " << middle[2];
        EXPECT_GT(middle[1], middle[2]);
    }
}

TEST(PdfColor, SpotOnlyDeviceNListsItsInksWithoutNChannel) {
    Document d(plain());
    {
        Page p = d.start_page();
        Surface s = p.surface();
        s.set_fill(Fill{Color(DeviceNColor{{0.5f}, space_of({gold_ink()})})});
        EXPECT_TRUE(s.draw_path(Path::rect(10, 10, 80, 80)));
        s.set_fill(Fill{Color(DeviceNColor{{0.5f, 1}, space_of({gold_ink()})})});
        auto bad = s.draw_path(Path::rect(10, 10, 80, 80));
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error().message(), "A DeviceN colour needs exactly one tint per colorant.");
    }
    auto r = std::move(d).finish();
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->find("NChannel"), std::string::npos);
    EXPECT_NE(r->find("/Colorants <</Gold"), std::string::npos);
    EXPECT_EQ(varnic_test::check_pdf(varnic_test::write_pdf("device_n_spots", *r)), "");
}

}  // namespace
}  // namespace ostrel::varnic
