#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using doc::HVal;
using dxf_write::TagWriter;
using ext_test::Pairs;
using ext_test::pairs_of;
using ostrel::dxf::version::Version;

Pairs header_of(const doc::Drawing& d) {
    TagWriter w;
    dxf_write::header::header_vars(w, d);
    return pairs_of(w.tags);
}

// The groups between each "$" name and the next, for the one named.
Pairs var_groups(const Pairs& all, std::string_view var) {
    Pairs out;
    bool in = false;
    for (const auto& [code, text] : all) {
        if (code == 9) {
            in = text == var;
            continue;
        }
        if (in) out.emplace_back(code, text);
    }
    return out;
}

std::vector<std::string> var_names(const Pairs& all) {
    std::vector<std::string> out;
    for (const auto& [code, text] : all) {
        if (code == 9) out.push_back(text);
    }
    return out;
}

TEST(WriteHeader, EmptyHeaderWritesOnlyTheStandardDimensionVariables) {
    doc::Drawing none;
    EXPECT_TRUE(header_of(none).empty());

    doc::Drawing with_style;
    with_style.dim_styles.push_back(doc::DimStyle{});
    const Pairs out = header_of(with_style);
    const std::vector<std::string> names = var_names(out);
    ASSERT_EQ(names.size(), 65u);  // the three linetype variables never go to the header
    EXPECT_EQ(names.front(), "$DIMASZ");
    EXPECT_EQ(names.back(), "$DIMJOGANG");
    EXPECT_EQ(var_groups(out, "$DIMASZ"), (Pairs{{40, "0.18"}}));
    EXPECT_EQ(var_groups(out, "$DIMTXSTY"), (Pairs{{7, "Standard"}}));
    EXPECT_EQ(var_groups(out, "$DIMCLRD"), (Pairs{{70, "0"}}));
    EXPECT_EQ(var_groups(out, "$DIMDSEP"), (Pairs{{70, "46"}}));
    EXPECT_EQ(var_groups(out, "$DIMBLK"), (Pairs{{1, ""}}));
    EXPECT_EQ(var_groups(out, "$DIMPOST"), (Pairs{{1, ""}}));
    EXPECT_EQ(var_groups(out, "$DIMTIH"), (Pairs{{70, "1"}}));
    EXPECT_EQ(var_groups(out, "$DIMJOGANG"), (Pairs{{40, "0.7853981633974483"}}));
}

TEST(WriteHeader, ValuesTakeTheFormTheirGroupCarries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string var;
        HVal stored;
        Pairs written;  // empty: the variable is left out
    };
    const std::vector<Case> cases{
        {"ANGBASE", HVal::real(1.5707963267948966), {{50, "90.0"}}},
        {"ANGBASE", HVal::str("east"), {}},
        {"LTSCALE", HVal::integer(2), {{40, "2.0"}}},
        {"TEXTSIZE", HVal::str(" 2.5 "), {{40, "2.5"}}},
        {"TEXTSIZE", HVal::point({1, 2, 3}), {}},
        {"CELTSCALE", HVal::real(std::numeric_limits<double>::infinity()), {{40, "0.0"}}},
        {"CECOLOR", HVal::real(3.5), {{62, "4"}}},
        {"CECOLOR", HVal::str("BYLAYER"), {}},
        {"CECOLOR", HVal::real(nan), {}},
        {"LWDISPLAY", HVal::integer(1), {{290, "1"}}},
        {"INSUNITS", HVal::str("+4"), {{70, "4"}}},
        {"CLAYER", HVal::str(" Walls "), {{8, " Walls "}}},
        {"CLAYER", HVal::str(""), {{8, ""}}},
        {"CLAYER", HVal::integer(3), {}},
        {"TEXTSTYLE", HVal::str("Romans"), {{7, "Romans"}}},
        {"CELTYPE", HVal::str("DASHED"), {{6, "DASHED"}}},
        {"INSBASE", HVal::point({1, 2, 3}), {{10, "1.0"}, {20, "2.0"}, {30, "3.0"}}},
        {"INSBASE", HVal::real(1.0), {}},
        {"LIMMAX", HVal::point({12, nan, 5}), {{10, "12.0"}, {20, "0.0"}}},
        {"SNAPUNIT", HVal::point({0, 10, 0}), {{10, "0.5"}, {20, "0.5"}}},
        {"SNAPUNIT", HVal::point({2, 3, 0}), {{10, "2.0"}, {20, "3.0"}}},
        {"GRIDUNIT", HVal::point({0, 10, 0}), {{10, "0.0"}, {20, "10.0"}}},
        {"GRIDUNIT", HVal::point({-1, 10, 0}), {{10, "0.5"}, {20, "0.5"}}},
        {"VIEWSIZE", HVal::point({1, 1, 1}), {}},
    };
    for (const Case& c : cases) {
        doc::Drawing d;
        d.header.set(c.var, c.stored);
        Pairs expected;
        if (!c.written.empty()) {
            expected.emplace_back(9, "$" + c.var);
            expected.insert(expected.end(), c.written.begin(), c.written.end());
        }
        EXPECT_EQ(header_of(d), expected) << c.var;
    }
}

TEST(WriteHeader, VariablesFollowTheFileOrder) {
    doc::Drawing d;
    for (const char* var : {"VIEWSIZE", "CLAYER", "ANGBASE", "INSBASE", "DIMSTYLE", "DIMSCALE", "LIMMIN"}) {
        d.header.set(var, var == std::string_view{"CLAYER"} || var == std::string_view{"DIMSTYLE"}
                              ? HVal::str("A")
                              : (var == std::string_view{"INSBASE"} || var == std::string_view{"LIMMIN"}
                                     ? HVal::point({})
                                     : HVal::real(1.0)));
    }
    EXPECT_EQ(var_names(header_of(d)), (std::vector<std::string>{"$INSBASE", "$LIMMIN", "$CLAYER", "$DIMSCALE",
                                                                  "$DIMSTYLE", "$ANGBASE", "$VIEWSIZE"}));
}

TEST(WriteHeader, ModelUcsFallsBackToWorldAxesAndMatchesNamedUcs) {
    const doc::Ucs front{"Front", {1, 2, 3}, {1, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* what;
        HVal name;
        geom::Vec3 origin;
        geom::Vec3 x_axis;
        geom::Vec3 y_axis;
        dxf_write::header::ModelUcs expected;
    };
    const std::vector<Case> cases{
        {"matching frame, case and blanks differ", HVal::str("  fRONT "), {1, 2, 3}, {1, 0, 0}, {0, 0, 1},
         {"Front", {1, 2, 3}, {1, 0, 0}, {0, 0, 1}}},
        {"origin off by 1e-6", HVal::str("Front"), {1 + 1e-6, 2, 3}, {1, 0, 0}, {0, 0, 1},
         {"", {1 + 1e-6, 2, 3}, {1, 0, 0}, {0, 0, 1}}},
        {"parallel axes", HVal::str("Front"), {1, 2, 3}, {1, 0, 0}, {2, 0, 0}, {"", {1, 2, 3}, {1, 0, 0}, {0, 1, 0}}},
        {"axes kept unnormalised", HVal::str("nothing"), {0, 0, 0}, {2, 0, 0}, {0, 3, 0},
         {"", {0, 0, 0}, {2, 0, 0}, {0, 3, 0}}},
        {"name not a text", HVal::integer(7), {1, 2, 3}, {1, 0, 0}, {0, 0, 1}, {"", {1, 2, 3}, {1, 0, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        doc::Drawing d;
        d.ucs.push_back(front);
        d.header.set("UCSNAME", c.name);
        d.header.set("UCSORG", HVal::point(c.origin));
        d.header.set("UCSXDIR", HVal::point(c.x_axis));
        d.header.set("UCSYDIR", HVal::point(c.y_axis));
        EXPECT_EQ(dxf_write::header::model_ucs(d), c.expected) << c.what;
    }
}

TEST(WriteHeader, UcsVariablesCarryTheModelUcs) {
    doc::Drawing d;
    d.header.set("UCSNAME", HVal::integer(7));
    d.header.set("UCSORG", HVal::point({std::nan(""), 1, 2}));
    d.header.set("UCSXDIR", HVal::point({1, 0, 0}));
    d.header.set("UCSYDIR", HVal::point({1, 0, 0}));
    const Pairs out = header_of(d);
    EXPECT_EQ(var_groups(out, "$UCSNAME"), (Pairs{{2, ""}}));
    // An origin with a NaN coordinate counts as unusable as a whole.
    EXPECT_EQ(var_groups(out, "$UCSORG"), (Pairs{{10, "0.0"}, {20, "0.0"}, {30, "0.0"}}));
    EXPECT_EQ(var_groups(out, "$UCSXDIR"), (Pairs{{10, "1.0"}, {20, "0.0"}, {30, "0.0"}}));
    EXPECT_EQ(var_groups(out, "$UCSYDIR"), (Pairs{{10, "0.0"}, {20, "1.0"}, {30, "0.0"}}));
}

TEST(WriteHeader, DimensionVariablesComeFromTheCurrentStyleWithOverrides) {
    doc::DimStyle style;
    style.name = "Standard";
    style.text_style = "  ";
    style.arrow_block = "";
    style.jog_angle = 30.0;
    style.dim_line_color = color::Color::by_layer();
    style.decimal_separator = ",";
    style.dim_linetype = "DASHED";
    doc::Drawing d;
    d.dim_styles.push_back(style);
    d.header.set("DIMSTYLE", HVal::str("standard"));
    d.header.set("DIMASZ", HVal::real(0.5));

    const Pairs out = header_of(d);
    EXPECT_EQ(var_groups(out, "$DIMSTYLE"), (Pairs{{2, "standard"}}));
    EXPECT_EQ(var_groups(out, "$DIMASZ"), (Pairs{{40, "0.5"}}));
    EXPECT_EQ(var_groups(out, "$DIMJOGANG"), (Pairs{{40, "0.5235987755982988"}}));
    EXPECT_EQ(var_groups(out, "$DIMCLRD"), (Pairs{{70, "256"}}));
    EXPECT_EQ(var_groups(out, "$DIMDSEP"), (Pairs{{70, "44"}}));
    EXPECT_EQ(var_groups(out, "$DIMBLK"), (Pairs{{1, ""}}));
    const std::vector<std::string> names = var_names(out);
    EXPECT_EQ(std::count(names.begin(), names.end(), "$DIMTXSTY"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "$DIMLTYPE"), 0);

    d.header.set("DIMSTYLE", HVal::str(" Standard"));
    EXPECT_EQ(var_names(header_of(d)), (std::vector<std::string>{"$DIMSTYLE"}));
}

TEST(WriteHeader, CodePageKeepsAKnownNameOnlyForOlderReleases) {
    struct Case {
        HVal stored;
        Version release;
        std::string expected;
    };
    const std::vector<Case> cases{
        {HVal::str("  ANSI_1251 "), Version::R2000, "ANSI_1251"},
        {HVal::str("ANSI_1251"), Version::R2004, "ANSI_1251"},
        {HVal::str("ANSI_1251"), Version::R2007, "ANSI_1252"},
        {HVal::str("ANSI_1251"), Version::R2018, "ANSI_1252"},
        {HVal::str("KLINGON_9"), Version::R2000, "ANSI_1252"},
        {HVal::str(""), Version::R2000, "ANSI_1252"},
        {HVal::integer(1251), Version::R2000, "ANSI_1252"},
    };
    for (const Case& c : cases) {
        doc::Drawing d;
        d.header.set("DWGCODEPAGE", c.stored);
        EXPECT_EQ(dxf_write::header::code_page(d, c.release), c.expected);
    }
    EXPECT_EQ(dxf_write::header::code_page(doc::Drawing{}, Version::R2000), "ANSI_1252");
}

}  // namespace
}  // namespace quorvane::io
