#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/io/dxf_write/plan.hpp"

namespace quorvane::io {
namespace {

using namespace dxf_write;

doc::Entity make(std::uint64_t handle, doc::EntityKind kind) {
    return doc::Entity{doc::Handle{handle}, doc::Common{}, std::move(kind)};
}

doc::Drawing empty_drawing() {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    return d;
}

void add_block(doc::Drawing& d, const std::string& name, std::vector<doc::Entity> entities = {}) {
    doc::Block b = doc::Block::make(name);
    for (doc::Entity& e : entities) b.entities.push(std::move(e));
    d.blocks[name] = std::make_shared<const doc::Block>(std::move(b));
}

// One write plan with the writer and context it filled.
struct Planned {
    TagWriter w;
    ctx::WriteContext c;
    plan::WritePlan p;
};

std::unique_ptr<Planned> planned(const doc::Drawing& d) {
    auto r = std::make_unique<Planned>();
    r->p = plan::start(r->w, d);
    plan::complete(r->p, r->w, r->c, d, Version::R2018, false);
    return r;
}

std::uint64_t value(const std::string& hex) { return doc::Handle::parse_hex(hex).value().value; }

TEST(WritePlanHandles, FirstHandleLiesAboveSeedAndEntities) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint64_t> entities;
        std::string first;
    };
    const std::vector<Case> cases = {
        {0x20, {0x1F0, 0x30}, "11F1"},
        {0, {}, "1100"},
        {0x5000, {0x10}, "6001"},
        {0x10, {0x5000}, "6001"},
        {0xFF, {}, "1100"},  // one past the seed is exactly the floor of 256
        // Saturated sums meet the used top value; the search wraps into the top range.
        {0x10, {top}, "FFFFFFFF00000000"},
    };
    for (const Case& k : cases) {
        doc::Drawing d = empty_drawing();
        d.handle_seed = k.seed;
        for (std::uint64_t h : k.entities) d.model.push(make(h, doc::Line{}));
        auto r = planned(d);
        EXPECT_EQ(r->p.objects.model_block_record, k.first) << k.first;
        for (std::uint64_t h : k.entities) EXPECT_TRUE(r->w.handles.taken(h));
        EXPECT_TRUE(r->w.handles.taken(k.seed));
    }
}

TEST(WritePlanHandles, EntityHandlesInLayoutsAndBlocksRaiseTheFloor) {
    doc::Drawing d = empty_drawing();
    d.layouts.push_back(doc::Layout::make("A", 1));
    d.layouts[0].paper.push(make(0x3000, doc::Line{}));
    add_block(d, "B", {make(0x4000, doc::Line{})});
    const HandleFloor floor = entity_handles(d);
    EXPECT_EQ(floor.first, 0x4001u + 4096u);
    EXPECT_TRUE(floor.used.contains(0x3000));
    EXPECT_TRUE(floor.used.contains(0x4000));
}

TEST(WritePlanPaper, BlockNamesAndRecordHandlesFollowTheModelRecord) {
    doc::Drawing d = empty_drawing();
    d.layouts.push_back(doc::Layout::make("Third", 3));
    d.layouts.push_back(doc::Layout::make("First", 1));
    d.layouts.push_back(doc::Layout::make("Second", 2));
    auto r = planned(d);
    const auto& paper = r->p.objects.paper_layouts;
    ASSERT_EQ(paper.size(), 3u);
    const std::vector<std::string> names = {"*Paper_Space", "*Paper_Space0", "*Paper_Space1"};
    const std::vector<std::string> layouts = {"First", "Second", "Third"};
    const std::uint64_t model = value(r->p.objects.model_block_record);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(paper[k].block_name, names[k]);
        EXPECT_EQ(paper[k].layout->name, layouts[k]);
        EXPECT_EQ(value(paper[k].block_record), model + 1 + k);
    }
    EXPECT_EQ(r->p.objects.paper_layout_handles.size(), 3u);
    EXPECT_EQ(value(r->p.objects.paper_layout_handles[0]), value(r->p.objects.model_layout) + 1);
}

TEST(WritePlanBlocks, GeneratedDimensionAndTableNamesSkipTakenNames) {
    doc::Drawing d = empty_drawing();
    add_block(d, "*D1");
    add_block(d, "*d2");
    add_block(d, "*T1");
    d.model.push(make(0x20, doc::Dimension{}));
    d.model.push(make(0x21, doc::Table{}));
    d.layouts.push_back(doc::Layout::make("A", 1));
    d.layouts[0].paper.push(make(0x22, doc::Dimension{}));
    add_block(d, "USER", {make(0x23, doc::Table{})});
    auto r = planned(d);
    EXPECT_EQ(r->c.dim_blocks.at(doc::Handle{0x20}), "*D3");
    EXPECT_EQ(r->c.dim_blocks.at(doc::Handle{0x22}), "*D4");
    ASSERT_EQ(r->p.dim_blocks.size(), 2u);
    EXPECT_EQ(r->c.table_blocks.at(doc::Handle{0x21}).name, "*T2");
    EXPECT_EQ(r->c.table_blocks.at(doc::Handle{0x23}).name, "*T3");
    ASSERT_EQ(r->p.table_blocks.size(), 2u);
    EXPECT_EQ(r->p.table_blocks[1].record, r->c.table_blocks.at(doc::Handle{0x23}).record);
    // Dimensions inside blocks get no block of their own.
    EXPECT_EQ(r->c.blocks.at("USER"), r->p.user_blocks.back().record);
}

TEST(WritePlanBlocks, StoredDimensionBlockIsCopiedOrRegenerated) {
    doc::Drawing d = empty_drawing();
    add_block(d, "*D7", {make(0x90, doc::Line{}), make(0x91, doc::Line{})});
    add_block(d, "*D8");
    d.model.push(make(0x20, doc::Dimension{}));
    d.model.push(make(0x21, doc::Dimension{}));
    d.model.push(make(0x22, doc::Dimension{}));
    links::DimBlocks dims;
    dims.reuse[doc::Handle{0x20}] = d.blocks.at("*D7");
    dims.reuse[doc::Handle{0x21}] = d.blocks.at("*D8");
    TagWriter w;
    w.handles = HandleIssuer{0x500};
    ctx::WriteContext c;
    const auto blocks = sections::dimension_block_definitions(w, c, d, dims);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].name, "*D7");
    ASSERT_EQ(blocks[0].entities.size(), 2u);
    EXPECT_EQ(blocks[0].entities[1].handle, doc::Handle{0x91});
    EXPECT_EQ(blocks[1].name, "*D8");
    for (const doc::Entity& e : blocks[1].entities) EXPECT_EQ(e.handle, doc::Handle{0});
    EXPECT_EQ(blocks[2].name, "*D1");
    EXPECT_EQ(c.dim_blocks.at(doc::Handle{0x21}), "*D8");
    EXPECT_EQ(blocks[2].record, "502");
}

TEST(WritePlanArrows, OneBlockPerArrowheadAndUserBlocksWin) {
    doc::Drawing d = empty_drawing();
    doc::DimStyle a;
    a.name = "A";
    a.arrow_block = "_ArchTick";
    doc::DimStyle b;
    b.name = "B";
    b.arrow_block1 = "_archtick ";
    b.arrow_block2 = "_Dot";
    b.leader_arrow_block = "no such arrow";
    d.dim_styles = {a, b};
    add_block(d, "_DOT");
    auto r = planned(d);
    ASSERT_EQ(r->p.arrow_blocks.size(), 1u);
    EXPECT_EQ(r->p.arrow_blocks[0].name, "_ArchTick");
    EXPECT_EQ(r->c.arrow_blocks.at("_ARCHTICK"), r->p.arrow_blocks[0].record);
    EXPECT_EQ(r->c.arrow_blocks.at("_DOT"), r->c.blocks.at("_DOT"));
    EXPECT_FALSE(r->c.arrow_blocks.contains("NO SUCH ARROW"));
    EXPECT_EQ(r->c.arrow_blocks.size(), 2u);
}

TEST(WritePlanArrows, DimensionOverrideNamesAnArrowhead) {
    doc::Drawing d = empty_drawing();
    doc::Dimension dim;
    dim.overrides["DIMBLK"] = "_Open30";
    d.model.push(make(0x20, dim));
    auto r = planned(d);
    ASSERT_EQ(r->p.arrow_blocks.size(), 1u);
    EXPECT_TRUE(r->c.arrow_blocks.contains("_OPEN30"));
}

TEST(WritePlanStyles, DefaultStylesComeBeforeTheDictionaries) {
    doc::Drawing d = empty_drawing();
    d.table_styles.clear();
    d.mleader_styles.clear();
    auto r = planned(d);
    ASSERT_EQ(r->c.table_styles.size(), 1u);
    ASSERT_EQ(r->c.mleader_styles.size(), 1u);
    EXPECT_EQ(r->c.table_styles[0].first, "Standard");
    EXPECT_EQ(r->c.mleader_styles[0].first, "Standard");
    // One style object per planned pair.
    EXPECT_EQ(r->p.objects.table_styles.size(), r->c.table_styles.size());
    EXPECT_EQ(r->p.objects.mleader_styles.size(), r->c.mleader_styles.size());
    const std::uint64_t root = value(r->p.objects.root);
    EXPECT_EQ(value(r->c.mleader_styles[0].second), root - 1);
    EXPECT_EQ(value(r->c.table_styles[0].second), root - 2);
    EXPECT_EQ(value(r->p.objects.group_dict), root + 1);
    EXPECT_EQ(value(r->p.objects.layout_dict), root + 2);
    EXPECT_EQ(value(r->p.objects.table_style_dict), root + 3);
    // No standard-form layer state: no layer-state handles at all.
    EXPECT_TRUE(r->c.layer_states.ext_dict.empty());
    EXPECT_TRUE(r->c.layer_states.entries.empty());
}

TEST(WritePlanStyles, EveryDrawingStyleGetsAPair) {
    doc::Drawing d = empty_drawing();
    d.table_styles = {doc::TableStyle{}, doc::TableStyle{}};
    d.table_styles[1].name = "Second";
    auto r = planned(d);
    ASSERT_EQ(r->c.table_styles.size(), 2u);
    EXPECT_EQ(r->c.table_styles[1].first, "Second");
    EXPECT_EQ(r->p.objects.table_styles.size(), 2u);
}

TEST(WritePlanEntries, HandseedEntryHoldsTheDrawingSeed) {
    doc::Drawing d = empty_drawing();
    d.handle_seed = 0x2AB;
    d.header.set("CMLEADERSTYLE", doc::HVal::str("Leaders"));
    auto r = planned(d);
    const auto& own = r->p.objects.own_entries;
    ASSERT_GE(own.size(), 2u);
    EXPECT_EQ(own[0].name, "QUORVANE_HANDSEED");
    EXPECT_EQ(own[0].texts, std::vector<std::string>{"2AB"});
    EXPECT_EQ(value(own[0].handle), value(r->p.objects.table_style_dict) + 1);
    EXPECT_EQ(own[1].name, "QUORVANE_MLEADERSTYLE");
    EXPECT_EQ(own[1].texts, std::vector<std::string>{"Leaders"});
}

TEST(WritePlanScales, OnlyUsableScalesGetHandles) {
    const double inf = std::numeric_limits<double>::infinity();
    doc::Drawing d = empty_drawing();
    d.anno_scales = {doc::AnnoScale::make("1:1", 1, 1),   doc::AnnoScale::make("zero", 1, 0),
                     doc::AnnoScale::make("neg", -1, 2),  doc::AnnoScale::make("inf", 1, inf),
                     doc::AnnoScale::make("tiny", 1e-300, 1e300), doc::AnnoScale::make("1:2", 1, 2)};
    auto r = planned(d);
    const auto& scales = r->p.objects.scales;
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].first.name, "1:1");
    EXPECT_EQ(scales[1].first.name, "1:2");
    EXPECT_EQ(value(scales[0].second), value(r->p.objects.scale_dict) + 1);
    EXPECT_EQ(value(scales[1].second), value(r->p.objects.scale_dict) + 2);
}

TEST(WritePlanPlotStyles, NamesTrimmedDistinctAndCollectedInOrder) {
    struct Case {
        std::vector<std::string> layers;
        std::vector<std::string> in_states;
        std::vector<std::string> entities;
        std::int64_t pstylemode;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {{" Red ", "red", "ByLayer", "BYLAYER", "byblock", ""}, {}, {}, 0, {"Normal", "Red"}},
        {{"NORMAL", "Blue"}, {}, {"blue", "Green"}, 1, {"Normal", "Blue", "Green"}},
        {{}, {"Saved"}, {}, 0, {"Normal", "Saved"}},
        {{}, {"Saved"}, {}, 1, {"Normal"}},
    };
    for (const Case& k : cases) {
        doc::Drawing d = empty_drawing();
        d.layers.clear();
        for (const std::string& name : k.layers) {
            doc::Layer l;
            l.plot_style = name;
            d.layers.push_back(l);
        }
        doc::LayerState state;
        state.name = "S";
        for (const std::string& name : k.in_states) {
            doc::Layer l;
            l.plot_style = name;
            state.layers.push_back(l);
        }
        d.layer_states.push_back(state);
        std::uint64_t h = 0x40;
        for (const std::string& name : k.entities) {
            doc::Entity e = make(h++, doc::Line{});
            e.common.plot_style = name;
            d.model.push(e);
        }
        d.header.set("PSTYLEMODE", doc::HVal::integer(k.pstylemode));
        EXPECT_EQ(plan::plot_style_names(d), k.want);
    }
}

TEST(WritePlanPlotStyles, NormalInCapitalsSharesTheFirstHandle) {
    doc::Drawing d = empty_drawing();
    d.layers[0].plot_style = "NORMAL";
    doc::Entity e = make(0x40, doc::Line{});
    e.common.plot_style = "Hatching";
    d.model.push(e);
    auto r = planned(d);
    const auto& names = r->p.objects.plot_style_names;
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].first, "Normal");
    EXPECT_EQ(r->w.plot_styles.at("NORMAL"), names[0].second);
    EXPECT_EQ(r->w.plot_styles.at("HATCHING"), names[1].second);
    EXPECT_EQ(value(names[0].second), value(r->p.objects.plot_style_dict) + 1);
    EXPECT_EQ(value(r->p.objects.model_layout), value(names[1].second) + 1);
}

}  // namespace
}  // namespace quorvane::io
