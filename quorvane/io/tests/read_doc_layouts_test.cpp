#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/line.hpp"
#include "quorvane/io/dxf_read/context.hpp"
#include "quorvane/io/dxf_read/layouts.hpp"
#include "quorvane/io/dxf_read/objects.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using document::LayoutRecord;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

Pairs layout(const std::string& name, int tab, const std::string& block_record, const Pairs& more = {}) {
    return Pairs{{0, "LAYOUT"}, {5, "L" + name}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, name},
                 {71, std::to_string(tab)}} +
           more + Pairs{{330, block_record}};
}

std::vector<LayoutRecord> records_of(const Pairs& records) {
    const auto rec = parse(records);
    objects::Objects o;
    std::vector<LayoutRecord> out;
    document::read_objects(rec.all(), o, out);
    return out;
}

// A drawing without layouts, as the reader starts from.
doc::Drawing empty_drawing() {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    return d;
}

std::vector<std::string> layout_names(const doc::Drawing& d) {
    std::vector<std::string> names;
    for (const auto& l : d.layouts) names.push_back(l.name);
    return names;
}

TEST(ReadDocLayouts, LayoutRecordParts) {
    const auto records = records_of(
        Pairs{{0, "LAYOUT"}, {330, "1a"}, {100, "AcDbPlotSettings"}, {1, "not the name"}, {100, "AcDbLayout"},
              {1, "Sheet"}, {71, "3"}, {330, " 2b "}} +
        Pairs{{0, "LAYOUT"}, {1, "Bare"}} + Pairs{{0, "LINE"}, {1, "x"}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Sheet");
    EXPECT_EQ(records[0].tab_order, 3u);
    EXPECT_EQ(records[0].block_record, "2B");
    EXPECT_EQ(records[1].name, "Bare");
    EXPECT_EQ(records[1].tab_order, 0u);
    EXPECT_EQ(records[1].block_record, "");
}

TEST(ReadDocLayouts, Limits) {
    struct Case {
        const char* what;
        Pairs groups;
        std::optional<std::pair<geom::Vec2, geom::Vec2>> limits;
    };
    const std::vector<Case> cases = {
        {"the default sheet counts as none", {{10, "0"}, {20, "0"}, {11, "12"}, {21, "9"}}, std::nullopt},
        {"a sheet of its own", {{10, "0"}, {20, "0"}, {11, "420"}, {21, "297"}},
         std::pair{geom::Vec2{0.0, 0.0}, geom::Vec2{420.0, 297.0}}},
        {"a coordinate of 1e13", {{10, "0"}, {20, "0"}, {11, "1e13"}, {21, "297"}}, std::nullopt},
        {"a missing coordinate", {{10, "0"}, {20, "0"}, {11, "420"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto records = records_of(layout("A", 1, "1", c.groups));
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(records[0].limits.has_value(), c.limits.has_value());
        if (c.limits) {
            EXPECT_EQ(records[0].limits->min, c.limits->first);
            EXPECT_EQ(records[0].limits->max, c.limits->second);
        }
    }
}

TEST(ReadDocLayouts, SetupOrderMapActiveAndDefault) {
    struct Case {
        const char* what;
        Pairs records;
        std::vector<std::string> layouts;
        std::optional<std::string> active;
        std::string default_layout;
        document::LayoutMap map;
    };
    const std::vector<Case> cases = {
        {"sorted by tab order, Model left out",
         layout("Two", 2, "B2") + layout("One", 1, "B1") + layout("MODEL", 0, "B0"),
         {"One", "Two"},
         "Two",
         "Two",
         {{"*PAPER_SPACE", "Two"}, {"*PAPER_SPACE0", "One"}}},
        {"the paper-space block on the first tab",
         layout("One", 1, "B2") + layout("Two", 2, "B1"),
         {"One", "Two"},
         std::nullopt,
         "One",
         {{"*PAPER_SPACE", "One"}, {"*PAPER_SPACE0", "Two"}}},
        {"equal tab orders keep file order",
         layout("B", 1, "X") + layout("A", 1, "B1"),
         {"B", "A"},
         std::nullopt,
         "B",
         {{"*PAPER_SPACE0", "A"}}},
        {"no layout object at all", Pairs{{0, "DICTIONARY"}}, {"Layout1"}, std::nullopt, "Layout1",
         {{"*PAPER_SPACE", "Layout1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc::Drawing d = empty_drawing();
        d.active_layout = "stale";
        ReadContext rx;
        rx.blocks = {{"B0", "*Model_Space"}, {"B1", "*Paper_Space0"}, {"B2", "*Paper_Space"}};
        const auto setup = document::setup_layouts(d, records_of(c.records), rx);
        EXPECT_EQ(layout_names(d), c.layouts);
        EXPECT_EQ(d.active_layout, c.active);
        EXPECT_EQ(setup.default_layout, c.default_layout);
        EXPECT_EQ(setup.map, c.map);
    }
}

TEST(ReadDocLayouts, SortentsTable) {
    using Map = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    struct Case {
        const char* what;
        Pairs tags;
        std::optional<Map> pairs;
    };
    const Pairs head = {{5, "77"}, {100, "AcDbSortentsTable"}, {330, " 1f "}};
    const std::vector<Case> cases = {
        {"pairs in order", head + Pairs{{331, "2A"}, {5, "90"}, {331, "2B"}, {5, "80"}},
         Map{{0x2A, 0x90}, {0x2B, 0x80}}},
        {"a 5 without a pending 331 maps nothing", head + Pairs{{5, "90"}, {331, "2A"}, {5, "91"}, {5, "92"}},
         Map{{0x2A, 0x91}}},
        {"a second 331 replaces the pending one", head + Pairs{{331, "2A"}, {331, "2B"}, {5, "90"}},
         Map{{0x2B, 0x90}}},
        {"an unreadable 331 leaves none pending", head + Pairs{{331, "2A"}, {331, "zz"}, {5, "90"}}, std::nullopt},
        {"a later pair replaces", head + Pairs{{331, "2A"}, {5, "90"}, {331, "2a"}, {5, "91"}}, Map{{0x2A, 0x91}}},
        {"no marker", Pairs{{330, "1F"}, {331, "2A"}, {5, "90"}}, std::nullopt},
        {"no owner after the marker", Pairs{{330, "1F"}, {100, "AcDbSortentsTable"}, {331, "2A"}, {5, "90"}},
         std::nullopt},
        {"no pair", head, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rec = parse(c.tags);
        const auto table = document::sortents_table(rec.all());
        ASSERT_EQ(table.has_value(), c.pairs.has_value());
        if (!table) continue;
        EXPECT_EQ(table->owner, "1F");
        EXPECT_EQ(table->sort_handles, *c.pairs);
    }
}

doc::Entity line(std::uint64_t h) { return doc::Entity{doc::Handle{h}, doc::Common{}, doc::Line{}}; }

std::vector<std::uint64_t> order(const doc::EntityStore& store) {
    std::vector<std::uint64_t> out;
    for (const auto& e : store) out.push_back(e.handle.value);
    return out;
}

document::SortTable table(std::string owner, std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs) {
    return document::SortTable{std::move(owner), std::move(pairs)};
}

TEST(ReadDocLayouts, ApplySortents) {
    struct Case {
        const char* what;
        std::vector<document::SortTable> tables;
        std::vector<std::uint64_t> model, sheet, block;
    };
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> swap = {{0x2A, 0x90}, {0x2B, 0x80}};
    const std::vector<Case> cases = {
        {"model space by sort handle, unlisted entities by their own",
         {table("M", swap)},
         {0x10, 0x30, 0x2B, 0x2A, 0x100},
         {0x2A, 0x2B},
         {0x2A, 0x2B}},
        {"a zero sort handle goes last", {table("M", {{0x10, 0}})}, {0x2A, 0x2B, 0x30, 0x100, 0x10}, {0x2A, 0x2B},
         {0x2A, 0x2B}},
        {"a paper-space owner orders its layout", {table("P", swap)}, {0x2A, 0x30, 0x2B, 0x100, 0x10},
         {0x2B, 0x2A}, {0x2A, 0x2B}},
        {"an unknown paper-space block orders the default layout", {table("Q", swap)},
         {0x2A, 0x30, 0x2B, 0x100, 0x10}, {0x2B, 0x2A}, {0x2A, 0x2B}},
        {"a block owner orders the block", {table("B", swap)}, {0x2A, 0x30, 0x2B, 0x100, 0x10}, {0x2A, 0x2B},
         {0x2B, 0x2A}},
        {"the last table of a target wins", {table("B", swap), table("B", {{0x2A, 1}, {0x2B, 2}})},
         {0x2A, 0x30, 0x2B, 0x100, 0x10}, {0x2A, 0x2B}, {0x2A, 0x2B}},
        {"an owner that is no block record is ignored", {table("ZZ", swap)}, {0x2A, 0x30, 0x2B, 0x100, 0x10},
         {0x2A, 0x2B}, {0x2A, 0x2B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc::Drawing d = empty_drawing();
        d.layouts.push_back(doc::Layout::make("Sheet", 1));
        auto block = std::make_shared<doc::Block>();
        block->name = "Door";
        for (std::uint64_t h : {0x2A, 0x2B}) {
            block->entities.push(line(h));
            d.layouts[0].paper.push(line(h));
        }
        d.blocks["Door"] = block;
        const std::shared_ptr<const doc::Block> before = d.blocks["Door"];
        for (std::uint64_t h : {0x2A, 0x30, 0x2B, 0x100, 0x10}) d.model.push(line(h));
        const HandleNames records = {{"M", "*Model_Space"}, {"P", "*Paper_Space"}, {"Q", "*Paper_Space9"},
                                     {"B", "Door"}};
        document::apply_sortents(d, c.tables, records, {{"*PAPER_SPACE", "Sheet"}}, "Sheet");
        EXPECT_EQ(order(d.model), c.model);
        EXPECT_EQ(order(d.layouts[0].paper), c.sheet);
        EXPECT_EQ(order(d.blocks["Door"]->entities), c.block);
        // The block was shared with `before`: the change went to a copy.
        EXPECT_EQ(order(before->entities), (std::vector<std::uint64_t>{0x2A, 0x2B}));
    }
}

}  // namespace
