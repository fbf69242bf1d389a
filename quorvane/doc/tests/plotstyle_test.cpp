#include "quorvane/doc/plot/plot_style.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/plotstyle_lookup.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane::doc::plotstyle {
namespace {

constexpr color::Rgb BLACK{0, 0, 0};
constexpr color::Rgb ORANGE{255, 128, 0};

PlotStyle styled(std::string name, std::optional<color::Rgb> c = std::nullopt) {
    PlotStyle s = PlotStyle::object(std::move(name));
    s.color = c;
    return s;
}

std::vector<std::string> names_of(const PlotStyleTable& t) {
    std::vector<std::string> out;
    for (const auto& s : t.styles) out.push_back(s.name);
    return out;
}

PlotStyleTable named_raw(std::vector<PlotStyle> styles) {
    PlotStyleTable t;
    t.kind = PlotStyleKind::Named;
    t.styles = std::move(styles);
    return t;
}

// ---- sanitising ---------------------------------------------------------------------------

TEST(PlotStyleSanitize, NamedTablesKeepTheFirstOfEqualNamesAndPutNormalFirst) {
    struct Case {
        const char* what;
        std::vector<std::string> given;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"no styles", {}, {"Normal"}},
        {"duplicates of Normal", {"normal", "Black", "NORMAL"}, {"Normal", "Black"}},
        {"Normal further on", {"Black", "Thick", "nOrMaL"}, {"Normal", "Black", "Thick"}},
        {"names equal once trimmed", {"  Thick", "thick "}, {"Normal", "Thick"}},
        {"empty names", {"", "   ", "A"}, {"Normal", "A"}},
        {"full lower-casing", {"ÄRGER", "ärger", "Σ", "σ"}, {"Normal", "ÄRGER", "Σ"}},
        {"only ASCII case matches Normal", {"NORMAL\u00A0x", "Ｎormal"}, {"Normal", "NORMAL\u00A0x", "Ｎormal"}},
    };
    for (const auto& c : cases) {
        std::vector<PlotStyle> styles;
        for (const auto& n : c.given) styles.push_back(PlotStyle::object(n));
        EXPECT_EQ(names_of(PlotStyleTable::sanitized(named_raw(styles))), c.want) << c.what;
    }
}

TEST(PlotStyleSanitize, TheMovedNormalKeepsItsProperties) {
    auto t = PlotStyleTable::sanitized(named_raw({styled("Black", BLACK), styled(" normal ", ORANGE)}));
    ASSERT_EQ(names_of(t), (std::vector<std::string>{"Normal", "Black"}));
    EXPECT_EQ(t.styles[0].color, ORANGE);
    EXPECT_EQ(t.styles[1].color, BLACK);
}

TEST(PlotStyleSanitize, NamedTablesHoldAtMost1024Styles) {
    std::vector<PlotStyle> styles;
    for (int i = 1; i <= 1200; ++i) styles.push_back(PlotStyle::object("S" + std::to_string(i)));
    styles[1099].name = "Normal";  // position 1100: lost at the cut
    styles[1099].color = ORANGE;
    auto t = PlotStyleTable::sanitized(named_raw(styles));
    ASSERT_EQ(t.styles.size(), 1024u);
    EXPECT_EQ(t.styles.front(), PlotStyle::object("Normal"));
    EXPECT_EQ(t.styles[1].name, "S1");
    EXPECT_EQ(t.styles.back().name, "S1023");  // the 1024th was dropped for the new Normal

    styles.resize(1024);
    t = PlotStyleTable::sanitized(named_raw(styles));
    ASSERT_EQ(t.styles.size(), 1024u);
    EXPECT_EQ(t.styles.back().name, "S1023");
}

TEST(PlotStyleSanitize, ColourDependentTablesHaveExactly255Styles) {
    for (std::size_t given : {0u, 3u, 255u, 300u}) {
        PlotStyleTable t;
        for (std::size_t i = 0; i < given; ++i) t.styles.push_back(styled("any" + std::to_string(i), color::Rgb{1, 2, 3}));
        t = PlotStyleTable::sanitized(t);
        ASSERT_EQ(t.styles.size(), 255u) << given;
        for (std::size_t i = 0; i < 255; ++i) {
            PlotStyle want = i < given ? styled({}, color::Rgb{1, 2, 3}) : PlotStyle::object({});
            want.name = "Color_" + std::to_string(i + 1);
            ASSERT_EQ(t.styles[i], want) << given << " " << i;
        }
    }
}

TEST(PlotStyleSanitize, PropertiesAreBroughtIntoTheirLimits) {
    struct Case {
        std::uint8_t screening;
        std::optional<std::uint16_t> lineweight;
        std::optional<std::string> linetype;
        std::uint8_t want_screening;
        std::optional<std::uint16_t> want_lineweight;
        std::optional<std::string> want_linetype;
    };
    const std::vector<Case> cases = {
        {250, 300, "  Dashed ", 100, 211, "Dashed"},
        {100, 211, "   ", 100, 211, std::nullopt},
        {0, 0, std::nullopt, 0, 0, std::nullopt},
        {99, std::nullopt, "\u3000Hidden\u00A0", 99, std::nullopt, "Hidden"},
    };
    for (const auto& c : cases) {
        PlotStyle s = PlotStyle::object("A");
        s.screening = c.screening;
        s.lineweight = c.lineweight;
        s.linetype = c.linetype;
        const PlotStyle got = PlotStyleTable::sanitized(named_raw({s})).styles.at(1);
        EXPECT_EQ(got.screening, c.want_screening);
        EXPECT_EQ(got.lineweight, c.want_lineweight);
        EXPECT_EQ(got.linetype, c.want_linetype);
    }
}

TEST(PlotStyleSanitize, TextsAreCutAt255CharactersNeverInsideOne) {
    std::string long_name;
    for (int i = 0; i < 300; ++i) long_name += i % 2 ? "\u0E01" : "x";  // Thai letters take three bytes
    const std::string first255 = long_name.substr(0, 128 + 127 * 3);
    PlotStyleTable t = named_raw({PlotStyle::object(long_name)});
    t.name = "  " + long_name;
    t.description = "  " + long_name;
    t.styles[0].description = long_name;
    t = PlotStyleTable::sanitized(t);
    EXPECT_EQ(t.name, first255);
    EXPECT_EQ(t.description, "  " + first255.substr(0, first255.size() - 4));  // not trimmed, so two fewer characters
    EXPECT_EQ(t.styles.at(1).name, first255);
    EXPECT_EQ(t.styles.at(1).description, first255);
}

TEST(PlotStyleSanitize, IsIdempotentButForABlankLeftByTheCut) {
    const std::string name = std::string(254, 'a') + " tail";  // the cut leaves "aaa... " with a blank
    PlotStyleTable t = named_raw({PlotStyle::object(name), styled("B", BLACK)});
    t.name = name;
    const PlotStyleTable once = PlotStyleTable::sanitized(t);
    EXPECT_EQ(once.name, std::string(254, 'a') + " ");
    const PlotStyleTable twice = PlotStyleTable::sanitized(once);
    EXPECT_EQ(twice.name, std::string(254, 'a'));
    EXPECT_EQ(twice.styles.at(1).name, std::string(254, 'a'));
    EXPECT_EQ(PlotStyleTable::sanitized(twice), twice);
}

TEST(PlotStyleTables, ConstructorsBuildCanonicalTables) {
    auto n = PlotStyleTable::named("n.stb", "d", {styled("normal", ORANGE), styled("B", BLACK)});
    EXPECT_EQ(n.kind, PlotStyleKind::Named);
    ASSERT_EQ(names_of(n), (std::vector<std::string>{"Normal", "B"}));
    EXPECT_EQ(n.styles[0], PlotStyle::object("Normal"));  // the given normal is the dropped duplicate

    int calls = 0;
    auto c = PlotStyleTable::color_dependent("c.ctb", "d", [&](PlotStyle& s) {
        ++calls;
        s.grayscale = true;
    });
    EXPECT_EQ(calls, 255);
    EXPECT_EQ(c.styles.size(), 255u);
    EXPECT_EQ(c.styles.front().name, "Color_1");
    EXPECT_EQ(c.styles.back().name, "Color_255");
    EXPECT_TRUE(c.styles[7].grayscale);
    EXPECT_EQ(PlotStyleTable::sanitized(c), c);
}

// ---- JSON form --------------------------------------------------------------------------------

PlotStyle full_style() {
    PlotStyle s = styled("Orange", ORANGE);
    s.description = "Zoë";
    s.grayscale = true;
    s.screening = 40;
    s.linetype = "Dashed";
    s.lineweight = 50;
    s.end = EndStyle::Round;
    s.join = JoinStyle::Bevel;
    s.fill = FillStyle::SlantLeft;
    return s;
}

TEST(PlotStyleJson, WritesOnlyTheKeysThatOverride) {
    EXPECT_EQ(record::write_text(PlotStyle::object("Normal")), R"({"name":"Normal"})");
    EXPECT_EQ(record::write_text(full_style()),
              R"({"name":"Orange","description":"Zoë","color":"#ff8000","grayscale":true,"screening":40,)"
              R"("linetype":"Dashed","lineweight":50,"end":"round","join":"bevel","fill":"slantLeft"})");
    EXPECT_EQ(json::write(record::to_value(full_style())),
              R"({"color":"#ff8000","description":"Zoë","end":"round","fill":"slantLeft","grayscale":true,)"
              R"("join":"bevel","linetype":"Dashed","lineweight":50,"name":"Orange","screening":40})");
    PlotStyle over = PlotStyle::object("S");
    over.screening = 150;  // above 100 reads as no screening, so it is not written
    EXPECT_EQ(record::write_text(over), R"({"name":"S"})");
    EXPECT_EQ(record::write_text(PlotStyleTable{}), R"({"name":"","description":"","kind":"colorDependent","styles":[]})");
}

TEST(PlotStyleJson, ReadsEveryFormTheWriterAndUsersProduce) {
    EXPECT_EQ(record::read_text<PlotStyle>(record::write_text(full_style())), full_style());
    EXPECT_EQ(record::read<PlotStyle>(record::to_value(full_style())), full_style());

    struct Case {
        const char* text;
        PlotStyle want;
    };
    PlotStyle arr = styled("A", ORANGE);
    arr.description = "d";
    arr.grayscale = true;
    PlotStyle round = PlotStyle::object("R");
    round.end = EndStyle::Round;
    const std::vector<Case> cases = {
        {R"({})", PlotStyle::object({})},
        {R"({"name":"N","color":null,"linetype":null,"lineweight":null,"extra":[1,{}]})", PlotStyle::object("N")},
        {R"({"name":"N","end":"object"})", PlotStyle::object("N")},
        {R"({"name":"R","end":{"round":null}})", round},
        {R"(["A","d",[255,128,0],true])", arr},
        {R"({"name":"A","color":"  ##FF8000 "})", styled("A", ORANGE)},
        {R"({"name":"A","color":"\u00a0ff8000"})", styled("A", ORANGE)},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<PlotStyle>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }
}

TEST(PlotStyleJson, RefusalsNameTheProblem) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"({"color":"#f80"})", "colour must be \"#rrggbb\""},
        {R"({"color":"#ff800"})", "colour must be \"#rrggbb\""},
        {R"({"color":[255,128]})", "data did not match any variant of untagged enum Any"},
        {R"({"color":[255,128,256]})", "data did not match any variant of untagged enum Any"},
        {R"({"color":[255,128,0.0]})", "data did not match any variant of untagged enum Any"},
        {R"({"color":16744448})", "data did not match any variant of untagged enum Any"},
        {R"({"end":"flat"})", "unknown variant `flat`, expected one of `object`, `butt`, `square`, `round`, `diamond`"},
        {R"(["a","b",null,false,100,null,null,"object","object","object","extra"])",
         "invalid length 11, expected fewer elements in array"},
    };
    for (const auto& c : cases) {
        auto r = record::read_text<PlotStyle>(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().message(), c.message) << c.text;
    }
    EXPECT_FALSE(record::read_text<PlotStyle>(R"({"screening":300})"));
    EXPECT_FALSE(record::read_text<PlotStyle>(R"({"lineweight":-1})"));
    EXPECT_FALSE(record::read_text<PlotStyle>(R"({"screening":"50"})"));
}

// ---- the file ---------------------------------------------------------------------------------

TEST(PlotStyleFile, MarkerOnlyFilesReadAsEmptyTablesOfTheirKind) {
    auto ctb = PlotStyleTable::from_file_text(R"({"quorvanePlotStyleTable": 1})");
    ASSERT_TRUE(ctb) << ctb.error().message();
    EXPECT_EQ(*ctb, PlotStyleTable::color_dependent("", "", nullptr));

    auto stb = PlotStyleTable::from_file_text("{\"kind\": \"named\", \"quorvanePlotStyleTable\": 1}\n\t ");
    ASSERT_TRUE(stb) << stb.error().message();
    EXPECT_EQ(*stb, PlotStyleTable::named("", "", {}));
}

TEST(PlotStyleFile, ReadsAreSanitised) {
    auto t = PlotStyleTable::from_file_text(
        R"({"quorvanePlotStyleTable":1,"name":" x.stb ","kind":"named","styles":[{"name":"A","screening":150},{"name":"a"}]})");
    ASSERT_TRUE(t) << t.error().message();
    EXPECT_EQ(t->name, "x.stb");
    ASSERT_EQ(names_of(*t), (std::vector<std::string>{"Normal", "A"}));
    EXPECT_EQ(t->styles[1].screening, 100);
}

TEST(PlotStyleFile, RefusalsAreOneLineForTheUser) {
    const std::string no_marker = "not a Quorvane plot style table (no `quorvanePlotStyleTable`)";
    struct Case {
        std::string text;
        std::string message;
        bool prefix = false;  // the message only begins so: the rest is the JSON reader's
    };
    const std::vector<Case> cases = {
        {R"({"name":"a.ctb","kind":"colorDependent","styles":[]})", no_marker},
        {R"({"quorvanePlotStyleTable":2})", "plot style table format version 2 is newer than this Quorvane reads"},
        {R"({"quorvanePlotStyleTable":1,"styles":[{"screening":300}]})", "bad plot style table: ", true},
        {R"({"quorvanePlotStyleTable":1,"styles":[{"color":"#f80"}]})",
         "bad plot style table: colour must be \"#rrggbb\""},
        {R"({"quorvanePlotStyleTable":1,"kind":"Named"})", "bad plot style table: unknown variant `Named`", true},
        {R"({"quorvanePlotStyleTable":1} x)", "not a Quorvane plot style table: ", true},
        {std::string(4194305, ' '), "the plot style table file is too large"},
    };
    for (const auto& c : cases) {
        auto r = PlotStyleTable::from_file_text(c.text);
        ASSERT_FALSE(r) << c.text.substr(0, 80);
        if (c.prefix) {
            EXPECT_TRUE(r.error().message().starts_with(c.message)) << r.error().message();
        } else {
            EXPECT_EQ(r.error().message(), c.message) << c.text.substr(0, 80);
        }
        EXPECT_EQ(r.error().message().find('\n'), std::string::npos) << r.error().message();
    }
}

TEST(PlotStyleFile, AKeyGivenTwiceCountsWithItsLastValue) {
    const auto r = PlotStyleTable::from_file_text(
        R"({"quorvanePlotStyleTable":"x","name":"a.stb","kind":"named","name":"b.stb","quorvanePlotStyleTable":1,)"
        R"("styles":[{"name":"Thin","lineweight":9,"lineweight":13}]})");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->name, "b.stb");
    ASSERT_EQ(r->styles.size(), 2u);
    EXPECT_EQ(r->styles[1].lineweight, std::optional<std::uint16_t>{13});
    // The strict JSON reader of the record itself still refuses them.
    EXPECT_FALSE(record::read_text<PlotStyleTable>(R"({"name":"a","name":"b"})"));
}

TEST(PlotStyleFile, TheSizeLimitIsInclusive) {
    const std::string doc = R"({"quorvanePlotStyleTable":1})";
    EXPECT_TRUE(PlotStyleTable::from_file_text(doc + std::string(MAX_FILE_BYTES - doc.size(), ' ')));
    EXPECT_EQ(PlotStyleTable::from_file_text(doc + std::string(MAX_FILE_BYTES - doc.size() + 1, ' ')).error().message(),
              "the plot style table file is too large");
}

TEST(PlotStyleFile, LayoutIsSortedAndIndented) {
    PlotStyleTable t = PlotStyleTable::named("Mine.stb", "Ünïcode \"quoted\"", {full_style()});
    EXPECT_EQ(PlotStyleTable::to_file_text(t), R"({
  "description": "Ünïcode \"quoted\"",
  "kind": "named",
  "name": "Mine.stb",
  "quorvanePlotStyleTable": 1,
  "styles": [
    {
      "name": "Normal"
    },
    {
      "color": "#ff8000",
      "description": "Zoë",
      "end": "round",
      "fill": "slantLeft",
      "grayscale": true,
      "join": "bevel",
      "linetype": "Dashed",
      "lineweight": 50,
      "name": "Orange",
      "screening": 40
    }
  ]
})");
    EXPECT_EQ(PlotStyleTable::to_file_text(PlotStyleTable{}), R"({
  "description": "",
  "kind": "colorDependent",
  "name": "",
  "quorvanePlotStyleTable": 1,
  "styles": []
})");
}

TEST(PlotStyleFile, WrittenTablesReadBackEqual) {
    PlotStyleTable custom = PlotStyleTable::color_dependent("mine.ctb", "  spaced  description", [](PlotStyle& s) {
        s.fill = FillStyle::Crosshatch;
    });
    custom.styles[4] = full_style();
    custom.styles[4].name = "Color_5";
    std::vector<PlotStyleTable> tables = {custom, PlotStyleTable::named("n.stb", "", {full_style()})};
    for (const char* name : {"default.ctb", "monochrome.ctb", "grayscale.ctb", "default.stb", "monochrome.stb"})
        tables.push_back(*PlotStyleTable::builtin(name));
    for (const auto& t : tables) {
        auto back = PlotStyleTable::from_file_text(PlotStyleTable::to_file_text(t));
        ASSERT_TRUE(back) << t.name << ": " << back.error().message();
        EXPECT_EQ(*back, t) << t.name;
        // Written again, the file comes out byte for byte the same.
        EXPECT_EQ(PlotStyleTable::to_file_text(*back), PlotStyleTable::to_file_text(t)) << t.name;
        EXPECT_EQ(record::read_text<PlotStyleTable>(record::write_text(t)), t) << t.name;
    }
}

// ---- built-in tables and lookup ---------------------------------------------------------------

TEST(PlotStyleBuiltin, NamesAreNormalisedBeforeTheyAreMatched) {
    struct Case {
        const char* given;
        const char* want;  // nullptr: no table
    };
    const std::vector<Case> cases = {
        {"Monochrome", "monochrome.ctb"}, {" DEFAULT.STB\t", "default.stb"}, {"grayscale", "grayscale.ctb"},
        {"default.ctb", "default.ctb"},   {"grayscale.stb", nullptr},        {"abc", nullptr},
        {".ctb", nullptr},                {"", nullptr},                      {"default.pdf", nullptr},
    };
    for (const auto& c : cases) {
        auto t = PlotStyleTable::builtin(c.given);
        if (!c.want) {
            EXPECT_FALSE(t) << c.given;
            continue;
        }
        ASSERT_TRUE(t) << c.given;
        EXPECT_EQ(t->name, c.want);
    }
}

TEST(PlotStyleBuiltin, TablesHoldTheirStyles) {
    PlotStyle black = styled("Black", BLACK);
    PlotStyle screened = PlotStyle::object("Screened 50%");
    screened.screening = 50;
    PlotStyle thick = PlotStyle::object("Thick");
    thick.lineweight = 50;
    auto dstb = *PlotStyleTable::builtin("default.stb");
    EXPECT_EQ(dstb, PlotStyleTable::named("default.stb", "Normal keeps object properties; Black, Screened 50% and Thick",
                                          {black, screened, thick}));
    EXPECT_EQ(dstb.kind, PlotStyleKind::Named);

    auto mstb = *PlotStyleTable::builtin("monochrome.stb");
    EXPECT_EQ(mstb.description, "Normal prints black; Screened 50% prints grey");
    screened.color = BLACK;
    EXPECT_EQ(mstb.styles, (std::vector<PlotStyle>{styled("Normal", BLACK), screened}));

    struct Ctb {
        const char* name;
        const char* description;
        PlotStyle every;
    };
    PlotStyle grey = PlotStyle::object({});
    grey.grayscale = true;
    for (const auto& c : {Ctb{"default.ctb", "Object colours, linetypes and lineweights", PlotStyle::object({})},
                          Ctb{"monochrome.ctb", "Every colour prints black", styled({}, BLACK)},
                          Ctb{"grayscale.ctb", "Every colour prints as the grey of its luminance", grey}}) {
        auto t = *PlotStyleTable::builtin(c.name);
        EXPECT_EQ(t, PlotStyleTable::color_dependent(c.name, c.description, [&](PlotStyle& s) {
                      PlotStyle e = c.every;
                      e.name = s.name;
                      s = e;
                  }));
    }
    // Every request builds a fresh table.
    auto changed = *PlotStyleTable::builtin("default.ctb");
    changed.styles.clear();
    EXPECT_EQ(PlotStyleTable::builtin("default.ctb")->styles.size(), 255u);
}

TEST(PlotStyleLookup, DrawingTablesHideBuiltInOnes) {
    Drawing d;
    EXPECT_EQ(plot_style_table_names(d),
              (std::vector<std::string>{"default.ctb", "monochrome.ctb", "grayscale.ctb", "default.stb", "monochrome.stb"}));

    PlotStyleTable mine = PlotStyleTable::color_dependent("DEFAULT.CTB", "mine", nullptr);
    PlotStyleTable other = PlotStyleTable::named("mine.ctb", "first", {});
    PlotStyleTable other_case = PlotStyleTable::named("MINE.ctb", "second", {});
    PlotStyleTable none = PlotStyleTable::named("None", "", {});
    d.plot_styles = {mine, other, other_case, none};
    EXPECT_EQ(plot_style_table_names(d), (std::vector<std::string>{"DEFAULT.CTB", "mine.ctb", "MINE.ctb", "None",
                                                                   "monochrome.ctb", "grayscale.ctb", "default.stb",
                                                                   "monochrome.stb"}));
    struct Case {
        const char* name;
        const char* want_description;  // nullptr: no table
    };
    const std::vector<Case> cases = {
        {"default.ctb", "mine"},
        {" default.CTB ", "mine"},
        {"MINE.CTB", "first"},
        {"mine", nullptr},
        {"default", "Object colours, linetypes and lineweights"},  // no drawing table is named "default"
        {"None", nullptr},
        {"NONE", nullptr},
        {"  ", nullptr},
        {"monochrome.stb", "Normal prints black; Screened 50% prints grey"},
    };
    for (const auto& c : cases) {
        auto t = plot_style_table(d, c.name);
        if (!c.want_description) {
            EXPECT_FALSE(t) << c.name;
            continue;
        }
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->description, c.want_description) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::doc::plotstyle
