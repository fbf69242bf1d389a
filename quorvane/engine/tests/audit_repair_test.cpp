#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/engine/audit/places.hpp"
#include "quorvane/engine/audit/repair.hpp"

namespace quorvane::engine::audit {
namespace {

using doc::Drawing;
using doc::Entity;
using doc::EntityKind;
using doc::Handle;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A drawing with every required entry, whose seed lies above the handles the tests use.
Drawing clean() {
    Drawing d = Drawing::bare();
    d.handle_seed = 0x1000;
    return d;
}

Entity entity(std::uint64_t h, EntityKind kind, std::string layer = "0") {
    doc::Common c;
    c.layer = std::move(layer);
    return Entity{Handle{h}, std::move(c), std::move(kind)};
}

EntityKind line(double x = 1) { return doc::Line{{0, 0, 0}, {x, 0, 0}}; }

EntityKind insert_of(std::string block) {
    doc::Insert i;
    i.block = std::move(block);
    return doc::Boxed<doc::Insert>(std::move(i));
}

EntityKind text_in(std::string style) {
    doc::Text t;
    t.style = std::move(style);
    return doc::Boxed<doc::Text>(std::move(t));
}

void add_block(Drawing& d, const std::string& name, std::vector<Entity> entities) {
    doc::Block b = doc::Block::make(name);
    for (Entity& e : entities) b.entities.push(std::move(e));
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
}

std::vector<std::string> lines(const std::vector<Issue>& found) {
    std::vector<std::string> out;
    for (const Issue& i : found) out.push_back(Report{{i}, true}.message().substr(0, Report{{i}, true}.message().find('\n')));
    return out;
}

TEST(AuditRepair, ACleanDrawingHasNoFinding) {
    Drawing d = clean();
    d.model.push(entity(0x40, line()));
    EXPECT_TRUE(repair(d).empty());
}

TEST(AuditRepair, AnEmptyDrawingGetsEveryRequiredEntryInOrder) {
    Drawing d;
    const auto found = repair(d);
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(lines(found)[0], "tables: the layer \"0\" is missing (recreated with default properties)");
    EXPECT_EQ(found[7].message, "the table style \"Standard\" is missing");
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].name, "0");
    ASSERT_EQ(d.linetypes.size(), 3u);
    EXPECT_EQ(d.linetypes[0].name, "ByBlock");
    EXPECT_EQ(d.linetypes[2].description, "Solid line");
    EXPECT_EQ(d.text_styles.size() + d.dim_styles.size() + d.mleader_styles.size() + d.table_styles.size(), 4u);
}

// Each case changes a clean drawing and lists the messages the pass must give.
struct TableCase {
    const char* name;
    std::function<void(Drawing&)> change;
    std::vector<std::string> messages;
};

TEST(AuditRepair, TablesAndCurrentNames) {
    const TableCase cases[] = {
        {"blank-padded layer 0 is not layer 0",
         [](Drawing& d) { d.layers[0].name = " 0"; },
         {"the layer \"0\" is missing"}},
        {"upper-case BYLAYER counts",
         [](Drawing& d) { d.linetypes[1].name = "BYLAYER"; },
         {}},
        {"linetype names fold ASCII case",
         [](Drawing& d) {
             d.linetypes.push_back(doc::Linetype::simple("DASHED", "", {}));
             d.layers[0].linetype = "dashed";
         },
         {}},
        {"missing linetype of a layer",
         [](Drawing& d) { d.layers[0].linetype = "Hidden"; },
         {"layer \"0\" uses linetype \"Hidden\", which doesn't exist"}},
        {"empty text style of a dimension style",
         [](Drawing& d) { d.dim_styles[0].text_style = ""; },
         {"dimension style \"Standard\" uses text style \"\", which doesn't exist"}},
        {"missing text style of a multileader style",
         [](Drawing& d) { d.mleader_styles[0].text_style = "Notes"; },
         {"multileader style \"Standard\" uses text style \"Notes\", which doesn't exist"}},
        {"current layer that is a number",
         [](Drawing& d) { d.header.set("CLAYER", doc::HVal::integer(3)); },
         {"the current layer (CLAYER) is a value that is not a name, which doesn't exist"}},
        {"current linetype in another case",
         [](Drawing& d) { d.header.set("CELTYPE", doc::HVal::str("bylayer")); },
         {}},
        {"current table style missing",
         [](Drawing& d) { d.header.set("CTABLESTYLE", doc::HVal::str("Grid")); },
         {"the current table style (CTABLESTYLE) is \"Grid\", which doesn't exist"}},
    };
    for (const TableCase& c : cases) {
        Drawing d = clean();
        c.change(d);
        std::vector<std::string> got;
        for (const Issue& i : repair(d)) got.push_back(i.message);
        EXPECT_EQ(got, c.messages) << c.name;
        EXPECT_TRUE(repair(d).empty()) << c.name << ": a second pass still finds something";
    }
    Drawing d = clean();
    d.header.set("CLAYER", doc::HVal::integer(3));
    repair(d);
    EXPECT_EQ(*d.header.get("CLAYER")->get_str(), "0");
}

TEST(AuditRepair, HandleSeed) {
    Drawing d = clean();
    d.model.push(entity(0x2A, line()));
    d.handle_seed = 0x2A;
    const auto found = repair(d);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].message, "the next handle (2A) is not above the largest one in use (2A)");
    EXPECT_EQ(d.handle_seed, 0x2Bu);
    EXPECT_TRUE(repair(d).empty());

    Drawing empty = clean();
    empty.handle_seed = 1;
    EXPECT_TRUE(repair(empty).empty());
    Drawing top = clean();
    top.model.push(entity(Drawing::HANDLE_CEILING, line()));
    EXPECT_TRUE(repair(top).empty());
}

TEST(AuditRepair, UnusableGeometryIsRemoved) {
    struct Case {
        EntityKind kind;
        std::string message;  // empty: the entity passes
    };
    doc::Ellipse flat{{0, 0, 0}, {1, 0, 0}, 0.0, 0, 0};
    doc::Ellipse fine{{0, 0, 0}, {1, 0, 0}, 0.5, 0, 0};
    const Case cases[] = {
        {doc::Line{{1, 2, 0}, {1, 2, 0}}, "Line has zero length"},
        {doc::Circle{{0, 0, 0}, 0.0}, "Circle has no radius"},
        {doc::Circle{{0, 0, 0}, -1.0}, "Circle has no radius"},
        {doc::Arc{{0, 0, 0}, Inf, 0, 1}, "Arc has infinite or undefined numbers"},
        {doc::Boxed<doc::Ellipse>(flat), "Ellipse has no size"},
        {doc::Boxed<doc::Ellipse>(fine), ""},
    };
    for (const Case& c : cases) {
        Drawing d = clean();
        d.model.push(entity(0x2F, c.kind));
        const auto found = repair(d);
        if (c.message.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.message;
        EXPECT_EQ(lines(found)[0], "Model: object 2F: " + c.message + " (removed)");
        EXPECT_EQ(d.model.len(), 0u);
    }
    Drawing d = clean();
    Entity thick = entity(0x30, doc::Circle{{0, 0, 0}, 1.0});
    thick.common.thickness = NaN;
    d.model.push(thick);
    EXPECT_EQ(repair(d).at(0).message, "Circle has infinite or undefined numbers");
}

TEST(AuditRepair, RepeatedAndMissingHandlesGetFreshOnes) {
    Drawing d = clean();
    d.model.push(entity(0x40, line()));
    d.layouts[0].paper.push(entity(0x40, line(2)));
    d.layouts[0].paper.push(entity(0x41, line(3)));
    add_block(d, "B", {entity(0x41, line(4)), entity(0, line(5))});
    const auto found = repair(d);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(lines(found)[0], "layout Layout1: object 40: Line has the same handle as another object (given a new handle)");
    EXPECT_EQ(lines(found)[1], "block B: object 41: Line has the same handle as another object (given a new handle)");
    EXPECT_EQ(lines(found)[2], "block B: object 0: Line has no handle (given a new handle)");
    // The rehandled line moved to the end of its layout under a handle above all in use.
    const auto handles = d.layouts[0].paper.handles();
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].value, 0x41u);
    EXPECT_GE(handles[1].value, 0x1000u);
    EXPECT_EQ(d.model.handles().at(0).value, 0x40u);
    EXPECT_EQ(all_handles(d).size(), 5u);
}

TEST(AuditRepair, MissingBlocksLayersAndStyles) {
    Drawing d = clean();
    for (std::uint64_t h = 0x50; h < 0x53; ++h) d.model.push(entity(h, insert_of("Door")));
    d.model.push(entity(0x53, insert_of("Window")));
    d.model.push(entity(0x54, line(), "Walls"));
    d.model.push(entity(0x55, line(), "WALLS"));
    d.model.push(entity(0x56, line(), ""));
    d.model.push(entity(0x57, line(), " "));
    d.model.push(entity(0x58, text_in("Title")));
    d.model.push(entity(0x59, text_in("standard")));
    std::vector<std::string> got;
    for (const Issue& i : repair(d)) got.push_back(i.location + ": " + i.message + " (" + i.fix + ")");
    const std::vector<std::string> want = {
        "tables: 3 block references to \"Door\", which has no definition (created an empty block definition)",
        "tables: 1 block reference to \"Window\", which has no definition (created an empty block definition)",
        "tables: layer \"Walls\" is used by objects but doesn't exist (created with default properties)",
        "Model: 2 objects use layer no name, which doesn't exist (put on layer 0)",
        "Model: 1 object uses text style \"Title\", which doesn't exist (set to Standard)",
    };
    EXPECT_EQ(got, want);
    EXPECT_NE(d.block("Door"), nullptr);
    EXPECT_EQ(d.entity(Handle{0x56})->common.layer, "0");
    EXPECT_EQ(doc::kind_get<doc::Text>(d.entity(Handle{0x58})->kind).style, "Standard");
    EXPECT_EQ(doc::kind_get<doc::Text>(d.entity(Handle{0x59})->kind).style, "standard");
}

TEST(AuditRepair, DimensionAndViewportReferences) {
    Drawing d = clean();
    doc::Dimension dim;
    dim.block = "*D9";
    dim.assoc.push_back(doc::DimAssoc{"defpt", Handle{0x99}, {}});
    d.model.push(entity(0x60, doc::Boxed<doc::Dimension>(dim)));
    doc::Viewport vp;
    vp.clip = Handle{0x61};
    vp.frozen_layers = {"0", "Gone"};
    d.layouts[0].paper.push(entity(0x61, doc::Boxed<doc::Viewport>(vp)));
    std::vector<std::string> got;
    for (const Issue& i : repair(d)) got.push_back(i.message);
    EXPECT_EQ(got, (std::vector<std::string>{"dimension's block \"*D9\" doesn't exist",
                                             "dimension is associated with an object that doesn't exist",
                                             "viewport lists layer settings for layers that don't exist",
                                             "viewport's clip boundary doesn't exist"}));
    const auto& kept = doc::kind_get<doc::Viewport>(d.entity(Handle{0x61})->kind);
    EXPECT_FALSE(kept.clip);
    EXPECT_EQ(kept.frozen_layers, std::vector<std::string>{"0"});
    EXPECT_TRUE(doc::kind_get<doc::Dimension>(d.entity(Handle{0x60})->kind).assoc.empty());
}

TEST(AuditRepair, BlockCycles) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::string>>> blocks;  // block -> referenced names
        std::vector<std::string> found;                                        // "location: message"
    };
    const Case cases[] = {
        {"self", {{"A", {"A"}}}, {"block A: block contains a reference to itself"}},
        {"two steps", {{"A", {"B"}}, {"B", {"A"}}},
         {"block B: reference to block \"A\" makes the block contain itself"}},
        {"case-folded name", {{"A", {}}, {"B", {"a"}}, {"C", {}}}, {}},
        {"twice to itself", {{"A", {"A", "A"}}},
         {"block A: block contains a reference to itself", "block A: block contains a reference to itself"}},
        {"downwards only", {{"A", {"B", "C"}}, {"B", {"C"}}, {"C", {}}}, {}},
        {"folded cycle", {{"A", {"b"}}, {"B", {"A"}}},
         {"block B: reference to block \"A\" makes the block contain itself"}},
    };
    for (const Case& c : cases) {
        Drawing d = clean();
        std::uint64_t h = 0x100;
        for (const auto& [name, refs] : c.blocks) {
            std::vector<Entity> es;
            for (const std::string& r : refs) es.push_back(entity(h++, insert_of(r)));
            add_block(d, name, std::move(es));
        }
        std::vector<std::string> got;
        for (const Issue& i : repair(d))
            if (i.kind == "blockCycle") got.push_back(i.location + ": " + i.message);
        EXPECT_EQ(got, c.found) << c.name;
        EXPECT_TRUE(repair(d).empty()) << c.name << ": a cycle is left";
    }
}

TEST(AuditRepair, GroupsAndConstraints) {
    Drawing d = clean();
    d.model.push(entity(0x70, line()));
    d.groups.push_back(doc::Group{"Doors", "", true, {Handle{0x71}, Handle{0x72}}});
    d.groups.push_back(doc::Group{"One", "", true, {Handle{0x70}, Handle{0x73}}});
    d.groups.push_back(doc::Group{"Kept", "", true, {Handle{0x70}}});
    const auto fix = doc::ConstraintKind::plain(doc::ConstraintKind::Kind::Fix);
    d.constraints.push_back(doc::Constraint{1, fix, {{Handle{0x70}, {}}, {Handle{0x74}, {}}}, "", ""});
    d.constraints.push_back(doc::Constraint{2, fix, {}, "", ""});
    d.constraints.push_back(doc::Constraint{3, fix, {{Handle{0x70}, {}}}, "", ""});
    const auto found = repair(d);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].message, "group \"Doors\" lists 2 objects that don't exist");
    EXPECT_EQ(found[1].message, "group \"One\" lists 1 object that doesn't exist");
    EXPECT_EQ(lines(found)[2], "constraints: object 74: constraint 1 refers to an object that doesn't exist (constraint removed)");
    ASSERT_EQ(d.constraints.size(), 2u);
    EXPECT_EQ(d.constraints[0].id, 2u);
    EXPECT_EQ(d.groups[2].members.size(), 1u);
}

}  // namespace
}  // namespace quorvane::engine::audit
