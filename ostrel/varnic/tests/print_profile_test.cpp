// Outside ICC profiles: which headers are accepted, CMYK colour through a print profile
// when device colour is forbidden, and the output intents that carry the profile.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ostrel/varnic/document.hpp"
#include "archival_metadata.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small CMYK output profile the fixtures build (Debian ships no free CMYK profile).
std::string cmyk_bytes() { return file_bytes(std::string(QV_FIXTURE_DIR) + "/naive_cmyk.icc"); }

TEST(PdfPrintProfile, ProfilesAreAcceptedOnlyForTheirChannelCount) {
    const std::string cmyk = cmyk_bytes();
    ASSERT_GT(cmyk.size(), 128u);
    const std::string srgb = builtin_profile_bytes(true, true);
    const std::string grey = builtin_profile_bytes(false, false);
    struct Case {
        const char* name;
        std::string bytes;
        int channels;
        bool accepted;
    };
    const Case cases[] = {
        {"CMYK as four channels", cmyk, 4, true},
        {"CMYK as one channel", cmyk, 1, false},
        {"CMYK as three channels", cmyk, 3, false},
        {"sRGB as three channels", srgb, 3, true},
        {"sRGB as four channels", srgb, 4, false},
        {"grey as one channel", grey, 1, true},
        {"19 bytes", cmyk.substr(0, 19), 4, false},
    };
    for (const auto& c : cases) EXPECT_EQ(make_icc_profile(c.bytes, c.channels) != nullptr, c.accepted) << c.name;
    auto p = make_icc_profile(cmyk, 4);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->major, 2);
    EXPECT_EQ(p->minor, 1);
}

SerializeSettings forbidding_device_colour() {
    SerializeSettings s;
    s.compress_content_streams = false;
    s.no_device_cs = true;
    s.cmyk_print_profile = make_icc_profile(cmyk_bytes(), 4);
    return s;
}

std::expected<std::string, VarnicError> red_ink_page(SerializeSettings s) {
    Document d(s);
    d.set_metadata(varnic_test::archival_metadata());
    {
        Page p = d.start_page();
        Surface surface = p.surface();
        surface.set_fill(Fill{Color::cmyk4(0, 1, 1, 0)});
        EXPECT_TRUE(surface.draw_path(Path::rect(10, 10, 100, 100)));
        surface.set_fill(Fill{SpotColor{SpotColor::Colorant::Custom, "Gold", RegularColor::cmyk4(0, 0.2f, 1, 0), 1}});
        EXPECT_TRUE(surface.draw_path(Path::rect(150, 10, 100, 100)));
    }
    return std::move(d).finish();
}

TEST(PdfPrintProfile, CmykGoesThroughThePrintProfileWhenDeviceColourIsForbidden) {
    SerializeSettings s = forbidding_device_colour();
    s.validators.a = Archival::A2_B;  // would fail on device CMYK
    auto r = red_ink_page(s);
    ASSERT_TRUE(r) << r.error().debug();
    std::string path = varnic_test::write_pdf("print_profile", *r);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    EXPECT_EQ(r->find("DeviceCMYK"), std::string::npos);
    EXPECT_NE(r->find("/N 4 /Range [0 1 0 1 0 1 0 1]"), std::string::npos);
    // One profile stream and one colour space serve the fill and the ink's fallback.
    EXPECT_EQ(r->find("/N 4 "), r->rfind("/N 4 "));
    for (auto renderer : {varnic_test::Renderer::Poppler, varnic_test::Renderer::MuPdf}) {
        varnic_test::Raster page = varnic_test::render(path, renderer);
        ASSERT_EQ(page.error, "");
        auto red = page.at(60, 60);
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[1], 60);
        EXPECT_LT(red[2], 60);
        auto gold = page.at(200, 60);
        EXPECT_GT(gold[0], 200);
        EXPECT_GT(gold[1], 150);
        EXPECT_LT(gold[2], 80);
    }
    // Without the profile the same page records the missing profile and fails the level.
    s.cmyk_print_profile = nullptr;
    auto failed = red_ink_page(s);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().errors.front().first.kind, ValidationKind::MissingCMYKProfile);
}

TEST(PdfPrintProfile, PrintIntentsFollowTheArchivalOne) {
    SerializeSettings s = forbidding_device_colour();
    s.output_intent = OutputIntent{"FOGRA39", "Offset, coated", "http://www.color.org", "Naive", s.cmyk_print_profile};
    auto only_print = red_ink_page(s);
    ASSERT_TRUE(only_print) << only_print.error().debug();
    EXPECT_EQ(only_print->find("GTS_PDFA1"), std::string::npos);
    EXPECT_NE(only_print->find("/S /GTS_PDFX /OutputConditionIdentifier (FOGRA39)/OutputCondition (Offset, coated)"
                               "/RegistryName (http://www.color.org)/Info (Naive)"),
              std::string::npos);
    EXPECT_EQ(varnic_test::check_pdf(varnic_test::write_pdf("print_intent", *only_print)), "");

    s.validators.a = Archival::A2_B;
    auto both = red_ink_page(s);
    ASSERT_TRUE(both) << both.error().debug();
    std::size_t archival = both->find("/S /GTS_PDFA1 /OutputConditionIdentifier (FOGRA39)");
    ASSERT_NE(archival, std::string::npos);
    EXPECT_LT(archival, both->find("/S /GTS_PDFX"));
    // The print profile is the destination of both; the built-in sRGB is not written.
    EXPECT_EQ(both->find("(sRGB v"), std::string::npos);
    // An outside reader finds both, in that order (mutool counts array items from 1).
    std::string path = varnic_test::write_pdf("print_intent_archival", *both);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    EXPECT_EQ(varnic_test::run("mutool show '" + path + "' trailer/Root/OutputIntents/1/S").output, "/GTS_PDFA1\n");
    EXPECT_EQ(varnic_test::run("mutool show '" + path + "' trailer/Root/OutputIntents/2/S").output, "/GTS_PDFX\n");
}

}  // namespace
}  // namespace ostrel::varnic
