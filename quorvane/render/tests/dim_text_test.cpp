#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/render/dim_text.hpp"

namespace quorvane::render::dim::text {
namespace {

// The composed texts of the style settings that change them: tolerances,
// limits, alternate units, DIMPOST, the user's text and the inspection.
TEST(DimText, ComposedTexts) {
    struct Case {
        const char* name;
        doc::DimStyle style;
        std::string user;
        std::string prefix;
        double value;
        std::string text;
    };
    const auto style = [](auto&& set) {
        doc::DimStyle s;
        s.decimals = 2;
        set(s);
        return s;
    };
    const std::vector<Case> cases{
        {"plain", style([](auto&) {}), "", "", 10, "10.00"},
        {"prefix and DIMLFAC", style([](auto& s) { s.linear_factor = 2; }), "", "R", 5, "R10.00"},
        {"equal tolerances", style([](auto& s) {
             s.tolerance = true;
             s.tol_plus = s.tol_minus = 0.1;
             s.tol_decimals = 2;
         }),
         "", "", 10, "10.00%%p0.10"},
        {"stacked tolerances", style([](auto& s) {
             s.tolerance = true;
             s.tol_plus = 0.1;
             s.tol_minus = 0.2;
             s.tol_decimals = 2;
         }),
         "", "", 10, "10.00{\\H1.4286x;\\S+0.10^-0.20;}"},
        {"negative lower tolerance, zero upper, middle alignment", style([](auto& s) {
             s.tolerance = true;
             s.tol_plus = 0;
             s.tol_minus = -0.05;
             s.tol_decimals = 2;
             s.tol_just = 0;
             s.tol_scale = 0.7;
         }),
         "", "", 10, "10.00{\\H1x;\\A0;\\S0.00^+0.05;}"},
        {"limits", style([](auto& s) {
             s.limits = true;
             s.tolerance = true;  // limits win
             s.tol_plus = 0.1;
             s.tol_minus = 0.2;
             s.tol_scale = 1;
         }),
         "", "R", 10, "{\\H1.4286x;\\S10.10^9.80;}"},
        {"alternate units", style([](auto& s) { s.alt = true; }), "", "", 1, "1.00 [25.40]"},
        {"alternate architectural, not stacked", style([](auto& s) {
             s.alt = true;
             s.alt_unit = 6;
             s.alt_factor = 1;
             s.alt_decimals = 4;
             s.alt_post = "<> arch";
         }),
         "", "", 14.5, "14.50 [1'-2 1/2\" arch]"},
        {"post with a slot", style([](auto& s) { s.post = "<> mm"; }), "", "", 12.5, "12.50 mm"},
        {"post as suffix", style([](auto& s) { s.post = "mm"; }), "", "", 12.5, "12.50mm"},
        {"post twice", style([](auto& s) { s.post = "(<>)[<>]"; }), "", "", 12.5, "(12.50)[12.50]"},
        {"tolerance suffix from post", style([](auto& s) {
             s.post = "<>mm";
             s.tolerance = true;
             s.tol_plus = s.tol_minus = 0.1;
             s.tol_decimals = 1;
         }),
         "", "", 1, "1.00mm%%p0.1mm"},
        {"user text around the value", style([](auto&) {}), "\xC3\x98<> TYP", "", 3, "\xC3\x98" "3.00 TYP"},
        {"user text of spaces suppresses", style([](auto&) {}), "   ", "", 3, ""},
    };
    for (const Case& c : cases) {
        doc::Dimension d;
        d.text = c.user;
        EXPECT_EQ(linear_text(d, c.style, c.prefix, c.value), c.text) << c.name;
    }
}

TEST(DimText, InspectionPostAndCaps) {
    doc::Dimension d;
    EXPECT_EQ(inspected("25", d), "25");
    d.marks.inspect = doc::Inspection{0, "A", ""};
    EXPECT_EQ(inspected("25", d), "A  25");
    d.marks.inspect = doc::Inspection{0, "A", "100%"};
    EXPECT_EQ(inspected("25", d), "A  25  100%");

    const std::string long_post(70000, 'x');
    EXPECT_EQ(post(long_post, "12.5").size(), MAX_TEXT);
    // A cut never splits a character: 3-byte characters stop one short.
    std::string wide;
    for (int i = 0; i < 30000; ++i) wide += "\xE2\x8C\x80";
    EXPECT_EQ(bounded_replace("<>", wide).size(), MAX_TEXT - 1);
    EXPECT_EQ(bounded_replace("a<>b<>", "x"), "axbx");
    EXPECT_EQ(bounded_replace(std::string(40000, 'a') + "<><>", std::string(20000, 'b')).size(), MAX_TEXT);

    doc::DimStyle s;
    s.linear_unit = units::ARCHITECTURAL;
    s.linear_factor = 2;
    EXPECT_EQ(format_linear_value(s, 7.25), "1'-2 1/2\"");
}

}  // namespace
}  // namespace quorvane::render::dim::text
