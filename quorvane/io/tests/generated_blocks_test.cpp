#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/io/dxf_shared/arrow_blocks.hpp"
#include "quorvane/io/dxf_write/table_blocks.hpp"

namespace {

using namespace quorvane;
using namespace quorvane::io::dxf_write::blocks;
using namespace quorvane::io::dxf_shared::arrow_blocks;

geom::Vec3 at(double x, double y) { return {x, y, 0.0}; }

// "L" for a line, "S" for a solid, "M" for an mtext, in order.
std::string kinds(const std::vector<doc::Entity>& es) {
    std::string out;
    for (const doc::Entity& e : es) {
        if (std::holds_alternative<doc::Line>(e.kind)) out += 'L';
        else if (e.kind.index() == doc::EntityKind::SolidKind) out += 'S';
        else if (doc::kind_is<doc::MText>(e.kind)) out += 'M';
        else out += '?';
    }
    return out;
}

const doc::Solid& solid(const doc::Entity& e) {
    return doc::unboxed(std::get<doc::EntityKind::SolidKind>(e.kind));
}

TEST(WriteArrowBlocks, ShapeBecomesLinesThenSolids) {
    struct Case {
        const char* what;
        ArrowShape shape;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"triangles only, two points left over",
         {{}, {{0, 0}, {-1, 0.1}, {-1, -0.1}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
         "SS"},
        {"polylines only", {{{{0, 0}, {1, 1}, {2, 0}}, {{5, 5}}, {}}, {}}, "LL"},
        {"both", {{{{0, 0}, {-1, 0}}}, {{0, 0}, {-1, 0.1}, {-1, -0.1}}}, "LS"},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        const auto es = arrow_entities(c.shape);
        EXPECT_EQ(kinds(es), c.want) << c.what;
        for (const doc::Entity& e : es) {
            EXPECT_EQ(e.handle, doc::Handle{}) << c.what;
            EXPECT_EQ(e.common.layer, "0");
            EXPECT_EQ(e.common.color, color::Color::by_block());
            doc::Common rest = e.common;
            rest.color = doc::Common{}.color;
            EXPECT_EQ(rest, doc::Common{}) << c.what;
        }
    }
    const auto solids = arrow_entities(cases[0].shape);
    const std::array<geom::Vec3, 4> first{at(0, 0), at(-1, 0.1), at(-1, -0.1), at(-1, -0.1)};
    EXPECT_EQ(solid(solids[0]).corners, first);
    const auto lines = arrow_entities(cases[1].shape);
    EXPECT_EQ(std::get<doc::Line>(lines[1].kind), (doc::Line{at(1, 1), at(2, 0)}));
}

TEST(WriteArrowBlocks, SameEntitiesOnEveryCall) {
    for (std::uint8_t kind = 0; kind < 20; ++kind) EXPECT_EQ(arrow_block_entities(kind), arrow_block_entities(kind));
}

TEST(WriteArrowBlocks, TableShapeBecomesSolidsLinesAndTexts) {
    doc::Drawing d = doc::Drawing::bare();
    d.text_styles.emplace_back().name = "NOTES";
    TableShape shape;
    shape.texts = {
        {"notes", "A1", 0, 0, {1, 2}, 0.2, color::Color::index(3), 5},
        {"Standard", "", 0, 1, {0, 0}, 0.2, color::Color::index(3), 1},
        {"Missing", "B1", 1, 0, {4, 2}, 0.3, color::Color::by_layer(), 9},
    };
    shape.segments = {{{0, 0}, {10, 0}, color::Color::index(2), doc::Lineweight::mm100(50)}};
    shape.fills = {{{geom::Vec2{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color::Color::index(4)}};
    const auto es = table_entities(d, shape, "Tables");
    ASSERT_EQ(kinds(es), "SLMM");
    for (const doc::Entity& e : es) EXPECT_EQ(e.common.layer, "Tables");

    const std::array<geom::Vec3, 4> corners{at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
    EXPECT_EQ(solid(es[0]).corners, corners);
    EXPECT_EQ(es[0].common.color, color::Color::index(4));
    EXPECT_EQ(es[1].common.color, color::Color::index(2));
    EXPECT_EQ(es[1].common.lineweight, doc::Lineweight::mm100(50));
    EXPECT_EQ(es[0].common.lineweight, doc::Lineweight::ByLayer);

    doc::MText first;
    first.style = "notes";
    first.contents = "A1";
    first.insert = at(1, 2);
    first.height = 0.2;
    first.attach = 5;
    EXPECT_EQ(doc::kind_get<doc::MText>(es[2].kind), first);
    EXPECT_EQ(es[2].common.color, color::Color::index(3));
    EXPECT_EQ(doc::kind_get<doc::MText>(es[3].kind).style, "Standard");
    EXPECT_EQ(doc::kind_get<doc::MText>(es[3].kind).attach, 9);
    EXPECT_EQ(es[3].common.color, color::Color::by_layer());
}

TEST(WriteArrowBlocks, TableBlockDoesNotDependOnWhereTheTableStands) {
    const doc::Drawing d = doc::Drawing::bare();
    doc::Table table;
    table.col_widths = {2.0, 3.0};
    table.row_heights = {1.0};
    table.cells = {{doc::TableCell{}, doc::TableCell{}}};
    table.cells[0][0].text = "a";
    table.cells[0][1].text = "b";
    doc::Table moved = table;
    moved.insert = {100.0, 50.0, 0.0};
    EXPECT_EQ(table_block_entities(d, moved, "0"), table_block_entities(d, table, "0"));
}

}  // namespace
