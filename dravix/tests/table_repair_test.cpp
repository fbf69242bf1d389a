#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

using namespace std::string_literals;

CadDocument with_walls() {
    auto doc = CadDocument::make();
    auto walls = Layer::make("Walls");
    walls.handle = Handle(0x40);
    EXPECT_TRUE(doc.layers.add(walls));
    for (auto [h, layer] : {std::pair{0x50ull, "walls"}, {0x51ull, "WALLS"}, {0x52ull, "0"}}) {
        Line l;
        l.common.handle = Handle(h);
        l.common.layer = layer;
        l.common.raw_record = std::make_shared<RawRecord>();
        doc.add_loaded_entity(EntityType(l));
    }
    doc.header.clayer = "Walls";
    return doc;
}

TEST(TableRepair, NothingStaleChangesNothing) {
    auto doc = with_walls();
    EXPECT_FALSE(doc.has_stale_table_keys());
    EXPECT_FALSE(doc.has_null_table_entries());
    EXPECT_EQ(doc.resync_table_keys(), 0u);
    EXPECT_TRUE(doc.get_entity(Handle(0x50))->common().raw_record);
}

TEST(TableRepair, RenamedLayerReachesEntitiesAndHeader) {
    auto doc = with_walls();
    CadDocument other = doc;
    doc.layers.get_mut("Walls")->name = "Outer";
    EXPECT_TRUE(doc.has_stale_table_keys());
    EXPECT_EQ(doc.resync_table_keys(), 1u);
    EXPECT_EQ(doc.layers.entries()[1].key, "OUTER");
    EXPECT_EQ(doc.layers.get("outer")->handle, Handle(0x40));
    EXPECT_EQ(doc.header.clayer, "Outer");
    for (std::uint64_t h : {0x50, 0x51}) {
        EXPECT_EQ(doc.get_entity(Handle(h))->layer(), "Outer");
        EXPECT_FALSE(doc.get_entity(Handle(h))->common().raw_record);
        EXPECT_EQ(other.get_entity(Handle(h))->layer() == "Outer", false);
    }
    EXPECT_TRUE(doc.get_entity(Handle(0x52))->common().raw_record);
    // The untouched entity is still shared with the other copy.
    EXPECT_EQ(doc.entities().at(2), other.entities().at(2));
}

TEST(TableRepair, RenameOntoAnExistingName) {
    auto doc = with_walls();
    auto b = Layer::make("B");
    b.handle = Handle(0x41);
    ASSERT_TRUE(doc.layers.add(b));
    doc.layers.get_mut("Walls")->name = "B";
    EXPECT_EQ(doc.resync_table_keys(), 1u);
    EXPECT_EQ(doc.layers.entries()[1].key, "B\0"s "40");
    EXPECT_EQ(doc.get_entity(Handle(0x50))->layer(), "B");
    EXPECT_EQ(doc.layers.get("B")->handle, Handle(0x41));
}

TEST(TableRepair, RenameChainsSeeKeysAsTheyAre) {
    auto doc = CadDocument::make();
    auto a = Layer::make("A");
    a.handle = Handle(0x40);
    auto b = Layer::make("B");
    b.handle = Handle(0x41);
    ASSERT_TRUE(doc.layers.add(a));
    ASSERT_TRUE(doc.layers.add(b));
    doc.layers.get_mut("A")->name = "B";  // still held as the second record's stale key
    doc.layers.get_mut("B")->name = "C";
    EXPECT_EQ(doc.resync_table_keys(), 2u);
    EXPECT_EQ(doc.layers.entries()[1].key, "B\0"s "40");
    EXPECT_EQ(doc.layers.entries()[2].key, "C");
}

TEST(TableRepair, LineTypesStylesAndOtherTables) {
    auto doc = CadDocument::make();
    auto dashed = LineType::make("DASHED");
    dashed.handle = Handle(0x40);
    ASSERT_TRUE(doc.line_types.add(dashed));
    auto layer = Layer::make("L");
    layer.handle = Handle(0x41);
    layer.line_type = "dashed";
    ASSERT_TRUE(doc.layers.add(layer));
    Line l;
    l.common.handle = Handle(0x50);
    l.common.linetype = "Dashed";
    doc.add_loaded_entity(EntityType(l));
    doc.header.celtype = "DASHED";
    doc.line_types.get_mut("DASHED")->name = "Dash2";
    doc.text_styles.get_mut("Standard")->name = "Plain";
    doc.dim_styles.get_mut("Standard")->name = "Dims";
    EXPECT_EQ(doc.resync_table_keys(), 3u);
    EXPECT_EQ(doc.layers.get("L")->line_type, "Dash2");
    EXPECT_EQ(doc.get_entity(Handle(0x50))->common().linetype, "Dash2");
    EXPECT_EQ(doc.header.celtype, "Dash2");
    EXPECT_EQ(doc.header.textstyle, "Plain");
    EXPECT_EQ(doc.header.dimstyle, "Standard");  // names of the other tables stay
    EXPECT_TRUE(doc.dim_styles.contains("DIMS"));

    doc.layers.add_or_replace(Layer::make("NoHandle"));
    EXPECT_TRUE(doc.has_null_table_entries());
}

}  // namespace
}  // namespace dravix
