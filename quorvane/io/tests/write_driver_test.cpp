#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ostrel/dxf/writer.hpp"
#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/entities/circle.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/hatch.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/doc/entities/line.hpp"
#include "quorvane/doc/entities/mleader.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/object_records.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write;
using ext_test::make_tags;
using ext_test::Pairs;
using ext_test::pairs_of;
using ostrel::dxf::version::Version;

doc::Entity make(std::uint64_t handle, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{handle}, doc::Common{}, std::move(kind)};
}

doc::Entity viewport(std::uint64_t handle, std::uint32_t id) {
    doc::Viewport vp;
    vp.id = id;
    vp.width = 10.0;
    vp.height = 10.0;
    return make(handle, vp);
}

doc::Drawing empty_drawing() {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    return d;
}

Pairs written(const doc::Drawing& d, Version v = Version::R2018) {
    return pairs_of(sections::tags_for(d, v, v, false));
}

// The names of the sections in file order, then "EOF" when the list ends with it.
std::vector<std::string> section_names(const Pairs& p) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (p[k] == Pairs::value_type{0, "SECTION"}) out.push_back(p[k + 1].second);
    }
    if (!p.empty() && p.back() == Pairs::value_type{0, "EOF"}) out.push_back("EOF");
    return out;
}

// The pairs of the section named `name`, frame left out.
Pairs section(const Pairs& p, const std::string& name) {
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (p[k] != Pairs::value_type{0, "SECTION"} || p[k + 1].second != name) continue;
        Pairs out;
        for (std::size_t j = k + 2; j < p.size() && p[j] != Pairs::value_type{0, "ENDSEC"}; ++j) out.push_back(p[j]);
        return out;
    }
    return {};
}

// Each record of a list: its pairs from a group 0 up to the next.
std::vector<Pairs> records(const Pairs& p) {
    std::vector<Pairs> out;
    for (const auto& pair : p) {
        if (pair.first == 0) out.emplace_back();
        if (!out.empty()) out.back().push_back(pair);
    }
    return out;
}

std::string first(const Pairs& record, int code) {
    for (const auto& [c, t] : record) {
        if (c == code) return t;
    }
    return {};
}

bool has(const Pairs& record, int code, const std::string& text) {
    for (const auto& pair : record) {
        if (pair == Pairs::value_type{code, text}) return true;
    }
    return false;
}

std::uint64_t value(const std::string& hex) { return doc::Handle::parse_hex(hex).value_or(doc::Handle{}).value; }

// The BLOCK records of BLOCKS with the handles of the entities each block holds.
struct BlockSeen {
    std::string name;
    Pairs head;
    Pairs end;
    std::vector<std::string> entities;
};

std::vector<BlockSeen> blocks_of(const Pairs& p) {
    std::vector<BlockSeen> out;
    for (const Pairs& r : records(section(p, "BLOCKS"))) {
        if (r[0].second == "BLOCK") {
            out.push_back(BlockSeen{first(r, 2), r, {}, {}});
        } else if (r[0].second == "ENDBLK") {
            out.back().end = r;
        } else if (!out.empty()) {
            out.back().entities.push_back(first(r, 5));
        }
    }
    return out;
}

TEST(WriteDriver, EmptyDrawingHasEverySectionAndOnlyTheModelBlock) {
    const Pairs p = written(empty_drawing());
    const std::vector<std::string> want = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "EOF"};
    EXPECT_EQ(section_names(p), want);
    const Pairs header = section(p, "HEADER");
    EXPECT_FALSE(has(header, 9, "$EXTMIN"));
    EXPECT_FALSE(has(header, 9, "$EXTMAX"));
    ASSERT_GE(header.size(), 4u);
    EXPECT_EQ(header[0], (Pairs::value_type{9, "$ACADVER"}));
    EXPECT_EQ(header[1], (Pairs::value_type{1, "AC1032"}));
    EXPECT_EQ(header[header.size() - 2], (Pairs::value_type{9, "$HANDSEED"}));

    std::vector<Pairs> block_records;
    for (const Pairs& r : records(section(p, "TABLES"))) {
        if (r[0].second == "BLOCK_RECORD") block_records.push_back(r);
    }
    ASSERT_EQ(block_records.size(), 1u);
    EXPECT_EQ(first(block_records[0], 2), "*Model_Space");
    EXPECT_NE(first(block_records[0], 340), "0");

    const auto blocks = blocks_of(p);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].name, "*Model_Space");
    EXPECT_EQ(first(blocks[0].head, 330), first(block_records[0], 5));
    EXPECT_TRUE(blocks[0].entities.empty());
    EXPECT_TRUE(section(p, "ENTITIES").empty());
}

TEST(WriteDriver, HandseedIsAboveEveryWrittenHandle) {
    doc::Drawing d = empty_drawing();
    d.model.push(make(0x30, doc::Line{}));
    d.layouts.push_back(doc::Layout::make("A", 1));
    const Pairs p = written(d);
    std::uint64_t seed = 0;
    std::uint64_t highest = 0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (p[k] == Pairs::value_type{9, "$HANDSEED"}) {
            seed = value(p[++k].second);  // its value is a group 5 too
            continue;
        }
        if (p[k].first == 5 || p[k].first == 105) highest = std::max(highest, value(p[k].second));
    }
    EXPECT_GT(seed, highest);
    EXPECT_GE(highest, 0x1131u);
}

TEST(WriteDriver, FirstPaperLayoutEntitiesFollowModelEntitiesInEntities) {
    doc::Drawing d = empty_drawing();
    d.model.push(make(0x30, doc::Line{}));
    d.layouts.push_back(doc::Layout::make("A", 1));
    d.layouts[0].paper.push(make(0x31, doc::Line{}));
    const Pairs p = written(d);
    const auto blocks = blocks_of(p);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].name, "*Paper_Space");
    EXPECT_TRUE(has(blocks[1].head, 67, "1"));
    EXPECT_TRUE(has(blocks[1].end, 67, "1"));
    EXPECT_FALSE(has(blocks[0].head, 67, "1"));
    EXPECT_TRUE(blocks[1].entities.empty());

    const std::vector<Pairs> ents = records(section(p, "ENTITIES"));
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_EQ(first(ents[0], 5), "30");
    EXPECT_FALSE(has(ents[0], 67, "1"));
    EXPECT_EQ(first(ents[0], 330), first(blocks[0].head, 330));
    EXPECT_EQ(first(ents[1], 5), "31");
    EXPECT_TRUE(has(ents[1], 67, "1"));
    EXPECT_EQ(first(ents[1], 330), first(blocks[1].head, 330));
}

TEST(WriteDriver, FurtherLayoutsAreNumberedBlocksWithTheSheetViewportFirst) {
    doc::Drawing d = empty_drawing();
    for (int k = 0; k < 3; ++k) d.layouts.push_back(doc::Layout::make("L" + std::to_string(k), k + 1));
    d.layouts[1].paper.push(make(0x40, doc::Line{}));
    d.layouts[1].paper.push(viewport(0x41, 2));
    d.layouts[1].paper.push(viewport(0x42, 1));
    d.layouts[2].paper.push(make(0x50, doc::Line{}));
    const auto blocks = blocks_of(written(d));
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[1].name, "*Paper_Space");
    EXPECT_EQ(blocks[2].name, "*Paper_Space0");
    EXPECT_EQ(blocks[3].name, "*Paper_Space1");
    // The generated overall view may stand in front; the order of the rest is fixed.
    const std::vector<std::string>& got = blocks[2].entities;
    const std::vector<std::string> tail(got.end() - 3, got.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"42", "40", "41"}));
    EXPECT_EQ(blocks[3].entities.back(), "50");
}

TEST(WriteDriver, ExtentsAreWrittenOnlyWhenUsable) {
    doc::Drawing d = empty_drawing();
    doc::Line line;
    line.a = {1.0, 2.0, 0.0};
    line.b = {4.0, 6.0, 0.0};
    d.model.push(make(0x30, line));
    const Pairs header = section(written(d), "HEADER");
    EXPECT_TRUE(has(header, 9, "$EXTMIN"));
    EXPECT_TRUE(has(header, 9, "$EXTMAX"));
}

TEST(WriteDriver, UserBlocksGetRecordsAndDefinitions) {
    doc::Drawing d = empty_drawing();
    doc::Block b = doc::Block::make("*U5");
    b.base_point = {1.0, 2.0, 3.0};
    b.description = "shown";
    b.explodable = false;
    b.entities.push(make(0x60, doc::Line{}));
    d.blocks["*U5"] = std::make_shared<const doc::Block>(std::move(b));
    const Pairs p = written(d);
    std::vector<Pairs> block_records;
    for (const Pairs& r : records(section(p, "TABLES"))) {
        if (r[0].second == "BLOCK_RECORD") block_records.push_back(r);
    }
    ASSERT_EQ(block_records.size(), 2u);
    EXPECT_EQ(first(block_records[1], 2), "*U5");
    EXPECT_EQ(first(block_records[1], 340), "0");
    EXPECT_EQ(first(block_records[1], 280), "0");
    const auto blocks = blocks_of(p);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(first(blocks[1].head, 70), "1");
    EXPECT_EQ(first(blocks[1].head, 4), "shown");
    EXPECT_EQ(first(blocks[1].head, 330), first(block_records[1], 5));
    EXPECT_EQ(blocks[1].entities, std::vector<std::string>{"60"});
}

TEST(WriteDriver, HeaderAndRecordReleasesSteerTheirOwnParts) {
    struct Case {
        Version header;
        Version records;
        std::string acadver;
        bool counts;
    };
    const std::vector<Case> cases = {
        {Version::R2000, Version::R2000, "AC1015", false},
        {Version::R2004, Version::R2004, "AC1018", true},
        {Version::R2000, Version::R2018, "AC1015", true},
    };
    for (const Case& k : cases) {
        const Pairs p = pairs_of(sections::tags_for(empty_drawing(), k.header, k.records, false));
        EXPECT_EQ(first(section(p, "HEADER"), 1), k.acadver);
        const std::vector<Pairs> classes = records(section(p, "CLASSES"));
        ASSERT_FALSE(classes.empty());
        for (const Pairs& r : classes) {
            const auto at90 = std::find_if(r.begin(), r.end(), [](const auto& t) { return t.first == 90; });
            ASSERT_NE(at90, r.end());
            const bool counted = at90 + 1 != r.end() && (at90 + 1)->first == 91;
            EXPECT_EQ(counted, k.counts) << k.acadver << " " << first(r, 1);
            if (!k.counts) EXPECT_TRUE(first(r, 91).empty());
        }
    }
}

TEST(WriteDriver, BackupAndBridgeNameRelease2000) {
    const doc::Drawing d = empty_drawing();
    const std::string text = write(d).text;
    const std::size_t at = text.find("$ACADVER");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find("AC1015"), text.find("AC", at + 8));
    const std::string bridge = dwg_bridge(d, Version::R2018);
    EXPECT_EQ(bridge.find("AC1015"), bridge.find("AC", bridge.find("$ACADVER") + 8));
    EXPECT_EQ(bridge.find("AC1032"), std::string::npos);
}

// A drawing that touches the plan's handle-issuing steps: styles, dimension
// and table blocks, associativity, hatch reactors, paper views, layer states,
// scales and plot styles.
doc::Drawing busy_drawing() {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    doc::Line line;
    line.a = {0.0, 0.0, 0.0};
    line.b = {10.0, 0.0, 0.0};
    d.model.push(make(0x30, line));
    doc::Circle circle;
    circle.radius = 2.0;
    doc::Entity round = make(0x31, circle);
    round.common.plot_style = "Thin";
    d.model.push(round);
    doc::Dimension dim;
    dim.first_measured = {0.0, 0.0, 0.0};
    dim.second_measured = {10.0, 0.0, 0.0};
    dim.assoc.push_back(doc::DimAssoc{"p13", doc::Handle{0x30}, doc::AssocSnap::plain(doc::AssocSnap::Kind::Start)});
    dim.assoc.push_back(doc::DimAssoc{"p14", doc::Handle{0x30}, doc::AssocSnap::plain(doc::AssocSnap::Kind::End)});
    d.model.push(make(0x32, dim));
    doc::Hatch hatch;
    hatch.solid = true;
    hatch.associative = true;
    doc::HatchLoop loop;
    loop.outer = true;
    loop.vertices = {geom::PolyVertex{{0.0, 0.0}, 0.0, 0.0, 0.0}, geom::PolyVertex{{1.0, 0.0}, 0.0, 0.0, 0.0},
                     geom::PolyVertex{{1.0, 1.0}, 0.0, 0.0, 0.0}};
    loop.sources = {doc::Handle{0x31}};
    hatch.loops.push_back(loop);
    d.model.push(make(0x33, hatch));
    doc::Insert insert;
    insert.block = "Part";
    d.model.push(make(0x34, insert));
    d.model.push(make(0x35, doc::MLeader{}));

    doc::Block part = doc::Block::make("Part");
    part.entities.push(make(0x40, doc::Line{}));
    d.blocks["Part"] = std::make_shared<const doc::Block>(std::move(part));

    for (int k = 0; k < 2; ++k) d.layouts.push_back(doc::Layout::make("L" + std::to_string(k), k + 1));
    d.layouts[0].paper.push(viewport(0x50, 2));
    d.layouts[1].paper.push(viewport(0x51, 1));
    d.layouts[1].paper.push(viewport(0x52, 2));
    d.anno_scales = {doc::AnnoScale::make("1:2", 1, 2)};
    doc::LayerState state;
    state.name = "Saved";
    state.layers = d.layers;
    d.layer_states.push_back(state);
    return d;
}

// Every handle the file points at (owners, reactors, extension dictionaries,
// style, layer and plot-style pointers) names a record of the file.
TEST(WriteDriver, EveryWrittenHandleResolves) {
    for (const Version v : {Version::R2000, Version::R2018}) {
        const Pairs p = written(busy_drawing(), v);
        // The drawing reaches the steps that issue handles for generated records.
        EXPECT_TRUE(has(p, 0, "DIMASSOC"));
        EXPECT_TRUE(has(p, 2, "*D1"));
        EXPECT_TRUE(has(p, 2, "*Paper_Space0"));
        EXPECT_TRUE(has(p, 102, "{ACAD_REACTORS"));
        std::set<std::string> defined;
        for (const auto& [code, text] : p) {
            if (code == 5 || code == 105) EXPECT_TRUE(defined.insert(text).second) << "handle twice: " << text;
        }
        const auto is_pointer = [](int code) {
            return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
                   code == 1005;
        };
        std::string record;
        for (const auto& [code, text] : p) {
            if (code == 0) record = text;
            if (!is_pointer(code) || text == "0") continue;
            EXPECT_TRUE(defined.contains(text)) << record << " group " << code << " -> " << text;
        }
    }
}

TEST(WriteDriver, PlannedStylePairsHaveObjects) {
    const Pairs p = written(busy_drawing());
    std::vector<std::string> kinds;
    for (const Pairs& r : records(section(p, "OBJECTS"))) kinds.push_back(r[0].second);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TABLESTYLE"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "MLEADERSTYLE"), 1);
}

TEST(WriteXrefs, OverlayAndAttachedBlocksAreMarked) {
    doc::Drawing d = empty_drawing();
    auto add = [&](const std::string& name, std::optional<std::string> path, bool overlay) {
        doc::Block b = doc::Block::make(name);
        b.xref_path = std::move(path);
        b.overlay = overlay;
        d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
    };
    add("Over", "over.dwg", true);
    add("*Anon", "anon.dwg", false);
    add("Plain", std::nullopt, false);
    ostrel::dxf::TagList tags = make_tags({{0, "BLOCK_RECORD"}, {2, "OVER"}, {70, "0"}, {1, ""},
                                           {0, "BLOCK"}, {2, "over"}, {70, "0"}, {1, ""},
                                           {0, "LINE"}, {2, "OVER"}, {70, "0"},
                                           {0, "BLOCK"}, {2, "*ANON"}, {70, "1"}, {1, ""},
                                           {0, "BLOCK"}, {2, "Plain"}, {70, "0"}, {1, ""}});
    sections::mark_xrefs(tags, d);
    const Pairs want = {{0, "BLOCK_RECORD"}, {2, "OVER"}, {70, "0"}, {1, ""},
                        {0, "BLOCK"}, {2, "over"}, {70, "12"}, {1, "over.dwg"},
                        {0, "LINE"}, {2, "OVER"}, {70, "0"},
                        {0, "BLOCK"}, {2, "*ANON"}, {70, "5"}, {1, "anon.dwg"},
                        {0, "BLOCK"}, {2, "Plain"}, {70, "0"}, {1, ""}};
    EXPECT_EQ(pairs_of(tags), want);
}

TEST(WriteXrefs, WrittenOverlayBlockCarriesFlagsAndPath) {
    doc::Drawing d = empty_drawing();
    doc::Block b = doc::Block::make("Site");
    b.xref_path = "site.dxf";
    b.overlay = true;
    d.blocks["Site"] = std::make_shared<const doc::Block>(std::move(b));
    const auto blocks = blocks_of(written(d));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(first(blocks[1].head, 70), "12");
    EXPECT_EQ(first(blocks[1].head, 1), "site.dxf");
}

TEST(WriteSheetOrder, SheetViewportsComeFirst) {
    doc::EntityStore paper;
    paper.push(make(1, doc::Line{}));
    paper.push(viewport(2, 3));
    paper.push(make(3, doc::Line{}));
    paper.push(viewport(4, 1));
    std::vector<std::uint64_t> got;
    for (const doc::Entity* e : layout::sheet_first(paper)) got.push_back(e->handle.value);
    EXPECT_EQ(got, (std::vector<std::uint64_t>{4, 1, 2, 3}));
}

doc::Entity kept(std::uint64_t handle, std::string type, std::vector<doc::RawTag> tags) {
    doc::Unknown u;
    u.dxf_type = std::move(type);
    u.tags = std::move(tags);
    return make(handle, doc::EntityKind{std::move(u)});
}

// The VIEWPORT records of the file in order, by handle; "view" for a
// generated sheet view.
std::vector<std::string> viewports(const Pairs& p) {
    std::vector<std::string> out;
    bool in_viewport = false;
    for (const auto& [code, text] : p) {
        if (code == 0) {
            in_viewport = text == "VIEWPORT";
            if (in_viewport) out.emplace_back();
        } else if (in_viewport && code == 5 && out.back().empty()) {
            out.back() = text;
        } else if (in_viewport && code == 1000 && text == "PAPERVIEW") {
            out.back() = "view";
        }
    }
    return out;
}

// A layout made in the program numbers its viewports from 2: the sheet's own
// view is not kept. The file needs it, ahead of the layout's first viewport,
// and reading the file back drops it again.
TEST(WriteSave, LayoutsWithoutTheSheetViewGetOne) {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    for (int k = 0; k < 3; ++k) d.layouts.push_back(doc::Layout::make("L" + std::to_string(k), k + 1));
    d.layouts[0].paper.push(make(0x40, doc::Line{}));
    d.layouts[0].paper.push(viewport(0x41, 2));
    d.layouts[0].paper.push(viewport(0x42, 3));
    d.layouts[1].paper.push(viewport(0x50, 2));
    d.layouts[2].paper.push(viewport(0x60, 1));
    d.layouts[2].paper.push(viewport(0x61, 2));
    const ostrel::dxf::TagList tags = sections::tags_for(d, Version::R2018, Version::R2018, false);
    const auto seen = viewports(pairs_of(tags));
    const auto before = [&](const std::string& handle) {
        const auto at = std::find(seen.begin(), seen.end(), handle);
        return at == seen.end() || at == seen.begin() ? std::string{} : *(at - 1);
    };
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "view"), 2) << seen.size();
    EXPECT_EQ(before("41"), "view");
    EXPECT_EQ(before("42"), "41");
    EXPECT_EQ(before("50"), "view");
    EXPECT_EQ(before("61"), "60");
    EXPECT_NE(before("60"), "view");

    const std::string text = ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::utf8());
    const auto back = dxf_read::read_budgeted(std::as_bytes(std::span{text.data(), text.size()}));
    ASSERT_TRUE(back) << back.error().message();
    for (std::size_t k = 0; k < d.layouts.size(); ++k) {
        const doc::Layout* l = back->drawing.layout(d.layouts[k].name);
        ASSERT_NE(l, nullptr);
        std::vector<std::uint32_t> ids, want;
        for (const doc::Entity& e : l->paper)
            if (const auto* vp = doc::kind_if<doc::Viewport>(e.kind)) ids.push_back(vp->id);
        for (const doc::Entity& e : d.layouts[k].paper)
            if (const auto* vp = doc::kind_if<doc::Viewport>(e.kind)) want.push_back(vp->id);
        EXPECT_EQ(ids, want) << k;
    }
}

// A solid, region or body whose modeller geometry is text in its own record
// has no place in a file of release 2013 or later; a record of a type that
// would break the file is never written. The save says what it left out.
TEST(WriteSave, SaveReportsTheKeptRecordsItLeavesOut) {
    const std::vector<doc::RawTag> sat = {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbModelerGeometry"}, {70, "1"},
                                          {1, "400 0 1 0"}};
    doc::Drawing d = doc::Drawing::bare();
    d.model.push(kept(0x40, "3DSOLID", sat));
    d.model.push(kept(0x41, "3dSolid", sat));
    d.model.push(kept(0x42, "SEQEND", {{100, "AcDbEntity"}, {8, "0"}}));
    d.model.push(kept(0x43, "WIDGET", {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbWidget"}}));
    doc::Block b = doc::Block::make("Parts");
    b.entities.push(kept(0x44, "REGION", sat));
    d.blocks["Parts"] = std::make_shared<const doc::Block>(std::move(b));

    struct Case {
        Version release;
        Dropped dropped;
    };
    const std::vector<Case> cases{
        {Version::R2010, {{"SEQEND", 1}}},
        {Version::R2013, {{"3DSOLID", 2}, {"REGION", 1}, {"SEQEND", 1}}},
        {Version::R2018, {{"3DSOLID", 2}, {"REGION", 1}, {"SEQEND", 1}}},
    };
    for (const Case& c : cases) {
        const Saved saved = sections::save_tags(d, c.release, c.release, false);
        EXPECT_EQ(saved.dropped, c.dropped) << ostrel::dxf::version::display(c.release);
        EXPECT_EQ(pairs_of(saved.tags), pairs_of(sections::tags_for(d, c.release, c.release, false)));
    }
    EXPECT_EQ(write(d).dropped, (Dropped{{"SEQEND", 1}}));
    EXPECT_TRUE(write(doc::Drawing::bare()).dropped.empty());
}

TEST(WriteSave, ObjectRecordsListTheDrawingAsWritten) {
    doc::Drawing d = doc::Drawing::bare();
    d.ensure_layer("Walls");
    doc::Block b = doc::Block::make("Door");
    b.entities.push(make(0x40, doc::Line{}));
    d.blocks["Door"] = std::make_shared<const doc::Block>(std::move(b));
    d.model.push(make(0x41, doc::Line{}));

    const auto recs = dxf_raw::object_records(d);
    const auto find = [&](const std::string& kind, const std::string& name) {
        for (const auto& r : recs)
            if (r.kind == kind && r.identity && r.identity->second == name) return &r;
        return static_cast<const dxf_raw::ObjectRecord*>(nullptr);
    };
    ASSERT_NE(find("LAYER", "WALLS"), nullptr);
    EXPECT_EQ(find("LAYER", "WALLS")->identity->first, "LAYER");
    ASSERT_NE(find("BLOCK", "DOOR"), nullptr);
    ASSERT_NE(find("TABLE", "LAYER"), nullptr);
    ASSERT_NE(find("DICTIONARY", ""), nullptr);
    EXPECT_EQ(find("DICTIONARY", "")->identity->first, "NOD");
    for (const auto& r : recs) {
        EXPECT_NE(r.kind, "ENDTAB");
        EXPECT_NE(r.kind, "ENDBLK");
        EXPECT_NE(r.kind, "LINE");
    }
    // Tables first, then blocks, then objects.
    EXPECT_LT(find("LAYER", "WALLS"), find("BLOCK", "DOOR"));
    EXPECT_LT(find("BLOCK", "DOOR"), find("DICTIONARY", ""));
}

}  // namespace
}  // namespace quorvane::io
