#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/io/dxf_read/sections.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using document::EntityRecords;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

struct Parsed {
    // The records' owners are views of their tags.
    read_test::Rec rec;
    doc::Drawing d = doc::Drawing::bare();
    ReadContext rx;
    std::uint64_t skipped = 0;
    std::uint64_t cells = 4'000'000;
    EntityRecords out;
};

Parsed run(const Pairs& records, std::uint64_t seed = 0x100) {
    Parsed p{parse(records)};
    p.d.handle_seed = seed;
    p.out = document::parse_entities(p.rec.records(), p.d, p.rx, p.skipped, p.cells);
    return p;
}

Pairs line(const Pairs& extra = {}) { return Pairs{{0, "LINE"}} + extra + Pairs{{8, "0"}, {11, "1"}, {21, "1"}}; }

TEST(ReadDocSections, OwnerIsTheFirst330OutsideAppGroups) {
    struct Case {
        Pairs groups;
        std::optional<std::string> owner;
    };
    const std::vector<Case> cases{
        {{{102, "{ACAD_REACTORS"}, {330, "1F"}, {102, "}"}, {330, "2A"}}, "2A"},
        {{{102, "  {ACAD_XDICTIONARY"}, {360, "9"}, {102, "}"}, {330, "2b"}}, "2b"},
        {{{1001, "APP"}, {330, "2A"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Parsed p = run(line(c.groups));
        ASSERT_EQ(p.out.size(), 1u);
        EXPECT_EQ(p.out.run_of(0).owner, c.owner);
    }
}

TEST(ReadDocSections, HandlesAndTheSeed) {
    struct Case {
        std::string what;
        Pairs records;
        std::vector<std::uint64_t> handles;
        std::uint64_t seed;
    };
    const std::vector<Case> cases{
        {"below the seed", line({{5, "2A"}}), {0x2A}, 0x100},
        {"above the seed", line({{5, "3F0"}}), {0x3F0}, 0x3F1},
        {"missing", line(), {0x100}, 0x101},
        {"unparseable", line({{5, "XYZ"}}), {0x100}, 0x101},
        {"duplicate", line({{5, "2A"}}) + line({{5, "2A"}}), {0x2A, 0x100}, 0x101},
        {"duplicate of an issued one", line() + line({{5, "100"}}), {0x100, 0x101}, 0x102},
        {"top range", line({{5, "FFFFFFFF00000001"}}), {0xFFFFFFFF00000001ULL}, 0x100},
    };
    for (const Case& c : cases) {
        const Parsed p = run(c.records);
        std::vector<std::uint64_t> got;
        for (const auto& e : p.out.entities) got.push_back(e->handle.value);
        EXPECT_EQ(got, c.handles) << c.what;
        EXPECT_EQ(p.d.handle_seed, c.seed) << c.what;
    }
}

TEST(ReadDocSections, SubRecordsAndSkippedCounts) {
    const Pairs insert66{{0, "INSERT"}, {8, "0"}, {2, "B"}, {66, "1"}};
    const Pairs insert{{0, "INSERT"}, {8, "0"}, {2, "B"}};
    const Pairs attrib{{0, "ATTRIB"}, {8, "0"}, {1, "v"}, {2, "TAG"}};
    const Pairs seqend{{0, "SEQEND"}};
    const Pairs polyline{{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}};
    const Pairs vertex{{0, "VERTEX"}, {8, "0"}, {10, "1"}, {20, "2"}};
    const Pairs vertex2{{0, "VERTEX"}, {8, "0"}, {10, "3"}, {20, "4"}};
    struct Case {
        std::string what;
        Pairs records;
        std::size_t entities;
        std::uint64_t skipped;
        std::size_t attribs;  // of the first entity when it is a block reference
    };
    const std::vector<Case> cases{
        {"attributes after 66 1", insert66 + attrib + attrib + seqend + line(), 2, 0, 2},
        {"attributes without 66", insert + attrib + seqend, 1, 1, 0},
        {"polyline with vertices", polyline + vertex + vertex2 + seqend, 1, 0, 0},
        {"stray vertex", vertex + line(), 1, 1, 0},
        {"stray seqend", seqend + line(), 1, 0, 0},
        {"hatch without usable boundary", Pairs{{0, "HATCH"}, {8, "0"}, {91, "5"}}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        const Parsed p = run(c.records);
        EXPECT_EQ(p.out.size(), c.entities) << c.what;
        EXPECT_EQ(p.skipped, c.skipped) << c.what;
        if (p.out.empty()) continue;
        if (const auto* ins = doc::kind_if<doc::Insert>(p.out.entities[0]->kind)) {
            EXPECT_EQ(ins->attribs.size(), c.attribs) << c.what;
        }
    }
}

TEST(ReadDocSections, PaperViewNotedNotKept) {
    Parsed p{parse(Pairs{{0, "VIEWPORT"}, {330, "1C"}, {67, "1"}, {69, "1"}, {1001, "QUORVANE"}, {1000, "PAPERVIEW"}})};
    p.rx.current_block = "*PAPER_SPACE0";
    p.out = document::parse_entities(p.rec.records(), p.d, p.rx, p.skipped, p.cells);
    EXPECT_TRUE(p.out.empty());
    ASSERT_EQ(p.rx.dropped_paper_views.size(), 1u);
    EXPECT_EQ(p.rx.dropped_paper_views[0], (PaperView{"1C", true, "*PAPER_SPACE0"}));
}

struct Placing {
    ReadContext rx;
    document::LayoutMap layouts{{"*PAPER_SPACE", "Sheet"}, {"*PAPER_SPACE0", "Second"}};
    Placing() {
        rx.blocks = {{"1A", "*Paper_Space0"}, {"1B", "*Model_Space"}, {"1C", "Door"}, {"1D", "*Paper_Space"}};
    }
};

TEST(ReadDocSections, PaperLayoutRule) {
    const Placing p;
    struct Case {
        std::optional<std::string> owner;
        bool paper;
        std::optional<std::string> layout;
    };
    const std::vector<Case> cases{
        {std::nullopt, false, std::nullopt},
        {std::nullopt, true, "Default"},
        {"1a", false, "Second"},
        {" 1D ", false, "Sheet"},
        {"1B", false, std::nullopt},
        {"1B", true, "Default"},
        {"1C", false, std::nullopt},
        {"99", true, "Default"},
        {"99", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document::paper_layout(c.owner, c.paper, p.rx, p.layouts, "Default"), c.layout)
            << c.owner.value_or("-") << " " << c.paper;
}

doc::Entity line_on(std::string layer, std::uint64_t handle) {
    doc::Common common;
    common.layer = std::move(layer);
    return doc::Entity{doc::Handle{handle}, std::move(common), doc::EntityKind{doc::Line{}}};
}

TEST(ReadDocSections, PlacementCreatesLayersOnceIgnoringCase) {
    const Placing p;
    doc::Drawing d = doc::Drawing::bare();
    d.layers.push_back(doc::Layer::make("WALLS"));
    d.layouts.clear();
    d.layouts.push_back(doc::Layout::make("Second", 1));
    const std::size_t before = d.layers.size();
    EntityRecords records;
    records.push(std::make_shared<doc::Entity>(line_on("walls", 0x10)), std::nullopt, false);
    records.push(std::make_shared<doc::Entity>(line_on("Doors", 0x11)), std::nullopt, false);
    records.push(std::make_shared<doc::Entity>(line_on("DOORS", 0x12)), "1A", false);
    // Its layout "Default" is missing: dropped.
    records.push(std::make_shared<doc::Entity>(line_on("doors", 0x13)), std::nullopt, true);
    records.push(std::make_shared<doc::Entity>(line_on("walls", 0x14)), std::nullopt, false);
    document::place_entities(d, std::move(records), p.rx, p.layouts, "Default");
    ASSERT_EQ(d.layers.size(), before + 1);
    EXPECT_EQ(d.model.handles(), (std::vector<doc::Handle>{doc::Handle{0x10}, doc::Handle{0x11}, doc::Handle{0x14}}));
    EXPECT_EQ(d.layers.back().name, "Doors");
    EXPECT_EQ(d.layouts[0].paper.len(), 1u);
    EXPECT_NE(d.layouts[0].paper.get(doc::Handle{0x12}), nullptr);
}

// Owners and layers are kept once per stretch of equal records; every entity
// still answers with its own, also after two lists are joined.
TEST(ReadDocSections, RecordStretchesKeepEachEntitysOwner) {
    auto entity = [](const char* layer, std::uint64_t h) { return std::make_shared<doc::Entity>(line_on(layer, h)); };
    EntityRecords first;
    first.push(entity("A", 1), "1F", false);
    first.push(entity("A", 2), "1F", false);
    first.push(entity("B", 3), "1F", true);
    EntityRecords second;
    second.push(entity("B", 4), std::nullopt, false);
    second.push(entity("A", 5), std::nullopt, false);
    first.append(std::move(second));

    const std::vector<std::pair<std::optional<std::string>, bool>> want{
        {"1F", false}, {"1F", false}, {"1F", true}, {std::nullopt, false}, {std::nullopt, false}};
    ASSERT_EQ(first.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(first.run_of(i).owner, want[i].first) << i;
        EXPECT_EQ(first.run_of(i).paper, want[i].second) << i;
        EXPECT_EQ(first.entities[i]->handle.value, i + 1);
    }
    EXPECT_EQ(first.runs.size(), 3u);
    EXPECT_EQ(first.layers, (std::vector<std::string>{"A", "B", "B", "A"}));
}

TEST(ReadDocSections, SkippedCountsSaturateAndIgnoreZero) {
    document::Skipped counts;
    document::count_skipped(counts, "ENTITIES", 0);
    EXPECT_TRUE(counts.empty());
    document::count_skipped(counts, "ENTITIES", 3);
    document::count_skipped(counts, "ENTITIES", UINT64_MAX);
    EXPECT_EQ(counts.at("ENTITIES"), UINT64_MAX);
}

}  // namespace
