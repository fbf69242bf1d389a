#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numbers>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/sysvars.hpp"

namespace quorvane::engine {
namespace {

using nlohmann::json;

Session with_drawing(bool metric = true) {
    Session s = Session::empty();
    s.new_drawing(metric);
    return s;
}

std::string error_of(Session& s, std::string_view name, const json& v) {
    auto r = sysvars::set(s, name, v);
    return r ? std::string("ok") : r.error().message();
}

TEST(Sysvars, ReadOnlyNamesAreRefusedWithOrWithoutDollar) {
    Session s = with_drawing();
    for (const char* name : {"ctab", "$CTAB", " $ctab ", "$$UNDOCTL", "CPLOTSTYLE", "CANNOSCALEVALUE"}) {
        const std::string k = sysvars::key(name);
        EXPECT_EQ(error_of(s, name, "Layout1"), "invalid parameters for `setvar`: " + k + " is read-only") << name;
    }
    // The "$" form of a ranged variable passes the same range check.
    EXPECT_EQ(error_of(s, "$POLYSIDES", 2), "invalid parameters for `setvar`: invalid value for POLYSIDES (3 to 1024)");
    EXPECT_EQ(error_of(s, "$OSMODE", "37.0"), "invalid parameters for `setvar`: invalid value for OSMODE");
    EXPECT_EQ(sysvars::get(s, "$LTSCALE"), sysvars::get(s, "ltscale"));
}

TEST(Sysvars, SettingsValuesAreCheckedClampedOrRefused) {
    struct Case {
        const char* name;
        json value;
        std::optional<json> reads;  // none: refused
    };
    const Case cases[] = {
        {"OSMODE", 37, 37},          {"OSMODE", " 37 ", 37},     {"OSMODE", -1, {}},
        {"OSMODE", 32768, {}},       {"OSMODE", "37.0", {}},     {"OSMODE", 37.0, {}},
        {"OSMODE", true, {}},        {"OSMODE", "-3", {}},       {"PICKBOX", 80, 50.0},
        {"PICKBOX", -3, 0.0},        {"APERTURE", 0.2, 1.0},     {"MAXARRAY", 50, 100},
        {"GRIDMAJOR", 7.9, 7},       {"POLARANG", 0, {}},        {"POLARANG", 22.5, 22.5},
        {"POLARDIST", -1, {}},       {"AUTOSNAP", 63, 61},       {"AUTOSNAP", 7, 37},
        {"SELECTIONCYCLING", -2, -2}, {"ORTHOMODE", "1", 1},      {"ORTHOMODE", "on", {}},
        {"CMDECHO", 2, {}},          {"ZOOMFACTOR", 2, {}},      {"SNAPISOPAIR", 2, 2},
        {"PICKDRAG", 1, {}},         {"PICKDRAG", 2, 2},         {"POLARADDANG", "45; 22.5", "45;22.5"},
        {"ATTREQ", 1.0, 1},          {"ATTREQ", 2, {}},          {"AUDITCTL", true, 1},
    };
    for (const auto& c : cases) {
        Session s = Session::empty();
        const auto r = sysvars::set(s, c.name, c.value);
        ASSERT_EQ(r.has_value(), c.reads.has_value()) << c.name << " " << c.value.dump();
        if (c.reads) EXPECT_EQ(*sysvars::get(s, c.name), *c.reads) << c.name << " " << c.value.dump();
    }
    Session s = Session::empty();
    ASSERT_TRUE(sysvars::set(s, "POLARANG", 22.5));
    EXPECT_DOUBLE_EQ(s.settings.polarang, 0.39269908169872414);
}

TEST(Sysvars, TableRowsCheckTheirKind) {
    struct Case {
        const char* name;
        json value;
        std::variant<json, std::string> outcome;  // the value read back, or the refusal message
    };
    const std::string pre = "invalid parameters for `setvar`: invalid value for ";
    const Case cases[] = {
        {"POLYSIDES", 2, pre + "POLYSIDES (3 to 1024)"},
        {"POLYSIDES", " 12 ", 12},
        {"POLYSIDES", 5.0, 5},
        {"POLYSIDES", 5.5, pre + "POLYSIDES (3 to 1024)"},
        {"DONUTOD", 0, pre + "DONUTOD (a number above 0)"},
        {"DONUTID", 0, 0.0},
        {"CHAMFERA", -1, pre + "CHAMFERA (a number of at least 0)"},
        {"HPANG", 450, 90.0},
        {"HPANG", -90, 270.0},
        {"HPNAME", "ansi31", json("ANSI31")},
        {"HPNAME", "no-such-pattern", pre + "HPNAME (a hatch pattern name)"},
        {"INSNAME", ".", json("")},
        {"INSNAME", std::string(256, 'a'), pre + "INSNAME (a name, or . for none)"},
        {"LWDEFAULT", 27,
         pre + "LWDEFAULT (0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, "
               "200, 211)"},
    };
    for (const auto& c : cases) {
        Session s = with_drawing();
        const auto r = sysvars::set(s, c.name, c.value);
        if (const auto* msg = std::get_if<std::string>(&c.outcome)) {
            ASSERT_FALSE(r.has_value()) << c.name;
            EXPECT_EQ(r.error().message(), *msg);
        } else {
            ASSERT_TRUE(r.has_value()) << c.name << ": " << r.error().message();
            const json got = *sysvars::get(s, c.name);
            if (got.is_number_float()) EXPECT_NEAR(got.get<double>(), std::get<json>(c.outcome).get<double>(), 1e-9);
            else EXPECT_EQ(got, std::get<json>(c.outcome)) << c.name;
        }
    }
}

TEST(Sysvars, DefaultsFollowMeasurement) {
    Session metric = with_drawing(true), imperial = with_drawing(false);
    EXPECT_EQ(*sysvars::get(metric, "CENTEREXE"), 3.5);
    EXPECT_EQ(*sysvars::get(imperial, "CENTEREXE"), 0.12);
}

TEST(Sysvars, DrawingRulesAndHeaderFallback) {
    Session s = with_drawing();
    ASSERT_TRUE(sysvars::set(s, "ANGBASE", -90));
    EXPECT_NEAR(*s.active()->drawing->header.get("ANGBASE")->get_real(), 3 * std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(sysvars::get(s, "ANGBASE")->get<double>(), 270.0, 1e-9);
    ASSERT_TRUE(sysvars::set(s, "ANGBASE", 360));
    EXPECT_EQ(*s.active()->drawing->header.get("ANGBASE")->get_real(), 0.0);
    EXPECT_FALSE(sysvars::set(s, "SNAPUNIT", 0));
    ASSERT_TRUE(sysvars::set(s, "SNAPUNIT", 2.5));
    EXPECT_EQ(*sysvars::get(s, "SNAPUNIT"), json::array({2.5, 2.5}));
    ASSERT_TRUE(sysvars::set(s, "lunits", 2.0));
    EXPECT_FALSE(sysvars::set(s, "LUNITS", 6));
    EXPECT_FALSE(sysvars::set(s, "LUNITS", 2.5));
    ASSERT_TRUE(sysvars::set(s, "MYVAR", "abc"));
    ASSERT_TRUE(sysvars::set(s, "MYVAR", 5));
    EXPECT_EQ(*sysvars::get(s, "MYVAR"), "5");
    ASSERT_TRUE(sysvars::set(s, "MYINT", 3));
    EXPECT_FALSE(sysvars::set(s, "MYINT", 2.5));
    ASSERT_TRUE(sysvars::set(s, "MYINT", 2.0));
    EXPECT_EQ(*sysvars::get(s, "MYINT"), 2);
    EXPECT_TRUE(sysvars::set(s, "OBJECTISOLATIONMODE", 0));
}

TEST(Sysvars, DimensionVariablesOverrideTheCurrentStyle) {
    Session s = with_drawing();
    const json before = *sysvars::get(s, "DIMASZ");
    ASSERT_TRUE(sysvars::set(s, "DIMASZ", 3));
    EXPECT_EQ(*sysvars::get(s, "DIMASZ"), 3.0);
    EXPECT_NE(before, 3.0);
    ASSERT_TRUE(sysvars::set(s, "DIMSTYLE", "NoSuchStyle"));
    EXPECT_TRUE(sysvars::set(s, "DIMEXO", 1));
}

TEST(Sysvars, WithoutADocument) {
    Session s = Session::empty();
    for (const char* name : {"CTAB", "DWGNAME", "DWGPREFIX"}) EXPECT_EQ(*sysvars::get(s, name), "") << name;
    for (const char* name : {"DBMOD", "TILEMODE", "DWGTITLED", "BLOCKEDITOR"}) EXPECT_EQ(*sysvars::get(s, name), 0);
    for (const char* name : {"VIEWCTR", "EXTMIN", "HANDSEED", "ANGBASE", "UNDOCTL", "LTSCALE", "CHAMFERA"})
        EXPECT_FALSE(sysvars::get(s, name).has_value()) << name;
    for (const char* name : {"OSMODE", "SNAPUNIT", "SAVETIME", "AUDITCTL"}) EXPECT_TRUE(sysvars::get(s, name)) << name;
    EXPECT_TRUE(sysvars::set(s, "OSMODE", 1));
    for (const char* name : {"LUNITS", "ANGBASE", "DIMSCALE", "LTSCALE", "CHAMFERA"})
        EXPECT_EQ(error_of(s, name, 1), "no active document") << name;
    EXPECT_EQ(error_of(s, "CECOLOR", 1), "invalid parameters for `setvar`: invalid value for CECOLOR");
}

TEST(Sysvars, RefusedValuesLeaveTheDrawingUntouched) {
    Session s = with_drawing();
    const auto before = s.active()->drawing;
    EXPECT_FALSE(sysvars::set(s, "LTSCALE", "abc"));
    EXPECT_FALSE(sysvars::set(s, "POLYSIDES", 2));
    EXPECT_EQ(s.active()->drawing, before);
    EXPECT_EQ(*sysvars::get(s, "DBMOD"), 0);
    ASSERT_TRUE(sysvars::set(s, "LTSCALE", 2));
    EXPECT_EQ(*sysvars::get(s, "DBMOD"), 1);
}

TEST(Sysvars, AngleListAndDrawingFolder) {
    EXPECT_EQ(sysvars::parse_angle_list(" ;10;;20")->size(), 2u);
    EXPECT_FALSE(sysvars::parse_angle_list("10;x"));
    EXPECT_FALSE(sysvars::parse_angle_list("1;2;3;4;5;6;7;8;9;10;11"));
    EXPECT_EQ(sysvars::parse_angle_list("  ")->size(), 0u);
    EXPECT_EQ(sysvars::format_angle_list({std::numbers::pi / 4, std::numbers::pi / 8}), "45;22.5");
    EXPECT_EQ(sysvars::dwg_prefix("/work/plans/a.dxf"), "/work/plans/");
    EXPECT_EQ(sysvars::dwg_prefix(""), "");
}

TEST(Sysvars, ListingSkipsBookkeepingAndShowsDegrees) {
    Session s = with_drawing();
    ASSERT_TRUE(s.doc_mut());
    (*s.doc_mut())->header.set("QUORVANE_HANDSEED", doc::HVal::integer(5));
    (*s.doc_mut())->header.set("ANGBASE", doc::HVal::real(std::numbers::pi / 2));
    const json l = sysvars::list(s);
    EXPECT_FALSE(l.contains("QUORVANE_HANDSEED"));
    EXPECT_NEAR(l["ANGBASE"].get<double>(), 90.0, 1e-9);
    EXPECT_TRUE(l.contains("OSMODE"));
    EXPECT_TRUE(l.contains("POLYSIDES"));
    EXPECT_TRUE(l.contains("DIMASZ"));
    EXPECT_TRUE(l.contains("ATTREQ"));
}

}  // namespace
}  // namespace quorvane::engine
