#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvane/base/record_json.hpp"

#include "quorvane/io/dxf_read/tables.hpp"
#include "quorvane/io/dxf_write/dimstyle_table.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using dxf_write::TagWriter;
using ext_test::Pairs;
using ext_test::pairs_of;
using ostrel::dxf::version::Version;

constexpr Version ALL_RELEASES[] = {Version::R2000, Version::R2004, Version::R2007,
                                    Version::R2010, Version::R2013, Version::R2018};

// A context that knows one text style, one linetype and two arrowhead blocks,
// and the reader's lookups of the same handles.
dxf_write::ctx::WriteContext context() {
    dxf_write::ctx::WriteContext c;
    c.text_styles = {{"ROMANS", "11"}, {"STANDARD", "12"}};
    c.linetypes = {{"DASHED", "16"}, {"CENTER", "17"}};
    c.arrow_blocks = {{"_OPEN30", "2F"}, {"_DOT", "30"}};
    return c;
}

void fill_lookups(dxf_read::ReadContext& rx) {
    rx.text_styles = {{"11", "Romans"}, {"12", "Standard"}};
    rx.linetypes = {{"16", "DASHED"}, {"17", "CENTER"}};
    rx.blocks = {{"2F", "_Open30"}, {"30", "_Dot"}};
}

// Every setting away from its default, in values that cross the file exactly.
doc::DimStyle everything_set() {
    doc::DimStyle s;
    s.name = "Every Setting";
    s.scale = 2.5;
    s.arrow_size = 0.25;
    s.ext_offset = 0.125;
    s.ext_extend = 0.5;
    s.text_height = 0.35;
    s.text_gap = 0.05;
    s.decimals = 2;
    s.angular_decimals = 3;
    s.linear_factor = 0.5;
    s.text_above = 1;
    s.text_inside_horizontal = false;
    s.text_outside_horizontal = false;
    s.arrow_block = "_Open30";
    s.tick_size = 0.1;
    s.dim_line_color = color::Color::index(1);
    s.ext_line_color = color::Color::by_layer();
    s.text_color = color::Color::index(5);
    s.text_fill = 2;
    s.text_fill_color = color::Color::index(3);
    s.text_style = "Romans";
    s.post = "<> mm";
    s.center_mark = -0.2;
    s.zero_suppression = 8;
    s.linear_unit = 4;
    s.tolerance = true;
    s.tol_plus = 0.01;
    s.tol_minus = 0.02;
    s.baseline_spacing = 0.75;
    s.annotative = true;
    s.arrow_block1 = "_Dot";
    s.arrow_block2 = "_Open30";
    s.dim_line_extend = 0.3;
    s.text_just = 2;
    s.round = 0.25;
    s.decimal_separator = ",";
    s.fraction_format = 1;
    s.limits = true;
    s.tol_decimals = 3;
    s.tol_scale = 0.75;
    s.tol_zero_suppression = 4;
    s.alt = true;
    s.alt_factor = 2.0;
    s.alt_decimals = 1;
    s.alt_post = "[] in";
    s.alt_round = 0.5;
    s.alt_unit = 3;
    s.alt_zero_suppression = 12;
    s.angular_unit = 1;
    s.suppress_ext1 = true;
    s.suppress_ext2 = true;
    s.suppress_dim1 = true;
    s.suppress_dim2 = true;
    s.fit = 1;
    s.text_inside = true;
    s.suppress_outside_arrows = true;
    s.force_line_inside = true;
    s.text_move = 2;
    s.text_vertical_pos = 1.5;
    s.tol_just = 2;
    s.angular_zero_suppression = 3;
    s.arc_symbol = 2;
    s.leader_arrow_block = "_Dot";
    s.dim_linetype = "DASHED";
    s.ext_linetype1 = "CENTER";
    s.ext_linetype2 = "DASHED";
    s.dim_lineweight = 35;
    s.ext_lineweight = -1;
    s.fixed_ext = true;
    s.fixed_ext_length = 0.6;
    s.jog_angle = 30.0;
    return s;
}

Pairs table_of(const std::vector<doc::DimStyle>& styles, Version release) {
    doc::Drawing d;
    d.dim_styles = styles;
    TagWriter w;
    dxf_write::dimstyle::write_dimstyle_table(w, context(), d, release);
    return pairs_of(w.tags);
}

Pairs record_of(const doc::DimStyle& style, Version release) {
    TagWriter w;
    dxf_write::dimstyle::write_dimstyle_record(w, context(), style, "3", release);
    return pairs_of(w.tags);
}

// The record's own groups, before its extended data.
Pairs own_groups(const Pairs& record) {
    Pairs out;
    for (const auto& p : record) {
        if (p.first >= 1000) break;
        out.push_back(p);
    }
    return out;
}

// The body of the record's DIMVARS list; empty when it has none.
Pairs dimvars(const Pairs& record) {
    Pairs out;
    bool in = false;
    for (std::size_t k = 0; k < record.size(); ++k) {
        if (!in && record[k] == Pairs::value_type{1000, "DIMVARS"}) {
            in = true;
            ++k;  // the opening brace
            continue;
        }
        if (in && record[k] == Pairs::value_type{1002, "}"}) break;
        if (in) out.push_back(record[k]);
    }
    return out;
}

long count_code(const Pairs& groups, int code) {
    return std::count_if(groups.begin(), groups.end(), [code](const auto& p) { return p.first == code; });
}

bool has_code(const Pairs& groups, int code) { return count_code(groups, code) > 0; }

TEST(WriteDimstyle, TableWithoutStylesIsHeadAndEnd) {
    EXPECT_EQ(table_of({}, Version::R2018), (Pairs{{0, "TABLE"},
                                                   {2, "DIMSTYLE"},
                                                   {5, "1"},
                                                   {330, "0"},
                                                   {100, "AcDbSymbolTable"},
                                                   {70, "0"},
                                                   {100, "AcDbDimStyleTable"},
                                                   {71, "0"},
                                                   {0, "ENDTAB"}}));
}

TEST(WriteDimstyle, RecordHeadAndDefaultStyleGroups) {
    const Pairs out = table_of({doc::DimStyle{}}, Version::R2018);
    const Pairs head(out.begin() + 8, out.begin() + 17);
    EXPECT_EQ(head, (Pairs{{0, "DIMSTYLE"},
                           {105, "2"},
                           {330, "1"},
                           {100, "AcDbSymbolTableRecord"},
                           {100, "AcDbDimStyleTableRecord"},
                           {2, "Standard"},
                           {70, "0"},
                           {3, ""},
                           {40, "1.0"}}));
    EXPECT_EQ(out.back(), (Pairs::value_type{0, "ENDTAB"}));
    const Pairs record(out.begin() + 8, out.end() - 1);
    // Empty alternate suffix, blank arrowheads and linetypes, a default fill.
    for (int code : {4, 342, 343, 344, 341, 345, 346, 347, 69, 173, 1001}) {
        EXPECT_FALSE(has_code(record, code)) << code;
    }
    EXPECT_EQ(count_code(record, 70), 1);  // the record's flags only
    EXPECT_EQ(count_code(record, 340), 1);
}

TEST(WriteDimstyle, ArrowheadsAndTheSeparateArrowFlag) {
    struct Case {
        std::string block, block1, block2;
        Pairs arrow_groups;
    };
    const std::vector<Case> cases{
        {"  ", "", "", {}},
        {"_Unknown", "", "", {}},
        {" _open30 ", "", "", {{342, "2F"}}},
        {"", "_Dot", "  ", {{343, "30"}, {173, "1"}}},
        {"", "", "_NotAnArrow", {{173, "1"}}},
    };
    for (const Case& c : cases) {
        doc::DimStyle s;
        s.arrow_block = c.block;
        s.arrow_block1 = c.block1;
        s.arrow_block2 = c.block2;
        Pairs got;
        for (const auto& p : record_of(s, Version::R2018)) {
            if (p.first == 342 || p.first == 343 || p.first == 344 || p.first == 173) got.push_back(p);
        }
        EXPECT_EQ(got, c.arrow_groups) << c.block << "|" << c.block1 << "|" << c.block2;
    }
}

TEST(WriteDimstyle, NewerValuesGoToDimvarsForOlderReleases) {
    doc::DimStyle s;
    s.jog_angle = 30.0;
    s.text_fill = 1;
    s.dim_linetype = "DASHED";

    const Pairs r2000 = record_of(s, Version::R2000);
    EXPECT_FALSE(has_code(own_groups(r2000), 50));
    EXPECT_FALSE(has_code(own_groups(r2000), 345));
    EXPECT_EQ(dimvars(r2000), (Pairs{{1070, "50"}, {1040, "0.5235987755982988"}, {1070, "69"}, {1070, "1"},
                                     {1070, "345"}, {1005, "16"}}));
    EXPECT_EQ(Pairs(r2000.end() - 10, r2000.end() - 6), (Pairs{{1001, "QUORVANE"}, {1000, "DIMVARS"}, {1002, "{"},
                                                                {1070, "50"}}));

    const Pairs r2004 = record_of(s, Version::R2004);
    EXPECT_TRUE(has_code(own_groups(r2004), 345));
    EXPECT_TRUE(has_code(own_groups(r2004), 50));
    EXPECT_EQ(dimvars(r2004), (Pairs{{1070, "69"}, {1070, "1"}}));

    for (Version v : {Version::R2007, Version::R2018}) {
        const Pairs rec = record_of(s, v);
        EXPECT_FALSE(has_code(rec, 1001));
        EXPECT_TRUE(has_code(rec, 69));
        EXPECT_EQ(count_code(rec, 70), 1);  // a default fill colour is left out
    }
    // A default style carries no list, whatever the release.
    for (Version v : ALL_RELEASES) EXPECT_TRUE(dimvars(record_of(doc::DimStyle{}, v)).empty());
}

TEST(WriteDimstyle, EverySettingCrossesWriteAndReadUnchanged) {
    // Walked from the record's own field table: a field added to the style
    // fails here until the style below gives it a value of its own, so every
    // field takes part in the round trip.
    const nlohmann::json set = record::to_value(everything_set());
    const nlohmann::json plain = record::to_value(doc::DimStyle{});
    ASSERT_EQ(set.size(), plain.size());
    for (const auto& [key, value] : plain.items()) EXPECT_NE(set.at(key), value) << key << " keeps its default";
    const doc::DimStyle styles[] = {everything_set(), doc::DimStyle{}, doc::DimStyle::iso25()};
    for (const doc::DimStyle& style : styles) {
        for (Version v : ALL_RELEASES) {
            doc::Drawing written;
            written.dim_styles = {style};
            TagWriter w;
            dxf_write::dimstyle::write_dimstyle_table(w, context(), written, v);

            doc::Drawing read;
            dxf_read::ReadContext rx;
            fill_lookups(rx);
            dxf_read::tables::tables(w.tags.tags(), read, rx);
            ASSERT_EQ(read.dim_styles.size(), 1u);
            EXPECT_EQ(record::to_value(read.dim_styles[0]), record::to_value(style))
                << style.name << " release " << static_cast<int>(v);
        }
    }
}

}  // namespace
}  // namespace quorvane::io
