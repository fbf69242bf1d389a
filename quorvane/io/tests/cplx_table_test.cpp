#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/slices.hpp"
#include "quorvane/io/dxf_cplx/table.hpp"
#include "quorvane/io/dxf_shared/lineweight.hpp"
#include "quorvane/io/tests/cplx_support.hpp"

namespace {

using namespace cplx_test;
namespace tb = quorvane::io::dxf_table;
using quorvane::color::Color;
using quorvane::doc::CellStyle;
using quorvane::doc::Lineweight;
using quorvane::doc::Table;
using quorvane::doc::TableCell;
using quorvane::doc::TableStyle;

// The bytes a text takes in a DXF file written in ASCII with escapes.
std::size_t escaped_size(std::string_view text) {
    std::string out;
    ostrel::dxf::push_string(text, ostrel::dxf::TextMode::escaped(), out);
    return out.size();
}

std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(CplxTableChunks, PiecesStayWithinTheGroupLimitAsWritten) {
    struct Case {
        std::string text;
        std::vector<std::size_t> sizes;  // UTF-8 bytes of each piece
    };
    const std::vector<Case> cases{
        {"", {}},
        {std::string(251, 'a'), {250, 1}},
        {std::string(249, 'a') + "é", {249, 2}},
        {std::string(250, 'a'), {250}},
        // Escaped, a two-byte character takes seven bytes, an emoji fourteen.
        {repeat("é", 100), {70, 70, 60}},
        {repeat("\xF0\x9F\x98\x80", 20), {68, 12}},
        {repeat("中", 40), {105, 15}},
    };
    for (const auto& c : cases) {
        const auto pieces = tb::chunks(c.text);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const auto& p : pieces) {
            sizes.push_back(p.size());
            joined += p;
            EXPECT_LE(escaped_size(p), 255u);
        }
        EXPECT_EQ(sizes, c.sizes) << c.text.substr(0, 8);
        EXPECT_EQ(joined, c.text);
    }
    // Backslashes before "U+" are protected by the writer and so grow too.
    const std::string slashes = repeat("\\\\U+0041", 100);
    for (const auto& p : tb::chunks(slashes)) EXPECT_LE(escaped_size(p), 255u);
}

TEST(CplxTableNumbers, LineweightsAndColours) {
    const std::vector<std::pair<std::int64_t, Lineweight>> reads{
        {-3, Lineweight::Default}, {-2, Lineweight::ByBlock},   {-1, Lineweight::ByLayer},
        {50, Lineweight::mm100(50)}, {0, Lineweight::mm100(0)}, {211, Lineweight::mm100(211)},
        {212, Lineweight::ByLayer}, {300, Lineweight::ByLayer}, {-4, Lineweight::ByLayer},
        // Taken as the signed 16-bit numbers files store.
        {40000, Lineweight::ByLayer}, {-40000, Lineweight::ByLayer}, {65534, Lineweight::ByBlock},
        {65536 + 25, Lineweight::mm100(25)}};
    for (auto [n, lw] : reads) EXPECT_EQ(quorvane::io::dxf_shared::lineweight_of_group(n), lw) << n;
    EXPECT_EQ(Lineweight::mm100(300).group_value(), 211);
    EXPECT_EQ(Lineweight::Default.group_value(), -3);
    EXPECT_EQ(Lineweight::ByBlock.group_value(), -2);
    EXPECT_EQ(Lineweight::ByLayer.group_value(), -1);
}

TEST(CplxTableStyleWrite, CellGroupValues) {
    CellStyle s;
    s.align = 0;
    s.text_color = Color::true_color(255, 0, 0);
    s.borders.top.lineweight = Lineweight::mm100(300);
    s.borders.right.visible = false;
    s.borders.left.color = Color::index(3);
    auto t = tb::cell_type_tags(s, "Mono");
    EXPECT_EQ(pairs(t), (std::vector<std::pair<int, std::string>>{
                            {7, "Mono"}, {140, "0.18"}, {170, "1"},  {62, "1"},   {63, "7"},   {283, "0"},
                            {274, "211"}, {275, "-2"},  {276, "-2"}, {277, "-2"}, {278, "-2"}, {279, "-2"},
                            {284, "1"},  {285, "1"},    {286, "1"},  {287, "1"},  {288, "1"},  {289, "0"},
                            {64, "0"},   {65, "0"},     {66, "0"},   {67, "3"},   {68, "0"},   {69, "0"}}));
    s.align = 15;
    s.fill = Color::index(4);
    t = tb::cell_type_tags(s, "Mono");
    EXPECT_EQ(first_value(t, 170), "9");
    EXPECT_EQ(first_value(t, 63), "4");
    EXPECT_EQ(first_value(t, 283), "1");
}

// A TABLESTYLE object's tags: the head, then one group per given body.
std::string style_text(const std::string& head, const std::vector<std::string>& groups) {
    std::string s = "5\n30\n100\nAcDbTableStyle\n" + head;
    for (const auto& g : groups) s += "7\nStandard\n" + g;
    return s;
}

TEST(CplxTableStyleRead, HeadAndGroups) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const TableStyle&)> check;
    };
    const std::vector<Case> cases{
        {"bare", "5\n30\n", [](const TableStyle& s) {
             EXPECT_EQ(s.text_height, 0.18);
             EXPECT_EQ(s.margin, 0.06);
             EXPECT_TRUE(s.title);
             EXPECT_TRUE(s.header);
             EXPECT_TRUE(s.cell_styles.empty());
         }},
        {"negative margin", style_text("40\n-1\n", {}), [](const TableStyle& s) { EXPECT_EQ(s.margin, 0.06); }},
        {"text margin", "5\n30\n100\nAcDbTableStyle\n40\nabc\n", [](const TableStyle& s) { EXPECT_EQ(s.margin, 0.0); }},
        {"rows", style_text("280\n1\n281\n0\n", {}), [](const TableStyle& s) {
             EXPECT_FALSE(s.title);
             EXPECT_TRUE(s.header);
         }},
        {"data height", style_text("", {"140\n0.25\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.text_height, 0.25);
             // Equal to its base: nothing stored.
             EXPECT_TRUE(s.cell_styles.empty());
         }},
        {"four groups", style_text("", {"170\n1\n", "170\n2\n", "170\n3\n", "170\n5\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.cell_style("Data").align, 1);
             EXPECT_EQ(s.cell_style("Header").align, 2);
             EXPECT_EQ(s.cell_style("Title").align, 3);
         }},
        {"two groups", style_text("", {"170\n1\n", "170\n2\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.cell_style("Header").align, 2);
             EXPECT_EQ(s.cell_style("Title"), *s.base_cell_style("Title"));
         }},
        {"alignment out of range", style_text("", {"170\n0\n", "170\n12\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.cell_style("Data").align, s.base_cell_style("Data")->align);
             EXPECT_EQ(s.cell_style("Header").align, s.base_cell_style("Header")->align);
         }},
        {"colours", style_text("", {"62\n0\n", "62\n256\n", "62\n-5\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.cell_style("Data").text_color, Color::by_block());
             EXPECT_EQ(s.cell_style("Header").text_color, Color::by_layer());
             EXPECT_EQ(s.cell_style("Title").text_color, Color::by_layer());
         }},
        {"fills", style_text("", {"283\n1\n", "283\n0\n63\n1\n", "283\n1\n63\n5\n"}), [](const TableStyle& s) {
             EXPECT_EQ(s.cell_style("Data").fill, Color::index(7));
             EXPECT_EQ(s.cell_style("Header").fill, std::nullopt);
             EXPECT_EQ(s.cell_style("Title").fill, Color::index(5));
         }},
        {"borders", style_text("41\n0.1\n", {"274\n-3\n275\n50\n279\n40000\n289\n0\n64\n1\n"}), [](const TableStyle& s) {
             const CellStyle d = s.cell_style("Data");
             EXPECT_EQ(d.borders.top.lineweight, Lineweight::Default);
             EXPECT_EQ(d.borders.inside_h.lineweight, Lineweight::mm100(50));
             EXPECT_EQ(d.borders.right.lineweight, Lineweight::ByLayer);  // 40000 is -25536 as stored
             EXPECT_FALSE(d.borders.right.visible);
             EXPECT_EQ(d.borders.top.color, Color::index(1));
             EXPECT_EQ(d.margin_v, 0.1);
         }},
    };
    for (const auto& c : cases) {
        const auto tags = parse(c.text);
        const TableStyle s = tb::read_table_style("Grid", tags);
        EXPECT_EQ(s.name, "Grid") << c.what;
        SCOPED_TRACE(c.what);
        c.check(s);
    }
}

// The program's extended data with one record, its pieces as given.
std::string xdata_text(const std::vector<std::string>& texts) {
    std::string s = "1001\nQUORVANE\n";
    for (const auto& t : texts) s += "1000\n" + t + "\n";
    return s;
}

std::string cellstyles_json(std::size_t count, std::string_view name_prefix = "S") {
    std::string j = R"({"v":1,"styles":[)";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) j += ",";
        j += R"({"name":")" + std::string(name_prefix) + std::to_string(i) + R"(","align":7})";
    }
    return j + "]}";
}

TEST(CplxTableStyleRead, CellStylesRecord) {
    const std::string groups = style_text("", {"170\n1\n"});
    struct Case {
        const char* what;
        std::string json;
        std::size_t stored;
    };
    const std::vector<Case> cases{
        {"wrong version", R"({"v":2,"styles":[{"name":"A"}]})", 1},
        {"no styles", R"({"v":1})", 1},
        {"not json", R"({"v":1,"styles":[)", 1},
        {"key twice", R"({"v":1,"v":1,"styles":[]})", 1},
        {"seventy", cellstyles_json(70), 64},
        {"blank name", R"({"v":1,"styles":[{"name":"   ","align":7},{"name":"B","align":7}]})", 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts{"CELLSTYLES"};
        for (auto& p : tb::chunks(c.json)) texts.push_back(p);
        const auto tags = parse(groups + xdata_text(texts));
        const TableStyle s = tb::read_table_style("T", tags);
        EXPECT_EQ(s.cell_styles.size(), c.stored) << c.what;
    }
}

TEST(CplxTableStyleRoundTrip, StyleWithCellStylesComesBack) {
    TableStyle style;
    style.name = "Report";
    style.text_height = 0.25;
    style.margin = 0.1;
    style.title = false;
    CellStyle data = *style.base_cell_style("Data");
    data.align = 5;
    data.fill = Color::index(9);
    data.borders.bottom = {false, Color::index(2), Lineweight::mm100(35)};
    ASSERT_TRUE(style.set_cell_style(data));
    CellStyle own = *style.base_cell_style("Data");
    own.name = "Größe \"quoted\" \\ name 中文";
    own.format = quorvane::doc::CellFormat::Percent;
    own.precision = 4;
    own.text_style = "Mono";
    ASSERT_TRUE(style.set_cell_style(own));

    // As the writer lays out a TABLESTYLE object.
    TagList out;
    out.push_str(0, "TABLESTYLE");
    out.push_str(5, "31");
    out.push_str(100, "AcDbTableStyle");
    out.push_str(3, "");
    out.push(Tag{70, ostrel::dxf::Value::integer(0)});
    out.push(Tag{71, ostrel::dxf::Value::integer(0)});
    out.push(Tag{40, ostrel::dxf::Value::real(style.margin)});
    out.push(Tag{41, ostrel::dxf::Value::real(style.margin)});
    out.push(Tag{280, ostrel::dxf::Value::integer(style.title ? 0 : 1)});
    out.push(Tag{281, ostrel::dxf::Value::integer(style.header ? 0 : 1)});
    for (const char* n : {"Data", "Header", "Title"}) append(out, tb::cell_type_tags(style.cell_style(n), "Standard"));
    const auto texts = tb::cell_styles_xdata(style);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "CELLSTYLES");
    out.push_str(1001, "QUORVANE");
    for (const auto& t : texts) out.push_str(1000, t);

    const std::string file = ostrel::dxf::ascii(out, ostrel::dxf::TextMode::escaped());
    const auto tags = parse(file);
    const auto recs = ostrel::dxf::record_slices(tags.span());
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(tb::read_table_style("Report", recs[0].tags), style);
    EXPECT_TRUE(tb::cell_styles_xdata(TableStyle{}).empty());
}

TEST(CplxTableXdata, WrittenOnlyWhenThereIsSomethingToKeep) {
    Table t;
    t.cells.assign(1, std::vector<TableCell>(1));
    t.cells[0][0].text = "a";
    EXPECT_TRUE(tb::table_xdata(t).empty());
    t.cells[0][0].formula = "=1+1";
    const auto texts = tb::table_xdata(t);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "TABLEX");
    EXPECT_EQ(texts[1], R"({"v":1,"cells":[[0,0,"","=1+1"]]})");
}

Table grid(std::size_t rows, std::size_t cols) {
    Table t;
    t.cells.assign(rows, std::vector<TableCell>(cols));
    return t;
}

TEST(CplxTableXdata, ReadingBoundsEveryValue) {
    struct Case {
        const char* what;
        std::string json;
        std::function<void(const Table&)> check;
    };
    const std::string long_formula(1025, 'x');
    const std::string long_name = repeat("é", 300);
    const std::vector<Case> cases{
        {"rows cut to the table", R"({"v":1,"rows":["a","b","c","d","e"]})",
         [](const Table& t) { EXPECT_EQ(t.row_styles, (std::vector<std::string>{"a", "b", "c"})); }},
        {"cell outside the grid", R"({"v":1,"cells":[[7,0,"x",null],[0,5,"x",null],[1,1,"s","=A1"]]})",
         [](const Table& t) {
             EXPECT_EQ(t.cells[1][1].style, "s");
             EXPECT_EQ(t.cells[1][1].formula, "=A1");
             EXPECT_EQ(t.cells[0][0].style, "");
         }},
        {"long formula", R"({"v":1,"cells":[[0,0,"s",")" + long_formula + R"("]]})",
         [](const Table& t) { EXPECT_EQ(t.cells[0][0].formula, std::nullopt); }},
        {"long name", R"({"v":1,"rows":[")" + long_name + R"("],"cells":[[0,0,")" + long_name + R"(",null]]})",
         [](const Table& t) {
             EXPECT_EQ(ostrel::base::utf8_length(t.row_styles.at(0)), 255u);
             EXPECT_EQ(ostrel::base::utf8_length(t.cells[0][0].style), 255u);
         }},
        {"blank link", R"({"v":1,"link":{"path":"   ","startRow":2}})",
         [](const Table& t) { EXPECT_EQ(t.data_link, std::nullopt); }},
        {"link", R"({"v":1,"link":{"path":"data.csv"},"extra":[1,2]})",
         [](const Table& t) { EXPECT_EQ(t.data_link, (quorvane::doc::DataLink{"data.csv", 0})); }},
        {"breaks", R"({"v":1,"breaks":{"enabled":true,"heights":[)" + repeat("1,", 1500) + R"(1]}})",
         [](const Table& t) {
             ASSERT_TRUE(t.breaks.has_value());
             EXPECT_TRUE(t.breaks->enabled);
             EXPECT_EQ(t.breaks->heights.size(), 1000u);
             EXPECT_EQ(t.breaks->spacing, quorvane::doc::TableBreak{}.spacing);
         }},
        {"wrong version", R"({"v":2,"rows":["a"]})", [](const Table& t) { EXPECT_TRUE(t.row_styles.empty()); }},
        {"wrong type", R"({"v":1,"rows":["a"],"cells":{}})", [](const Table& t) { EXPECT_TRUE(t.row_styles.empty()); }},
        {"text after", R"({"v":1,"rows":["a"]} x)", [](const Table& t) { EXPECT_TRUE(t.row_styles.empty()); }},
        {"short entry", R"({"v":1,"cells":[[0,0,"s"]]})", [](const Table& t) { EXPECT_EQ(t.cells[0][0].style, ""); }},
    };
    for (const auto& c : cases) {
        Table t = grid(3, 2);
        std::vector<std::string> texts{"TABLE", "TABLEX"};
        for (auto& p : tb::chunks(c.json)) texts.push_back(p);
        const auto tags = parse("0\nACAD_TABLE\n5\n40\n" + xdata_text(texts));
        tb::read_table_xdata(tags, t);
        SCOPED_TRACE(c.what);
        c.check(t);
    }
}

TEST(CplxTableXdata, PayloadLimit) {
    // Pieces of 250 bytes adding up to one byte more than the limit.
    std::vector<std::string> texts{"TABLEX"};
    std::size_t total = 0;
    while (total < tb::MAX_PAYLOAD + 1) {
        const std::size_t n = std::min<std::size_t>(250, tb::MAX_PAYLOAD + 1 - total);
        texts.emplace_back(n, ' ');
        total += n;
    }
    TagList list;
    list.push_str(1001, "QUORVANE");
    for (const auto& t : texts) list.push_str(1000, t);
    EXPECT_EQ(tb::payload(list, "TABLEX"), std::nullopt);
    texts.back().pop_back();
    TagList fits;
    fits.push_str(1001, "QUORVANE");
    for (const auto& t : texts) fits.push_str(1000, t);
    EXPECT_EQ(tb::payload(fits, "TABLEX")->size(), tb::MAX_PAYLOAD);
    // Another application's data and a record name in other letters are not the record.
    const auto other = parse(xdata_text({"tablex", "{}"}) + "1001\nOTHER\n1000\nTABLEX\n1000\n{}\n");
    EXPECT_EQ(tb::payload(other, "TABLEX"), std::nullopt);
}

TEST(CplxTableXdata, RoundTripThroughEscapedText) {
    Table t = grid(3, 3);
    t.row_styles = {"Title", "Header", "Größe"};
    t.cells[1][2].style = "Zahl 数字 \\U+0041";
    t.cells[2][0].formula = "=SUM(A1:A2)*50%";
    t.cells[2][2].style = repeat("ü", 120);
    t.cells[2][2].formula = repeat("\xF0\x9F\x98\x80", 100);
    quorvane::doc::TableBreak br;
    br.enabled = true;
    br.direction = quorvane::doc::BreakDirection::Down;
    br.heights = {1.5, 2.25};
    br.offsets = {{0.5, -1}};
    t.breaks = br;
    t.data_link = quorvane::doc::DataLink{"C:\\data\\Übersicht.csv", 3};

    const auto texts = tb::table_xdata(t);
    TagList list;
    list.push_str(1001, "QUORVANE");
    for (const auto& s : texts) list.push_str(1000, s);
    const std::string file = ostrel::dxf::ascii(list, ostrel::dxf::TextMode::escaped());
    // Every written line fits in a group 1000.
    ostrel::dxf::AsciiLines lines(file);
    while (auto line = lines.next()) EXPECT_LE(line->size(), 255u);

    Table back = grid(3, 3);
    tb::read_table_xdata(parse(file), back);
    EXPECT_EQ(back, t);
}

}  // namespace
