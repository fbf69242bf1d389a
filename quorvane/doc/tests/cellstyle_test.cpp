#include "quorvane/doc/styles/cellstyle.hpp"

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvane::doc {
namespace {

using color::Color;

TEST(CellStyleLookup, NewTableStyleHasOnlyTheBuiltInStyles) {
    const TableStyle ts;
    EXPECT_EQ(ts.name, "Standard");
    EXPECT_EQ(ts.text_height, 0.18);
    EXPECT_EQ(ts.margin, 0.06);
    EXPECT_TRUE(ts.title);
    EXPECT_TRUE(ts.header);
    EXPECT_TRUE(ts.cell_styles.empty());
    EXPECT_EQ(ts.cell_style_names(), (std::vector<std::string>{"Title", "Header", "Data"}));
}

TEST(CellStyleLookup, BuiltInStylesFollowTheTableStyleInAnyCase) {
    TableStyle ts;
    ts.text_height = 2.5;
    ts.margin = 0.7;

    const CellStyle title = ts.cell_style("TITLE");
    EXPECT_EQ(title.name, "Title");
    EXPECT_DOUBLE_EQ(title.text_height, 3.5);
    EXPECT_EQ(title.align, 5);
    EXPECT_TRUE(title.merge);
    EXPECT_EQ(title.margin_h, 0.7);
    EXPECT_EQ(title.margin_v, 0.7);

    const CellStyle header = ts.cell_style("header");
    EXPECT_EQ(header.name, "Header");
    EXPECT_EQ(header.text_height, 2.5);
    EXPECT_EQ(header.align, 5);
    EXPECT_FALSE(header.merge);

    const CellStyle other = ts.cell_style("Totals");
    EXPECT_EQ(other, *ts.base_cell_style("Data"));
    EXPECT_EQ(other.name, "Data");
    EXPECT_EQ(other.align, 4);

    EXPECT_FALSE(ts.base_cell_style("Totals"));
    EXPECT_FALSE(ts.base_cell_style("Dat"));
}

TEST(CellStyleLookup, UnknownNamesGetTheUsersDataStyle) {
    TableStyle ts;
    CellStyle data = *ts.base_cell_style("Data");
    data.name = "data";
    data.text_color = Color::index(1);
    ASSERT_TRUE(ts.set_cell_style(data));

    const CellStyle got = ts.cell_style("Totals");
    EXPECT_EQ(got.name, "data");  // the stored copy, under its own name
    EXPECT_EQ(got.text_color, Color::index(1));
    EXPECT_EQ(ts.cell_style("Header"), *ts.base_cell_style("Header"));
}

TEST(CellStyleStore, BuiltInStyleEqualToItsBaseIsNotStored) {
    TableStyle ts;
    CellStyle header = *ts.base_cell_style("Header");
    EXPECT_TRUE(ts.set_cell_style(header));
    EXPECT_TRUE(ts.cell_styles.empty());

    header.text_color = Color::index(3);
    EXPECT_TRUE(ts.set_cell_style(header));
    ASSERT_EQ(ts.cell_styles.size(), 1u);
    EXPECT_EQ(ts.cell_style("HEADER").text_color, Color::index(3));

    // Setting it back to the base removes the stored copy.
    header.text_color = Color::by_block();
    EXPECT_TRUE(ts.set_cell_style(header));
    EXPECT_TRUE(ts.cell_styles.empty());
}

TEST(CellStyleStore, SameNameInOtherCaseReplacesAndKeepsTheNewSpelling) {
    TableStyle ts;
    CellStyle header = *ts.base_cell_style("Header");
    header.text_color = Color::index(3);
    ASSERT_TRUE(ts.set_cell_style(header));
    header.name = "header";
    header.text_color = Color::index(4);
    ASSERT_TRUE(ts.set_cell_style(header));
    ASSERT_EQ(ts.cell_styles.size(), 1u);
    EXPECT_EQ(ts.cell_styles[0].name, "header");
    EXPECT_EQ(ts.cell_style("Header").text_color, Color::index(4));
}

TEST(CellStyleStore, NewNamesFollowTheBuiltInNamesInOrder) {
    TableStyle ts;
    CellStyle s;
    s.name = "Totals";
    ASSERT_TRUE(ts.set_cell_style(s));
    s.name = "  Notes ";
    ASSERT_TRUE(ts.set_cell_style(s));
    EXPECT_EQ(ts.cell_style_names(), (std::vector<std::string>{"Title", "Header", "Data", "Totals", "Notes"}));
    EXPECT_EQ(ts.cell_style("notes").name, "Notes");
}

TEST(CellStyleStore, TheSixtyFifthStyleIsRefusedAndReported) {
    TableStyle ts;
    CellStyle s;
    for (int i = 0; i < 64; ++i) {
        s.name = "Style" + std::to_string(i);
        ASSERT_TRUE(ts.set_cell_style(s)) << i;
    }
    s.name = "Style64";
    EXPECT_FALSE(ts.set_cell_style(s));
    EXPECT_EQ(ts.cell_styles.size(), 64u);
    EXPECT_EQ(ts.cell_style("Style64").name, "Data");

    // A full list still takes a replacement of a stored style, and the reset
    // of a built-in style, which stores nothing.
    s.name = "style3";
    s.align = 9;
    EXPECT_TRUE(ts.set_cell_style(s));
    EXPECT_EQ(ts.cell_style("Style3").align, 9);
    EXPECT_EQ(ts.cell_styles.size(), 64u);
    EXPECT_TRUE(ts.set_cell_style(*ts.base_cell_style("Title")));
    EXPECT_EQ(ts.cell_styles.size(), 64u);
}

TEST(CellStyleClean, BadValuesAreReplaced) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double height, margin;
        double want_height, want_margin;
    };
    const std::vector<Case> cases{
        {-1.0, -0.5, 0.18, 0.0}, {5e9, 5e9, 1e9, 1e9}, {0.0, 0.0, 0.18, 0.0},
        {nan, nan, 0.18, 0.0},   {inf, inf, 0.18, 0.0}, {2.0, 0.25, 2.0, 0.25},
    };
    for (const Case& c : cases) {
        CellStyle s;
        s.text_height = c.height;
        s.margin_h = c.margin;
        s.margin_v = c.margin;
        const CellStyle clean = s.sanitized();
        EXPECT_EQ(clean.text_height, c.want_height) << c.height;
        EXPECT_EQ(clean.margin_h, c.want_margin) << c.margin;
        EXPECT_EQ(clean.margin_v, c.want_margin) << c.margin;
    }

    CellStyle s;
    s.align = 12;
    s.precision = 20;
    s.name = " \t Totals \u00a0";
    s.text_style = "  ";
    const CellStyle clean = s.sanitized();
    EXPECT_EQ(clean.align, 4);
    EXPECT_EQ(clean.precision, 8);
    EXPECT_EQ(clean.name, "Totals");
    EXPECT_EQ(clean.text_style, "Standard");

    s.align = 0;
    s.text_style = " Romans ";
    EXPECT_EQ(s.sanitized().align, 4);
    EXPECT_EQ(s.sanitized().text_style, " Romans ");  // kept untrimmed
}

TEST(CellStyleClean, LongNamesAreCutByCharactersNotBytes) {
    CellStyle s;
    std::string name;
    for (int i = 0; i < 300; ++i) name += "\u00e9";  // two bytes each
    s.name = name;
    EXPECT_EQ(s.sanitized().name, name.substr(0, 510));
    s.name = std::string(300, 'x');
    EXPECT_EQ(s.sanitized().name, std::string(255, 'x'));
}

TEST(CellStyleFormat, NumbersShowAsTheFormatSays) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        CellFormat format;
        int precision;
        double value;
        const char* want;
    };
    const std::vector<Case> cases{
        {CellFormat::Decimal, 2, 3.14159, "3.14"},
        {CellFormat::Percent, 2, 3.14159, "314.16%"},
        {CellFormat::General, 2, 3.14159, "3.14"},
        {CellFormat::Text, 2, 3.14159, "3.14"},
        {CellFormat::General, 3, 2.5, "2.5"},
        {CellFormat::General, 3, 3.0, "3"},
        {CellFormat::General, 2, -0.001, "0"},
        {CellFormat::General, 0, 100.0, "100"},
        {CellFormat::Decimal, 0, 100.0, "100"},
        {CellFormat::Decimal, 3, 2.0, "2.000"},
        {CellFormat::Decimal, 20, 1.0 / 3.0, "0.33333333"},  // at most 8 places
        {CellFormat::Decimal, 0, 2.5, "2"},                 // halfway to even
        {CellFormat::Decimal, 0, 3.5, "4"},
        {CellFormat::Decimal, 1, 0.25, "0.2"},
        {CellFormat::Decimal, 2, 1.005, "1.00"},  // 1.005 is just below the half in binary
        {CellFormat::General, 2, 1e20, "100000000000000000000"},
        {CellFormat::General, 2, inf, "#NUM"},
        {CellFormat::Decimal, 2, -inf, "#NUM"},
        {CellFormat::General, 2, std::numeric_limits<double>::quiet_NaN(), "#NUM"},
        {CellFormat::Percent, 2, 1e307, "#NUM"},  // overflows when scaled
    };
    for (const Case& c : cases) {
        CellStyle s;
        s.format = c.format;
        s.precision = static_cast<std::uint8_t>(c.precision);
        EXPECT_EQ(s.format_number(c.value), c.want) << c.value << " precision " << c.precision;
    }
    CellStyle s;
    s.precision = 8;
    EXPECT_EQ(s.format_number(-std::numeric_limits<double>::max()).size(), 309u + 1u);
}


TEST(CellStyleJson, WritesEveryKeyInDeclaredOrder) {
    CellStyle s;
    s.borders.top.visible = false;
    const std::string text = record::write_text(s);
    const std::string by_block = record::write_text(color::Color::by_block());
    const std::string border = R"({"visible":true,"color":)" + by_block + R"(,"lineweight":"byBlock"})";
    const std::string hidden = R"({"visible":false,"color":)" + by_block + R"(,"lineweight":"byBlock"})";
    EXPECT_EQ(text, R"({"name":"Data","textStyle":"Standard","textHeight":0.18,"textColor":)" + by_block +
                        R"(,"fill":null,"align":4,"marginH":0.06,"marginV":0.06,"borders":{"top":)" + hidden +
                        R"(,"insideH":)" + border + R"(,"bottom":)" + border + R"(,"left":)" + border +
                        R"(,"insideV":)" + border + R"(,"right":)" + border +
                        R"(},"format":"general","precision":2,"merge":false})");
    auto back = record::read_text<CellStyle>(text);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, s);

    s.fill = color::Color::index(2);
    s.format = CellFormat::Percent;
    back = record::read_text<CellStyle>(record::write_text(s));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, s);
}

TEST(CellStyleJson, TableStyleWritesCellStylesOnlyWhenThereAreSome) {
    TableStyle ts;
    EXPECT_EQ(record::write_text(ts), R"({"name":"Standard","textHeight":0.18,"margin":0.06,"title":true,"header":true})");
    CellStyle s;
    s.name = "Totals";
    ASSERT_TRUE(ts.set_cell_style(s));
    EXPECT_TRUE(record::write_text(ts).ends_with(R"("header":true,"cellStyles":[)" + record::write_text(s) + "]}"));
}

TEST(CellStyleJson, ReadingDefaultsMissingKeysAndRefusesBadValues) {
    auto only_name = record::read_text<CellStyle>(R"({"name":"Totals","unknown":[1,2]})");
    ASSERT_TRUE(only_name) << only_name.error().message();
    CellStyle want;
    want.name = "Totals";
    EXPECT_EQ(*only_name, want);

    // The array form, with missing trailing values defaulted; align is kept as read.
    auto arr = record::read_text<CellStyle>(R"(["Totals","Romans",2.5,{"kind":"byLayer"},null,12])");
    ASSERT_TRUE(arr) << arr.error().message();
    EXPECT_EQ(arr->text_style, "Romans");
    EXPECT_EQ(arr->text_color, color::Color::by_layer());
    EXPECT_FALSE(arr->fill);
    EXPECT_EQ(arr->align, 12);
    EXPECT_EQ(arr->margin_h, 0.06);

    auto borders = record::read_text<CellBorders>(R"({"left":{"visible":false}})");
    ASSERT_TRUE(borders) << borders.error().message();
    EXPECT_FALSE(borders->left.visible);
    EXPECT_EQ(borders->left.lineweight, Lineweight::ByBlock);
    EXPECT_EQ(borders->top, CellBorder{});

    struct Bad {
        const char* text;
        const char* message;
    };
    const std::vector<Bad> bad{
        {R"({"format":"Decimal"})", "unknown variant `Decimal`, expected one of `general`, `decimal`, `percent`, `text`"},
        {R"({"name":"A","name":"B"})", "duplicate field `name`"},
        {R"({"align":256})", nullptr},
        {R"({"precision":-1})", nullptr},
        {R"({"precision":2.0})", nullptr},
        {R"({"textHeight":null})", nullptr},
    };
    for (const Bad& b : bad) {
        auto r = record::read_text<CellStyle>(b.text);
        ASSERT_FALSE(r) << b.text;
        if (b.message) {
            EXPECT_NE(r.error().message().find(b.message), std::string::npos) << r.error().message();
        }
    }
}

TEST(CellStyleJson, DefaultStyleTextIsExact) {
    const std::string b = R"({"visible":true,"color":{"kind":"byBlock"},"lineweight":"byBlock"})";
    EXPECT_EQ(record::write_text(CellStyle{}),
              R"({"name":"Data","textStyle":"Standard","textHeight":0.18,"textColor":{"kind":"byBlock"},)"
              R"("fill":null,"align":4,"marginH":0.06,"marginV":0.06,"borders":{"top":)" + b + R"(,"insideH":)" + b +
                  R"(,"bottom":)" + b + R"(,"left":)" + b + R"(,"insideV":)" + b + R"(,"right":)" + b +
                  R"(},"format":"general","precision":2,"merge":false})");
    // The value tree keeps its keys in byte order instead.
    EXPECT_EQ(json::write(record::to_value(CellBorder{})), R"({"color":{"kind":"byBlock"},"lineweight":"byBlock","visible":true})");
}

// Values are kept as read: bounding them is the table style's work when it takes the style.
TEST(CellStyleJson, ReaderShapesAndValuesKeptAsRead) {
    struct Case {
        const char* text;
        CellStyle want;
    };
    auto with = [](auto change) {
        CellStyle s;
        change(s);
        return s;
    };
    const std::vector<Case> cases{
        {"{}", CellStyle{}},
        {"[]", CellStyle{}},
        {R"({"name":"Title","fill":null})", with([](CellStyle& s) { s.name = "Title"; })},
        {R"({"name":"Title","fill":{"kind":"index","value":1}})", with([](CellStyle& s) {
             s.name = "Title";
             s.fill = Color::index(1);
         })},
        {R"({"borders":{"top":{"visible":false}}})", with([](CellStyle& s) { s.borders.top.visible = false; })},
        {R"({"borders":[{},{"lineweight":{"mm100":50}}]})",
         with([](CellStyle& s) { s.borders.inside_h.lineweight = Lineweight::mm100(50); })},
        {R"({"borders":{"right":[false,{"kind":"true","value":[1,2,3]}]}})", with([](CellStyle& s) {
             s.borders.right.visible = false;
             s.borders.right.color = Color::true_color(1, 2, 3);
         })},
        {R"({"precision":9,"align":0})", with([](CellStyle& s) {
             s.precision = 9;
             s.align = 0;
         })},
        {R"({"textHeight":-1,"marginH":1e300,"textStyle":""})", with([](CellStyle& s) {
             s.text_height = -1.0;
             s.margin_h = 1e300;
             s.text_style = "";
         })},
        {R"({"format":"percent"})", with([](CellStyle& s) { s.format = CellFormat::Percent; })},
        {R"({"format":{"percent":null}})", with([](CellStyle& s) { s.format = CellFormat::Percent; })},
        {R"({"Name":"Header"})", CellStyle{}},
        {R"(["Header","Standard",0.25])", with([](CellStyle& s) {
             s.name = "Header";
             s.text_height = 0.25;
         })},
        {R"({"textHeight":1})", with([](CellStyle& s) { s.text_height = 1.0; })},
    };
    for (const Case& c : cases) {
        auto r = record::read_text<CellStyle>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error().message();
        EXPECT_EQ(*r, c.want) << c.text;
    }

    struct Bad {
        const char* text;
        const char* message;
    };
    const std::vector<Bad> bad{
        {R"({"precision":256})", "invalid value: integer `256`, expected u8"},
        {R"({"merge":0})", "invalid type: integer `0`, expected a boolean"},
        {R"({"fill":"none"})", "invalid type: string \"none\", expected adjacently tagged enum Color"},
        {R"({"borders":{"top":{"visible":true,"visible":true}}})", "duplicate field `visible`"},
        {R"({"borders":{"top":true}})", "invalid type: boolean `true`, expected struct CellBorder"},
        {R"({"format":"Percent"})",
         "unknown variant `Percent`, expected one of `general`, `decimal`, `percent`, `text`"},
        {R"({"format":1})", "invalid type: integer `1`, expected string or map"},
        {R"(["Data","Standard",0.18,{"kind":"byBlock"},null,4,0.06,0.06,{},"general",2,false,0])",
         "invalid length 13, expected fewer elements in array"},
    };
    for (const Bad& b : bad) {
        auto r = record::read_text<CellStyle>(b.text);
        ASSERT_FALSE(r) << b.text;
        EXPECT_EQ(r.error().message(), b.message) << b.text;
    }
    auto seven = record::read_text<CellBorders>(R"([{},{},{},{},{},{},{}])");
    ASSERT_FALSE(seven);
    EXPECT_EQ(seven.error().message(), "invalid length 7, expected fewer elements in array");

    // One bad cell style fails the whole list.
    EXPECT_FALSE(record::read_text<std::vector<CellStyle>>(R"([{"name":"A"},{"precision":-1}])"));
}

}  // namespace
}  // namespace quorvane::doc
