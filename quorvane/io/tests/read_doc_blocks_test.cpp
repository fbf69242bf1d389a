#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quorvane/io/dxf_read/blocks.hpp"
#include "quorvane/io/dxf_shared/arrow_blocks.hpp"
#include "read_tags.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_read;
using document::BlockRecord;
using read_test::operator+;
using read_test::parse;
using read_test::Pairs;

struct Read {
    doc::Drawing d = doc::Drawing::bare();
    ReadContext rx;
    std::uint64_t cells = 4'000'000;
    document::Skipped skipped;
    std::vector<BlockRecord> blocks;
};

void read_into(Read& r, const Pairs& section) {
    const auto rec = parse(section);
    for (auto& b : document::read_blocks(rec.all(), r.d, r.rx, r.cells, r.skipped)) r.blocks.push_back(std::move(b));
}

Pairs block(const std::string& name, const Pairs& contents, const Pairs& head = {}) {
    return Pairs{{0, "BLOCK"}, {8, "0"}, {2, name}, {10, "1"}, {20, "2"}, {30, "3"}} + head + contents +
           Pairs{{0, "ENDBLK"}};
}

Pairs line(double x) {
    return Pairs{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, std::to_string(x)}, {21, "0"}};
}

TEST(ReadDocBlocks, StrayRecordsCountedUnderBlocks) {
    struct Case {
        Pairs section;
        std::optional<std::uint64_t> count;
        std::size_t blocks;
    };
    const std::vector<Case> cases{
        {block("A", line(1)) + line(2) + block("B", line(3)), 1, 2},
        {block("A", line(1)) + Pairs{{0, "ENDBLK"}} + block("B", {}), std::nullopt, 2},
        {block("A", Pairs{{0, "VERTEX"}, {8, "0"}} + line(1)), 1, 1},  // skipped inside a block
        {Pairs{{0, "BLOCK"}, {2, "Open"}} + line(1) + line(2), std::nullopt, 1},
    };
    for (const Case& c : cases) {
        Read r;
        read_into(r, c.section);
        EXPECT_EQ(r.blocks.size(), c.blocks);
        if (c.count) {
            EXPECT_EQ(r.skipped, (document::Skipped{{"BLOCKS", *c.count}}));
        } else {
            EXPECT_TRUE(r.skipped.empty());
        }
    }
}

TEST(ReadDocBlocks, BlockRecordHead) {
    Read r;
    read_into(r, block("Door", line(1) + line(2), {{4, "A door"}, {70, "14"}, {1, "door.dwg"}}) +
                     block("Plain", {}));
    ASSERT_EQ(r.blocks.size(), 2u);
    EXPECT_EQ(r.blocks[0].name, "Door");
    EXPECT_EQ(r.blocks[0].base, (geom::Vec3{1, 2, 3}));
    EXPECT_EQ(r.blocks[0].description, "A door");
    EXPECT_EQ(r.blocks[0].flags, 12);
    EXPECT_EQ(r.blocks[0].entities.size(), 2u);
    EXPECT_EQ(r.blocks[1].description, std::nullopt);
    EXPECT_EQ(r.blocks[1].flags, 0);
    EXPECT_EQ(r.rx.xref_paths, (std::map<std::string, std::string, std::less<>>{{"DOOR", "door.dwg"}}));
    EXPECT_FALSE(r.rx.current_block);
}

struct Placed {
    doc::Drawing d = doc::Drawing::bare();
    ReadContext rx;
};

Placed place(const Pairs& section, const document::LayoutMap& layouts = {}) {
    Placed p;
    p.d.layouts.push_back(doc::Layout::make("Layout1", 1));
    p.d.layouts.push_back(doc::Layout::make("Layout2", 2));
    std::uint64_t cells = 4'000'000;
    document::Skipped skipped;
    const auto rec = parse(section);
    auto blocks = document::read_blocks(rec.all(), p.d, p.rx, cells, skipped);
    document::place_blocks(p.d, std::move(blocks), p.rx, layouts, "Layout1");
    return p;
}

TEST(ReadDocBlocks, SpaceBlocksFillTheirSpaces) {
    const Pairs on_new_layer{{0, "LINE"}, {8, "Beams"}, {11, "1"}};
    const Placed p = place(block("*Model_Space", on_new_layer) + block("*Paper_Space7", line(1)) +
                               block("*Paper_Space0", line(2) + line(3)) + block("*Paper_Space9", line(4)),
                           {{"*PAPER_SPACE0", "Layout2"}, {"*PAPER_SPACE9", "Gone"}});
    EXPECT_EQ(p.d.model.len(), 1u);
    EXPECT_NE(p.d.layer("Beams"), nullptr);
    EXPECT_EQ(p.d.layouts[0].paper.len(), 1u);  // *Paper_Space7 went to the default layout
    EXPECT_EQ(p.d.layouts[1].paper.len(), 2u);
    EXPECT_TRUE(p.d.blocks.empty());
}

TEST(ReadDocBlocks, ExternalReferenceFlags) {
    struct Case {
        std::string flags;
        std::optional<std::string> path;
        bool overlay;
        std::uint64_t entities;
    };
    const std::vector<Case> cases{
        {"4", "parts/door.dwg", false, 0},
        {"12", "parts/door.dwg", true, 0},
        {"2", std::nullopt, false, 2},
    };
    for (const Case& c : cases) {
        const Placed p = place(block("Door", line(1) + line(2), {{70, c.flags}, {1, "parts/door.dwg"}}));
        const doc::Block* b = p.d.block("Door");
        ASSERT_NE(b, nullptr) << c.flags;
        EXPECT_EQ(b->xref_path, c.path) << c.flags;
        EXPECT_EQ(b->overlay, c.overlay) << c.flags;
        EXPECT_EQ(b->entities.len(), c.entities) << c.flags;
        EXPECT_TRUE(p.rx.xref_paths.empty()) << c.flags;
    }
}

TEST(ReadDocBlocks, KeptDroppedAndReplacedBlocks) {
    Placed p;
    p.rx.table_blocks.insert("*T12");
    p.rx.block_settings["NOEXPLODE"] = BlockSettings{4, false};
    const auto rec = parse(block("*T12", line(1)) + block("*U5", line(1), {{4, "anon"}}) + block("Twice", line(1)) +
                           block("Twice", line(1) + line(2)) + block("NoExplode", {}));
    std::uint64_t cells = 4'000'000;
    document::Skipped skipped;
    auto blocks = document::read_blocks(rec.all(), p.d, p.rx, cells, skipped);
    document::place_blocks(p.d, std::move(blocks), p.rx, {}, "Layout1");
    EXPECT_EQ(p.d.block("*T12"), nullptr);
    const doc::Block* u5 = p.d.block("*U5");
    ASSERT_NE(u5, nullptr);
    EXPECT_TRUE(u5->anonymous);
    EXPECT_EQ(u5->description, "anon");
    EXPECT_EQ(u5->base_point, (geom::Vec3{1, 2, 3}));
    ASSERT_NE(p.d.block("Twice"), nullptr);
    EXPECT_EQ(p.d.block("Twice")->entities.len(), 2u);
    ASSERT_NE(p.d.block("NoExplode"), nullptr);
    EXPECT_FALSE(p.d.block("NoExplode")->explodable);
}

TEST(ReadDocBlocks, GeneratedArrowheadRecognisedOrKept) {
    ReadContext rx;
    rx.referenced_blocks.insert("_CLOSEDFILLED");
    std::uint64_t cells = 4'000'000;
    doc::Drawing d = doc::Drawing::bare();
    document::Skipped skipped;
    const auto read = [&](const Pairs& section) {
        const auto rec = parse(section);
        return document::read_blocks(rec.all(), d, rx, cells, skipped);
    };
    // The writer's blocks as a stand-in: two lines for every arrowhead kind.
    const auto generated_blocks = read(block("G", line(1) + line(2)));
    std::vector<doc::EntityKind> generated;
    for (const auto& e : generated_blocks[0].entities.entities) generated.push_back(e->kind);
    const document::ArrowKinds arrows = [&](std::uint8_t) { return std::optional{generated}; };

    const Pairs red_line2 = Pairs{{0, "LINE"}, {8, "Arrows"}, {62, "1"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}};
    struct Case {
        std::string what;
        Pairs section;
        bool dropped;
    };
    const std::vector<Case> cases{
        {"equal contents", block("_Oblique", line(1) + line(2)), true},
        {"equal apart from layer and colour", block("_OBLIQUE", line(1) + red_line2), true},
        {"one line more", block("_Oblique", line(1) + line(2) + line(3)), false},
        {"other geometry", block("_Oblique", line(1) + line(5)), false},
        {"used by a block reference", block("_closedfilled", line(1) + line(2)), false},
        {"not an arrowhead name", block("Oblique", line(1) + line(2)), false},
    };
    for (const Case& c : cases) {
        const auto blocks = read(c.section);
        ASSERT_EQ(blocks.size(), 1u) << c.what;
        EXPECT_EQ(document::regenerated_arrowhead(blocks[0], rx, arrows), c.dropped) << c.what;
    }
    // Without the writer's blocks to compare with, an arrowhead block stays.
    EXPECT_FALSE(document::regenerated_arrowhead(read(block("_Oblique", {}))[0], rx, nullptr));
}

// The writer's own arrowhead block read back is dropped; changed or used, it stays.
TEST(ReadDocBlocks, WritersArrowheadBlockDroppedOnPlacement) {
    const auto arrow = [](std::string name, bool extra_line) {
        BlockRecord b{std::move(name), {}, std::nullopt, 0, {}};
        for (doc::Entity& e : io::dxf_shared::arrow_blocks::arrow_block_entities(0))
            b.entities.push(std::make_shared<doc::Entity>(std::move(e)), std::nullopt, false);
        if (extra_line)
            b.entities.push(std::make_shared<doc::Entity>(doc::Handle{0x50}, doc::Common{}, doc::Line{}), std::nullopt,
                            false);
        return b;
    };
    struct Case {
        std::string what;
        BlockRecord block;
        bool referenced;
        bool kept;
    };
    std::vector<Case> cases;
    cases.push_back({"as generated", arrow("_ClosedFilled", false), false, false});
    cases.push_back({"one line more", arrow("_ClosedFilled", true), false, true});
    cases.push_back({"used by an INSERT", arrow("_closedfilled", false), true, true});
    for (Case& c : cases) {
        doc::Drawing d = doc::Drawing::bare();
        ReadContext rx;
        if (c.referenced) rx.referenced_blocks.insert("_CLOSEDFILLED");
        const std::string name = c.block.name;
        std::vector<BlockRecord> blocks;
        blocks.push_back(std::move(c.block));
        document::place_blocks(d, std::move(blocks), rx, {}, "Layout1");
        EXPECT_EQ(d.block(name) != nullptr, c.kept) << c.what;
    }
}

}  // namespace
