// Conformance levels, the library's error texts, and the settings the levels force on.
#include <gtest/gtest.h>

#include <sstream>

#include "ostrel/varnic/document.hpp"
#include "ostrel/varnic/error.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/xmp.hpp"
#include "archival_metadata.hpp"
#include "pdf_check.hpp"

namespace ostrel::varnic {
namespace {

using K = ValidationKind;

TEST(PdfConformance, WhoForbidsWhat) {
    struct Case {
        Validators chosen;
        ValidationError error;
        std::optional<Validators> expected;
    };
    auto v = [](std::optional<Archival> a, bool ua) {
        return Validators{a, ua ? std::optional(Accessibility::UA1) : std::nullopt};
    };
    auto embed = [](EmbedError e) {
        ValidationError x = ValidationError::of(K::EmbeddedFile);
        x.embed = e;
        return x;
    };
    const Case cases[] = {
        {v(std::nullopt, false), ValidationError::of(K::Transparency), std::nullopt},
        {v(Archival::A2_B, false), ValidationError::of(K::Transparency), std::nullopt},
        {v(Archival::A1_B, false), ValidationError::of(K::Transparency), v(Archival::A1_B, false)},
        {v(Archival::A2_A, true), ValidationError::of(K::NoCodepointMapping), v(Archival::A2_A, true)},
        {v(std::nullopt, true), ValidationError::of(K::NoDocumentLanguage), std::nullopt},
        {v(Archival::A2_B, false), ValidationError::newer_version(VersionedFeature::OptionalContent), std::nullopt},
        {v(std::nullopt, true), ValidationError::newer_version(VersionedFeature::OptionalContent), v(std::nullopt, true)},
        {v(Archival::A4, false), embed(EmbedError::Existence), v(Archival::A4, false)},
        {v(Archival::A4F, false), embed(EmbedError::Existence), std::nullopt},
        {v(Archival::A3_B, false), embed(EmbedError::Existence), std::nullopt},
        {v(Archival::A3_U, false), embed(EmbedError::MissingDescription), v(Archival::A3_U, false)},
        {v(std::nullopt, true), embed(EmbedError::MissingDescription), v(std::nullopt, true)},
        {v(Archival::A4F, false), embed(EmbedError::MissingDescription), std::nullopt},
        {v(Archival::A1_A, false), ValidationError::of(K::ContainsNotDefGlyph), v(Archival::A1_A, false)},
        {v(Archival::A1_B, false), ValidationError::of(K::ContainsNotDefGlyph), std::nullopt},
        {v(Archival::A4E, false), ValidationError::of(K::MissingDocumentDate), v(Archival::A4E, false)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prohibits(c.chosen, c.error), c.expected) << kind_name(c.error.kind);
}

TEST(PdfConformance, ErrorTexts) {
    auto with = [](VarnicError::Kind k, auto&& edit) {
        VarnicError e = VarnicError::of(k);
        edit(e);
        return e.message();
    };
    auto none = [](VarnicError&) {};
    EXPECT_EQ(with(VarnicError::Kind::UnbalancedOptionalContent, [](auto& e) { e.location = 42; }),
              "optional content marks are not balanced at location 42");
    EXPECT_EQ(with(VarnicError::Kind::UnbalancedOptionalContent, none), "optional content marks are not balanced");
    EXPECT_EQ(with(VarnicError::Kind::Image, [](auto& e) { e.location = 7; e.text = "bad"; }),
              "failed to process image at location 7: bad");
    EXPECT_EQ(with(VarnicError::Kind::Image, [](auto& e) { e.text = "bad"; }), "failed to process image: bad");
    EXPECT_EQ(with(VarnicError::Kind::InvalidDestination, none),
              "a destination on page 1 is not in the document or not finite");
    EXPECT_EQ(with(VarnicError::Kind::Limit, none),
              "PDF version limit exceeded: a float exceeded the maximum allowed size");
    EXPECT_EQ(with(VarnicError::Kind::UnknownTagId, [](auto& e) { e.tag_id = {1, 2, 3}; }),
              "unknown tag id TagId([1, 2, 3])");
    EXPECT_EQ(with(VarnicError::Kind::Validation, [](auto& e) { e.errors.resize(1); }),
              "validation failed with 1 error");
    EXPECT_EQ(with(VarnicError::Kind::Validation, [](auto& e) { e.errors.resize(3); }),
              "validation failed with 3 errors");
}

TEST(PdfConformance, LevelsForceSettingsOn) {
    SerializeSettings s;
    s.validators.a = Archival::A2_B;
    SerializeContext b(s);
    EXPECT_TRUE(b.settings().no_device_cs);
    EXPECT_TRUE(b.settings().xmp_metadata);
    EXPECT_FALSE(b.settings().enable_tagging);
    s.validators.a = Archival::A2_A;
    EXPECT_TRUE(SerializeContext(s).settings().enable_tagging);
}

TEST(PdfConformance, XmpIdentification) {
    auto xmp = [](Validators v) {
        XmpWriter x;
        write_validators_xmp(v, x);
        return x.finish();
    };
    std::string a2u = xmp({Archival::A2_U, std::nullopt});
    EXPECT_NE(a2u.find("<pdfaid:part>2</pdfaid:part><pdfaid:conformance>U</pdfaid:conformance>"), std::string::npos);
    EXPECT_NE(a2u.find("<pdfaSchema:prefix>xmpMM</pdfaSchema:prefix>"), std::string::npos);
    std::string a4 = xmp({Archival::A4, std::nullopt});
    EXPECT_NE(a4.find("<pdfaid:rev>2020</pdfaid:rev>"), std::string::npos);
    EXPECT_EQ(a4.find("conformance"), std::string::npos);
    std::string ua = xmp({std::nullopt, Accessibility::UA1});
    EXPECT_NE(ua.find("<pdfuaid:part>1</pdfuaid:part>"), std::string::npos);
    EXPECT_EQ(ua.find("pdfaid"), std::string::npos);
}

TEST(PdfConformance, LimitsCheckAtTheBoundaries) {
    struct Case {
        Limits limits;
        std::optional<ValidationKind> expected;
    };
    auto l = [](auto edit) {
        Limits x;
        edit(x);
        return x;
    };
    const Case cases[] = {
        {l([](Limits& x) { x.name = 127; }), std::nullopt},
        {l([](Limits& x) { x.name = 128; }), K::TooLongName},
        {l([](Limits& x) { x.dict = 4095; }), std::nullopt},
        {l([](Limits& x) { x.dict = 4096; }), K::TooLongDictionary},
        {l([](Limits& x) { x.string = 32768; }), K::TooLongString},
        {l([](Limits& x) { x.array = 8192; }), K::TooLongArray},
        {l([](Limits& x) { x.real = 32768; }), K::TooLargeFloat},
    };
    for (const auto& c : cases) {
        SerializeSettings s;
        s.validators.a = Archival::A1_B;
        SerializeContext ctx(s);
        ctx.seen_limits = c.limits;
        ctx.check_validator_limits();
        if (c.expected) {
            ASSERT_EQ(ctx.recorded_errors().size(), 1u);
            EXPECT_EQ(ctx.recorded_errors()[0].first.kind, *c.expected);
        } else {
            EXPECT_TRUE(ctx.recorded_errors().empty());
        }
    }
}

TEST(PdfConformance, ABrokenLevelFailsWithItsListAndAKeptOneFinishes) {
    SerializeSettings s;
    s.validators.ua = Accessibility::UA1;
    auto r = Document(s).finish();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, VarnicError::Kind::Validation);
    std::vector<ValidationKind> kinds;
    for (const auto& [e, v] : r.error().errors) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector{K::MissingDocumentOutline, K::MissingTagging, K::NoDocumentTitle}));
    // The same empty document is fine for a level that forbids none of those.
    s.validators = {Archival::A2_B, std::nullopt};
    Document d(s);
    d.set_metadata(varnic_test::archival_metadata());
    {
        Page p = d.start_page();
        Surface surface = p.surface();
        surface.set_fill(Fill{Color::rgb8(200, 30, 30)});
        ASSERT_TRUE(surface.draw_path(Path::rect(10, 10, 100, 100)));
    }
    auto ok = std::move(d).finish();
    ASSERT_TRUE(ok) << ok.error().debug();
    std::string path = varnic_test::write_pdf("archival_a2b", *ok);
    EXPECT_EQ(varnic_test::check_pdf(path), "");
    // Device colour is replaced by the built-in profile, which a renderer must accept.
    EXPECT_NE(ok->find("/ICCBased"), std::string::npos);
    EXPECT_NE(ok->find("/S /GTS_PDFA1"), std::string::npos);
    EXPECT_NE(ok->find("(sRGB v4.2)"), std::string::npos);
    auto drawn = varnic_test::run("pdftoppm -r 72 -singlefile -x 50 -y 50 -W 1 -H 1 '" + path + "' " + path +
                                  "_px && tail -c 3 " + path + "_px.ppm | od -An -tu1");
    std::istringstream rgb(drawn.output);
    int red = 0, green = 0, blue = 0;
    rgb >> red >> green >> blue;
    EXPECT_NEAR(red, 200, 12) << drawn.output;
    EXPECT_NEAR(green, 30, 12);
    EXPECT_NEAR(blue, 30, 12);
    auto xmp = varnic_test::run("pdfinfo -meta '" + path + "'");
    EXPECT_NE(xmp.output.find("<pdfaid:part>2</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos)
        << xmp.output;
}

}  // namespace
}  // namespace ostrel::varnic
