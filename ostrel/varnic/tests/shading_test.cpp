// Reflected and repeated linear gradients, sweeps and Coons patch meshes, written as
// shadings and drawn by poppler and MuPDF.
#include <gtest/gtest.h>

#include <cmath>

#include "ostrel/varnic/document.hpp"
#include "ostrel/varnic/shading.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

using varnic_test::Renderer;

const std::vector<Stop> kBlackToWhite = {{0, Color::gray(0), 1}, {1, Color::gray(1), 1}};

// A 300 by 100 page filled with the paint; the document's bytes.
std::string filled_page(const Paint& paint) {
    SerializeSettings s;
    s.compress_content_streams = false;
    Document d(s);
    {
        Page p = d.start_page(PageSettings::with_size(300, 100));
        Surface surface = p.surface();
        surface.set_fill(Fill{paint});
        auto drawn = surface.draw_path(Path::rect(0, 0, 300, 100));
        EXPECT_TRUE(drawn) << drawn.error().message();
    }
    auto r = std::move(d).finish();
    EXPECT_TRUE(r) << r.error().message();
    return r ? *r : std::string();
}

struct Probe {
    int x, y;
    std::array<int, 3> rgb;
};

// Writes, checks and renders the page with both readers, comparing each probe within
// `tolerance` per channel.
void expect_drawn(const char* name, const Paint& paint, std::initializer_list<Probe> probes, int tolerance = 20) {
    std::string path = varnic_test::write_pdf(name, filled_page(paint));
    EXPECT_EQ(varnic_test::check_pdf(path), "") << name;
    for (Renderer r : {Renderer::Poppler, Renderer::MuPdf}) {
        varnic_test::Raster page = varnic_test::render(path, r);
        ASSERT_EQ(page.error, "") << name;
        for (const Probe& p : probes) {
            auto got = page.at(p.x, p.y);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], p.rgb[i], tolerance)
                    << name << (r == Renderer::Poppler ? " poppler" : " mupdf") << " at " << p.x << "," << p.y;
        }
    }
}

std::array<int, 3> grey(double level) {
    int v = static_cast<int>(std::lround(level * 255));
    return {v, v, v};
}

TEST(PdfShading, ReflectAndRepeatContinueTheGradientPastItsEnds) {
    // Black at x = 20 to white at x = 120, so the fill from 0 to 300 holds three periods.
    LinearGradient repeat{20, 0, 120, 0, {}, SpreadMethod::Repeat, kBlackToWhite};
    expect_drawn("linear_repeat", repeat,
                 {{45, 50, grey(0.25)}, {145, 50, grey(0.25)}, {245, 50, grey(0.25)}, {10, 50, grey(0.9)}});
    LinearGradient reflect = repeat;
    reflect.spread = SpreadMethod::Reflect;
    expect_drawn("linear_reflect", reflect,
                 {{45, 50, grey(0.25)}, {145, 50, grey(0.75)}, {245, 50, grey(0.25)}, {10, 50, grey(0.1)}});
    // A slanted gradient repeats along its own direction: (20, 20) to (70, 70).
    LinearGradient slanted{20, 20, 70, 70, {}, SpreadMethod::Repeat, kBlackToWhite};
    expect_drawn("linear_repeat_slanted", slanted, {{45, 45, grey(0.5)}, {85, 5, grey(0.5)}, {95, 95, grey(0.5)}});
}

TEST(PdfShading, SweepsGoAroundTheirCentre) {
    SweepGradient sweep{150, 50, 0, 360, {}, SpreadMethod::Pad, kBlackToWhite};
    // Opposite the start the sweep is halfway; a quarter turn either way is a quarter or
    // three quarters, whichever way y runs.
    std::string path = varnic_test::write_pdf("sweep", filled_page(sweep));
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    for (Renderer r : {Renderer::Poppler, Renderer::MuPdf}) {
        varnic_test::Raster page = varnic_test::render(path, r);
        ASSERT_EQ(page.error, "");
        EXPECT_NEAR(page.at(110, 50)[0], 128, 12);
        int up = page.at(150, 10)[0], down = page.at(150, 90)[0];
        EXPECT_NEAR(std::min(up, down), 64, 12);
        EXPECT_NEAR(std::max(up, down), 191, 12);
    }
    // A sweep over part of the circle keeps its end colours outside its angles.
    SweepGradient part{150, 50, 90, 270, {}, SpreadMethod::Pad, kBlackToWhite};
    expect_drawn("sweep_part", part, {{110, 50, grey(0.5)}, {190, 45, grey(1)}, {190, 55, grey(0)}}, 30);
}

TEST(PdfShading, ProgramPadsAndLeavesOnlyTheComponents) {
    GradientProperties g;
    g.kind = GradientProperties::Kind::PostScript;
    g.min = 0;
    g.max = 10;
    g.stops = {{0.5f, Color::gray(0.25f), 1}};
    EXPECT_EQ(shading_program(g, false).text(),
              "{pop dup 0.0 lt {pop 0.0} if dup 10.0 gt {pop 10.0} if "
              "dup 5.0 le {0.0 sub 5.0 0.0 sub div 0 index 0.25 exch 0.25 0.25 sub mul add 2 -1 roll pop} "
              "{dup 10.0 le {5.0 sub 10.0 5.0 sub div 0 index 0.25 exch 0.25 0.25 sub mul add 2 -1 roll pop} "
              "{pop 0.25} ifelse} ifelse}");
    // More than 97 stops are thinned to an even selection of 97 (and the two ends).
    g.stops.clear();
    for (int i = 0; i < 300; ++i) g.stops.push_back({i / 299.0f, Color::gray(i / 299.0f), 1});
    std::string text = shading_program(g, true).text();
    std::size_t branches = 0;
    for (std::size_t at = text.find("ifelse"); at != std::string::npos; at = text.find("ifelse", at + 1)) ++branches;
    EXPECT_EQ(branches, 98u);
}

std::shared_ptr<const std::vector<MeshPatch>> square_patch(Color left, Color right) {
    MeshPatch p;
    p.points = {Point{0, 0}, {0, 33}, {0, 67}, {0, 100}, {33, 100}, {67, 100},
                {100, 100}, {100, 67}, {100, 33}, {100, 0}, {67, 0}, {33, 0}};
    p.colors = {left, left, right, right};
    return std::make_shared<const std::vector<MeshPatch>>(std::vector<MeshPatch>{p});
}

TEST(PdfShading, MeshesBlendTheirCornerColours) {
    MeshGradient mesh{square_patch(Color::rgb8(255, 0, 0), Color::rgb8(0, 0, 255)), Transform::scale(3, 1), false};
    expect_drawn("mesh", mesh, {{15, 50, {242, 0, 13}}, {150, 50, {128, 0, 128}}, {285, 50, {13, 0, 242}}}, 24);
    // Grey and CMYK corners meet in CMYK.
    MeshGradient unified{square_patch(Color::gray(1), Color::cmyk4(0, 0, 0, 1)), Transform::scale(3, 1), false};
    expect_drawn("mesh_unified", unified, {{150, 50, grey(0.5)}}, 30);
}

TEST(PdfShading, AMeshOfColoursWithNoCommonSpaceFailsTheDocument) {
    SerializeSettings s;
    Document d(s);
    {
        Page p = d.start_page();
        Surface surface = p.surface();
        surface.set_location(7);
        surface.set_fill(Fill{MeshGradient{square_patch(Color::rgb8(255, 0, 0), Color::gray(0)), {}, false}});
        ASSERT_TRUE(surface.draw_path(Path::rect(0, 0, 100, 100)));
    }
    auto r = std::move(d).finish();
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("a mesh gradient mixes color spaces that can't be written as one"),
              std::string::npos);
}

TEST(PdfShading, TranslucentSweepAndMeshCarryOpacityMasks) {
    std::vector<Stop> fading = {{0, Color::rgb8(0, 0, 255), 0}, {1, Color::rgb8(0, 0, 255), 1}};
    std::string sweep = filled_page(SweepGradient{150, 50, 0, 360, {}, SpreadMethod::Pad, fading});
    EXPECT_NE(sweep.find("/SMask"), std::string::npos);
    EXPECT_EQ(varnic_test::check_pdf(varnic_test::write_pdf("sweep_translucent", sweep)), "");

    auto patches = std::make_shared<std::vector<MeshPatch>>(*square_patch(Color::rgb8(255, 0, 0), Color::rgb8(255, 0, 0)));
    (*patches)[0].opacities = {0, 0, 1, 1};
    std::string mesh = filled_page(MeshGradient{patches, Transform::scale(3, 1), false});
    EXPECT_NE(mesh.find("/SMask"), std::string::npos);
    std::string path = varnic_test::write_pdf("mesh_translucent", mesh);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    varnic_test::Raster page = varnic_test::render(path, Renderer::Poppler);
    ASSERT_EQ(page.error, "");
    EXPECT_NEAR(page.at(10, 50)[1], 245, 20);  // nearly transparent: the white page shows
    EXPECT_NEAR(page.at(290, 50)[1], 10, 20);  // nearly opaque red
}

}  // namespace
}  // namespace ostrel::varnic
