#include <gtest/gtest.h>

#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_read/table_entity.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using read_test::parse;
using read_test::Pairs;
using read_test::operator+;

Pairs grid(const std::string& rows, const std::string& cols, int cells) {
    Pairs p{{0, "ACAD_TABLE"}, {10, "5"}, {20, "6"}, {100, "AcDbTable"}, {91, rows}, {92, cols}};
    for (int k = 0; k < cells; ++k) p = p + Pairs{{171, "1"}, {1, "c" + std::to_string(k)}};
    return p;
}

doc::Table table_of(const Pairs& pairs, std::uint64_t& budget) {
    const auto r = parse(pairs);
    return entities::table_entity(r.tags(), budget);
}

TEST(ReadTable, GridSizesAndTheCellBudget) {
    struct Case {
        const char* what;
        Pairs pairs;
        std::uint64_t budget;
        std::size_t rows, cols;
        std::uint64_t budget_after;
    };
    const std::vector<Case> cases{
        {"3 x 4 with its cells", grid("3", "4", 12), 100, 3, 4, 88},
        {"rows clamped, not backed by cells", grid("20000", "2", 5), 100'000, 0, 0, 100'000},
        {"above a million cells", grid("1001", "1000", 0), 4'000'000, 0, 0, 4'000'000},
        {"negative counts", grid("-3", "4", 0), 100, 0, 0, 100},
        {"fewer cells than the grid", grid("5", "5", 3), 100, 5, 5, 75},
        {"budget too small: insertion point only", grid("4", "4", 16), 10, 0, 0, 10},
        {"what the budget still holds", grid("3", "3", 9), 10, 3, 3, 1},
    };
    for (const Case& c : cases) {
        std::uint64_t budget = c.budget;
        const doc::Table t = table_of(c.pairs, budget);
        EXPECT_EQ(t.row_heights.size(), c.rows) << c.what;
        EXPECT_EQ(t.col_widths.size(), c.cols) << c.what;
        EXPECT_EQ(t.cells.size(), c.rows) << c.what;
        for (const auto& row : t.cells) EXPECT_EQ(row.size(), c.cols) << c.what;
        EXPECT_EQ(budget, c.budget_after) << c.what;
        EXPECT_EQ(t.insert, (geom::Vec3{5, 6, 0})) << c.what;
    }
}

TEST(ReadTable, BudgetIsSharedAcrossTheRecordsOfAFile) {
    std::uint64_t budget = 10;
    hatch::HatchBudget hb;
    const auto big = parse(grid("4", "4", 16));
    const auto small = parse(grid("3", "3", 9));
    const auto first = entities::entity_with_table_budget("ACAD_TABLE", big.tags(), budget, hb);
    EXPECT_TRUE(doc::kind_get<doc::Table>(first->second).cells.empty());
    EXPECT_EQ(budget, 10u);
    const auto second = entities::entity_with_table_budget("ACAD_TABLE", small.tags(), budget, hb);
    EXPECT_EQ(doc::kind_get<doc::Table>(second->second).cells.size(), 3u);
    EXPECT_EQ(budget, 1u);
}

TEST(ReadTable, SizesAndCells) {
    std::uint64_t budget = 100;
    Pairs p{{0, "ACAD_TABLE"}, {100, "AcDbTable"}, {91, "3"}, {92, "2"}, {141, "0.5"}, {141, "-1"}, {141, "x"},
            {142, "0"}};
    p = p + Pairs{{171, "1"}, {2, "ab"}, {2, "cd"}, {1, "ef"}, {176, "1"}, {175, "3"}, {140, "2.5"},
                  {171, "1"}, {176, "1"}, {175, "1"}, {301, "CELL_VALUE"}, {140, "2.5"}, {304, "ACVALUE_END"},
                  {1000, "after the cells"}};
    const doc::Table t = table_of(p, budget);
    EXPECT_EQ(t.row_heights, (std::vector<double>{0.5, 0.27, 0.27}));
    EXPECT_EQ(t.col_widths, (std::vector<double>{0.27, 2.5}));
    const auto& a = t.cells[0][0];
    EXPECT_EQ(a.text, "abcdef");
    EXPECT_EQ(a.merged, (std::array<std::uint32_t, 2>{1, 3}));
    EXPECT_EQ(a.text_height, 2.5);
    const auto& b = t.cells[0][1];
    EXPECT_FALSE(b.merged);
    EXPECT_FALSE(b.text_height);
    EXPECT_EQ(t.cells[2][1], doc::TableCell{});
}

TEST(ReadTable, TitleFromTheGridOrTheProgramsOwnData) {
    std::uint64_t budget = 100;
    Pairs merged{{0, "ACAD_TABLE"}, {100, "AcDbTable"}, {91, "2"}, {92, "4"}, {171, "1"}, {176, "1"}, {175, "4"}};
    const doc::Table t = table_of(merged, budget);
    EXPECT_TRUE(t.title);
    EXPECT_FALSE(t.header);
    EXPECT_EQ(t.style, "Standard");
    EXPECT_EQ(t.text_height, 0.0);

    const doc::Table own = table_of(merged + Pairs{{1001, "QUORVANE"}, {1000, "TABLE"}, {1070, "0"}, {1070, "1"},
                                                   {1040, "-2"}, {1000, "Fancy"}},
                                    budget);
    EXPECT_FALSE(own.title);
    EXPECT_TRUE(own.header);
    EXPECT_EQ(own.text_height, 0.18);
    EXPECT_EQ(own.style, "Fancy");

    const doc::Table whole = table_of({{0, "ACAD_TABLE"}, {91, "1"}, {92, "1"}, {171, "1"}, {1, "x"}}, budget);
    EXPECT_EQ(whole.cells[0][0].text, "x");
}

}  // namespace
