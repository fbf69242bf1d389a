// Gradients, tiling patterns, soft masks and groups, written and read back.
#include <gtest/gtest.h>

#include "ostrel/varnic/document.hpp"
#include "archival_metadata.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

SerializeSettings plain() {
    SerializeSettings s;
    s.compress_content_streams = false;
    return s;
}

std::shared_ptr<const Stream> checker_cell(Document& d) {
    return d.draw_stream([](Surface& s) {
        s.set_fill(Fill{Color::rgb8(0, 128, 0)});
        (void)s.draw_path(Path::rect(0, 0, 5, 5));
        (void)s.draw_path(Path::rect(5, 10, 5, 10));
    });
}

TEST(PdfPaint, GradientsPatternsMasksAndGroupsAreReadable) {
    Document d(plain());
    auto cell = checker_cell(d);
    auto mask_content = d.draw_stream([](Surface& s) {
        s.set_fill(Fill{Color::gray(1)});
        (void)s.draw_path(Path::rect(0, 0, 100, 50));
    });
    {
        Page p = d.start_page(PageSettings::with_size(400, 400));
        Surface s = p.surface();
        LinearGradient lin{20, 0, 180, 0, {}, SpreadMethod::Pad,
                           {{0.2f, Color::rgb8(255, 0, 0), 1}, {0.8f, Color::rgb8(0, 0, 255), 1}}};
        s.set_fill(Fill{lin});
        ASSERT_TRUE(s.draw_path(Path::rect(20, 20, 160, 80)));
        RadialGradient rad{300, 70, 0, 300, 70, 60, {}, SpreadMethod::Pad,
                           {{0, Color::gray(0), 1}, {0.5f, Color::gray(0.5f), 0.5f}, {1, Color::gray(1), 1}}};
        s.set_fill(Fill{rad});
        ASSERT_TRUE(s.draw_path(Path::rect(240, 10, 120, 120)));
        s.set_fill(Fill{PatternPaint{cell, {}, 10, 20}});
        ASSERT_TRUE(s.draw_path(Path::rect(20, 150, 160, 100)));
        s.push_group(true, false);
        s.push_blend_mode(BlendMode::Multiply);
        s.set_fill(Fill{Color::rgb8(255, 255, 0)});
        ASSERT_TRUE(s.draw_path(Path::rect(240, 150, 100, 100)));
        s.pop();
        s.pop();
        s.push_transform(Transform::translate(20, 300));
        s.push_mask(Mask{mask_content, Mask::Kind::Luminosity, std::nullopt, Color::gray(0.25f), std::vector<float>{0.5f}});
        s.set_fill(Fill{Color::rgb8(0, 0, 0)});
        ASSERT_TRUE(s.draw_path(Path::rect(0, 0, 200, 80)));
        s.pop();
        s.pop();
    }
    auto r = std::move(d).finish();
    ASSERT_TRUE(r) << r.error().message();
    std::string path = varnic_test::write_pdf("paints", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    const char* expected[] = {
        "/ShadingType 2", "/Bounds [0.2 0.8]/Encode [0 1 0 1 0 1]", "/ShadingType 3", "/PatternType 1",
        "/BBox [0 0 10 20]/Matrix", "/XStep 10 /YStep 20", "/S /Luminosity", "/BC [0.25 0.25 0.25]",
        "/Size [2]/BitsPerSample 16", "/BM /Multiply", "/S /Transparency /I true", "/Extend [true true]"};
    for (const char* e : expected) EXPECT_NE(r->find(e), std::string::npos) << e;
}

TEST(PdfPaint, PaintsThatCannotBeWrittenAreCheckedErrors) {
    struct Case {
        const char* name;
        std::function<Paint(Document&)> paint;
        std::string message;
    };
    const Case cases[] = {
        {"zero x step", [](Document& d) { return Paint{PatternPaint{checker_cell(d), {}, 0, 20}}; },
         "A tiling pattern's x step must not be zero."},
        {"zero y step", [](Document& d) { return Paint{PatternPaint{checker_cell(d), {}, 10, 0}}; },
         "A tiling pattern's y step must not be zero."},
        {"stops of two colour kinds",
         [](Document&) {
             return Paint{LinearGradient{0, 0, 1, 0, {}, SpreadMethod::Pad,
                                         {{0, Color::rgb8(1, 2, 3), 1}, {1, Color::cmyk4(0, 0, 0, 1), 1}}}};
         },
         "A gradient's stops have colours of different kinds, which cannot be written as one shading."},
        {"no stops", [](Document&) { return Paint{RadialGradient{}}; }, "A gradient needs at least one stop."},
    };
    for (const auto& c : cases) {
        Document d(plain());
        Page p = d.start_page();
        Surface s = p.surface();
        s.set_fill(Fill{c.paint(d)});
        auto r = s.draw_path(Path::rect(0, 0, 10, 10));
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().message(), c.message);
    }
}

}  // namespace
}  // namespace ostrel::varnic

namespace ostrel::varnic {
namespace {

TEST(PdfPaint, SpotColoursAreSeparationsWrittenOncePerInkAndFallback) {
    SerializeSettings s = plain();
    s.validators.a = Archival::A2_B;
    Document d(s);
    d.set_metadata(varnic_test::archival_metadata());
    SpotColor gold{SpotColor::Colorant::Custom, "Gold", RegularColor::rgb8(255, 204, 0), 1};
    for (int page = 0; page < 2; ++page) {
        Page p = d.start_page();
        Surface surface = p.surface();
        surface.set_fill(Fill{gold});
        ASSERT_TRUE(surface.draw_path(Path::rect(10, 10, 50, 50)));
    }
    {
        Page p = d.start_page();
        Surface surface = p.surface();
        SpotColor other = gold;
        other.fallback = RegularColor::cmyk4(0, 0.2f, 1, 0);
        surface.set_fill(Fill{other});
        ASSERT_TRUE(surface.draw_path(Path::rect(10, 10, 50, 50)));
    }
    auto r = std::move(d).finish();
    ASSERT_FALSE(r);  // PDF/A-2 forbids one ink with two fallbacks, and the CMYK needs a profile
    std::vector<ValidationKind> kinds;
    for (const auto& [e, v] : r.error().errors) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector{ValidationKind::MissingCMYKProfile, ValidationKind::InconsistentSeparationFallback}));

    Document ok(plain());
    {
        Page p = ok.start_page();
        Surface surface = p.surface();
        surface.set_fill(Fill{gold});
        ASSERT_TRUE(surface.draw_path(Path::rect(10, 10, 50, 50)));
        surface.set_fill(Fill{SpotColor{SpotColor::Colorant::All, "", RegularColor::gray(0), 0.5f}});
        ASSERT_TRUE(surface.draw_path(Path::rect(70, 10, 50, 50)));
    }
    auto bytes = std::move(ok).finish();
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("[/Separation /Gold /DeviceRGB <</FunctionType 2 /Domain [0 1]/Range [0 1 0 1 0 1]/C0 [1 1 1]/C1 [1 0.8 0]/N 1>>]"),
              std::string::npos);
    EXPECT_NE(bytes->find("/Separation /All /DeviceGray"), std::string::npos);
    EXPECT_EQ(varnic_test::check_pdf(varnic_test::write_pdf("spot_colours", *bytes)), "");
}

}  // namespace
}  // namespace ostrel::varnic
