#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quorvane/io/dxf_write/dim_blocks.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write::blocks;

doc::Entity dim_entity(std::uint64_t handle, std::optional<std::string> block) {
    doc::Dimension d;
    d.block = std::move(block);
    return doc::Entity{doc::Handle{handle}, doc::Common{}, doc::EntityKind{d}};
}

void add_block(doc::Drawing& d, const std::string& name, std::vector<doc::Entity> entities = {}) {
    auto b = std::make_shared<doc::Block>();
    b->name = name;
    b->anonymous = true;
    for (auto& e : entities) b->entities.push(std::move(e));
    d.blocks[name] = b;
}

TEST(WriteDimBlocks, PlanClaimsUnusedDimensionBlocksOnce) {
    doc::Drawing d = doc::Drawing::bare();
    add_block(d, "*D5");
    add_block(d, "*d3");
    add_block(d, "*D7");
    add_block(d, "*D8");
    add_block(d, "Plain");
    // *D7 is inserted somewhere, *D8 is named by a dimension inside a block.
    add_block(d, "Holder", {doc::Entity{doc::Handle{0x90}, doc::Common{}, doc::EntityKind{doc::Insert{"*D7"}}},
                            dim_entity(0x91, "*D8")});
    d.model.push(dim_entity(0x10, "*D5"));
    d.model.push(dim_entity(0x11, "*D5"));
    d.model.push(dim_entity(0x12, "*D3"));
    d.model.push(dim_entity(0x13, "*D7"));
    d.model.push(dim_entity(0x14, std::nullopt));

    const DimBlockPlan plan = dim_block_plan(d);
    EXPECT_EQ(plan.candidates, (std::set<std::string>{"*D3", "*D5"}));
    ASSERT_EQ(plan.reuse.size(), 2u);
    EXPECT_EQ(plan.reuse.at(doc::Handle{0x10})->name, "*D5");
    EXPECT_EQ(plan.reuse.at(doc::Handle{0x12})->name, "*d3");
    EXPECT_FALSE(plan.reuse.contains(doc::Handle{0x11}));

    doc::Drawing empty = doc::Drawing::bare();
    empty.model.push(dim_entity(0x10, "*D1"));
    const DimBlockPlan none = dim_block_plan(empty);
    EXPECT_TRUE(none.candidates.empty());
    EXPECT_TRUE(none.reuse.empty());
}

// Dimension records the model keeps unread still name their block: a block
// left out of the file for them makes other readers delete the dimension.
TEST(WriteDimBlocks, PlanLeavesBlocksThatKeptRecordsName) {
    const auto kept = [](std::uint64_t handle, std::string type, std::string block) {
        doc::Unknown u;
        u.dxf_type = std::move(type);
        u.tags = {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"}, {2, std::move(block)}, {1001, "APP"},
                  {1000, "*D6"}};
        return doc::Entity{doc::Handle{handle}, doc::Common{}, doc::EntityKind{std::move(u)}};
    };
    doc::Drawing d = doc::Drawing::bare();
    for (const char* name : {"*D2", "*D4", "*D6", "*D8"}) add_block(d, name);
    d.model.push(kept(0x20, "ARC_DIMENSION", "*D2"));
    add_block(d, "Holder", {kept(0x21, "LARGE_RADIAL_DIMENSION", "*d4")});
    d.model.push(dim_entity(0x22, "*D8"));

    const DimBlockPlan plan = dim_block_plan(d);
    // "*D6" appears only in extended data, which names no block.
    EXPECT_EQ(plan.candidates, (std::set<std::string>{"*D6", "*D8"}));
    ASSERT_EQ(plan.reuse.size(), 1u);
    EXPECT_EQ(plan.reuse.at(doc::Handle{0x22})->name, "*D8");
}

TEST(WriteDimBlocks, GeometryBecomesLinesSolidsAndText) {
    doc::DimStyle style;
    style.dim_line_color = color::Color::index(1);
    style.ext_line_color = color::Color::index(2);
    style.text_color = color::Color::index(3);
    style.text_fill_color = color::Color::index(4);
    style.text_style = "Dims";
    render::dim::DimGeometry g;
    g.lines = {{{0, 0}, {10, 0}, {10, 1}}, {{0, -1}, {0, 2}}, {{4, 1}, {6, 1}}, {{0, 0}}};
    using Role = render::dim::LineRole;
    g.roles = {Role::Dim, Role::Ext, Role::Dim};
    g.fills = {{{0, 0}, {1, 0.2}, {1, -0.2}}, {{0, 0}, {1, 0}}};
    g.text_fill = {{4, 1}, {6, 1}, {6, 2}, {4, 2}};
    g.text_marks = {2};
    g.text_pos = {5, 1.5};
    g.text_height = 2.5;
    g.rotation = 0.25;
    g.contents = "10";
    g.text = "10";

    struct Want {
        std::size_t kind;
        int color;
    };
    auto check = [](const std::vector<doc::Entity>& out, const std::vector<Want>& want) {
        ASSERT_EQ(out.size(), want.size());
        for (std::size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].kind.index(), want[k].kind) << k;
            EXPECT_EQ(out[k].common.color, color::Color::index(static_cast<std::uint8_t>(want[k].color))) << k;
            EXPECT_EQ(out[k].common.layer, "Dim") << k;
            EXPECT_EQ(out[k].handle, doc::Handle{}) << k;
        }
    };
    using K = doc::EntityKind;
    style.text_fill = 1;
    check(block_entities(g, style, "Dim"), {{K::LineKind, 1}, {K::LineKind, 1}, {K::LineKind, 2}, {K::SolidKind, 1},
                                            {K::LineKind, 1}, {K::MTextKind, 3}});
    style.text_fill = 2;
    const auto out = block_entities(g, style, "Dim");
    check(out, {{K::LineKind, 1}, {K::LineKind, 1}, {K::LineKind, 2}, {K::SolidKind, 1}, {K::SolidKind, 4},
                {K::LineKind, 1}, {K::MTextKind, 3}});
    const auto& fill = doc::unboxed(std::get<K::SolidKind>(out[4].kind));
    EXPECT_EQ(fill.corners[2], (geom::Vec3{4, 2, 0}));
    EXPECT_EQ(fill.corners[3], (geom::Vec3{6, 2, 0}));
    const auto& text = doc::kind_get<doc::MText>(out[6].kind);
    EXPECT_EQ(text.contents, "10");
    EXPECT_EQ(text.style, "Dims");
    EXPECT_EQ(text.attach, 5);
    EXPECT_EQ(text.insert, (geom::Vec3{5, 1.5, 0}));

    g.contents.clear();
    EXPECT_EQ(block_entities(g, style, "Dim").size(), 6u);
}

}  // namespace
}  // namespace quorvane::io
