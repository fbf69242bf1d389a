#include <gtest/gtest.h>

#include <algorithm>

#include "dravix/document/cad_document.hpp"
#include "dravix/document/style_roundtrip.hpp"

namespace dravix {
namespace {

constexpr Handle STYLE_A{0x500}, STYLE_B{0x400}, EMPTY_STYLE{0x600};

NamedTableCellStyle named(std::int32_t id, std::string name) {
    NamedTableCellStyle s;
    s.id = id;
    s.name = std::move(name);
    return s;
}

CadDocument doc_with_table_styles(DxfVersion v) {
    auto doc = CadDocument::make();
    doc.version = v;
    for (Handle h : {STYLE_A, STYLE_B}) {
        auto s = TableStyle::make("S" + h.text());
        s.handle = h;
        s.cell_styles = {{7, named(7, "_TITLE")}, {9, named(9, "Mine")}};
        s.data_row.data_type = 4;
        s.data_row.unit_type = 2;
        s.data_row.format = "%lu2";
        s.title_row.format = "title";
        s.header_row.unit_type = 11;
        doc.objects[h] = Apart<TableStyle>(s);
    }
    auto empty = TableStyle::make("Empty");
    empty.handle = EMPTY_STYLE;
    doc.objects[EMPTY_STYLE] = Apart<TableStyle>(empty);
    doc.classes = DxfClassCollection{};
    return doc;
}

const Dictionary* xdict(const CadDocument& doc, Handle owner) {
    auto h = doc.extension_dictionary_handle(owner);
    return h ? doc.object(*h)->get<Dictionary>() : nullptr;
}

const DataObject* stored_map(const CadDocument& doc, Handle style) {
    const Dictionary* d = xdict(doc, style);
    auto h = d ? d->get(CELL_STYLE_MAP_KEY) : std::nullopt;
    return h ? doc.object(*h)->get<DataObject>() : nullptr;
}

TEST(TableStyleRoundTrip, WhatEachReleaseStores) {
    for (DxfVersion v : {DxfVersion::AC1024, DxfVersion::AC1032}) {
        auto doc = doc_with_table_styles(v);
        const auto before = doc.objects.size();
        store_table_style_roundtrip(doc);
        EXPECT_EQ(doc.objects.size(), before);
    }
    auto doc = doc_with_table_styles(DxfVersion::AC1021);
    store_table_style_roundtrip(doc);
    ASSERT_TRUE(stored_map(doc, STYLE_A));
    EXPECT_EQ(stored_map(doc, STYLE_A)->cell_styles.size(), 2u);
    EXPECT_TRUE(doc.classes.contains("CELLSTYLEMAP"));
    EXPECT_FALSE(doc.xrecord(STYLE_A, ROUNDTRIP_XRECORD));
    EXPECT_FALSE(xdict(doc, EMPTY_STYLE));

    doc = doc_with_table_styles(DxfVersion::AC1018);
    store_table_style_roundtrip(doc);
    // Handles follow the styles' handle order: 0x400 before 0x500.
    EXPECT_LT(xdict(doc, STYLE_B)->handle, xdict(doc, STYLE_A)->handle);
    const XRecord* x = doc.xrecord(STYLE_A, ROUNDTRIP_XRECORD);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->entries.size(), 10u);
    EXPECT_EQ(x->entries[1], (XRecordEntry{90, std::int32_t{4}}));
    EXPECT_EQ(x->entries[3], (XRecordEntry{1, std::string("%lu2")}));
    EXPECT_EQ(x->entries[6], (XRecordEntry{2, std::string("title")}));
    EXPECT_EQ(x->entries[8], (XRecordEntry{95, std::int32_t{11}}));
}

TEST(TableStyleRoundTrip, StoringTwiceReusesTheMapAndReplacesTheBlockInPlace) {
    auto doc = doc_with_table_styles(DxfVersion::AC1018);
    store_table_style_roundtrip(doc);
    const Handle map = xdict(doc, STYLE_A)->get(CELL_STYLE_MAP_KEY).value();
    const Handle xh = doc.ensure_xrecord(STYLE_A, ROUNDTRIP_XRECORD);
    auto& entries = doc.object_mut(xh)->get<XRecord>()->entries;
    entries.insert(entries.begin(), XRecordEntry{1, std::string("before")});
    entries.push_back({102, std::string("OTHER_BLOCK")});
    entries.push_back({70, std::int16_t{3}});

    doc.object_mut(STYLE_A)->get<TableStyle>()->data_row.format = "changed";
    const auto next = doc.next_handle;
    store_table_style_roundtrip(doc);
    EXPECT_EQ(doc.next_handle, next);
    EXPECT_EQ(xdict(doc, STYLE_A)->get(CELL_STYLE_MAP_KEY), map);
    const auto& after = doc.xrecord(STYLE_A, ROUNDTRIP_XRECORD)->entries;
    ASSERT_EQ(after.size(), 13u);
    EXPECT_EQ(after[0].value, XRecordEntry::Value{std::string("before")});
    EXPECT_EQ(after[4].value, XRecordEntry::Value{std::string("changed")});
    EXPECT_EQ(after[11].value, XRecordEntry::Value{std::string("OTHER_BLOCK")});
}

TEST(TableStyleRoundTrip, RestoreFillsOnlyStylesWithoutAMap) {
    auto stored = doc_with_table_styles(DxfVersion::AC1018);
    store_table_style_roundtrip(stored);
    auto doc = stored;
    for (Handle h : {STYLE_A, STYLE_B}) {
        auto* s = doc.object_mut(h)->get<TableStyle>();
        s->cell_styles.clear();
        s->data_row = s->title_row = s->header_row = RowCellStyle{};
    }
    doc.object_mut(STYLE_B)->get<TableStyle>()->cell_styles = {{1, named(1, "own")}};
    // A title triple that begins with a text keeps the title row as read.
    auto& entries = doc.object_mut(doc.ensure_xrecord(STYLE_A, ROUNDTRIP_XRECORD))->get<XRecord>()->entries;
    entries[4] = {92, std::string("not a number")};
    restore_table_style_roundtrip(doc);

    const auto* a = doc.object(STYLE_A)->get<TableStyle>();
    EXPECT_EQ(a->cell_styles, stored.object(STYLE_A)->get<TableStyle>()->cell_styles);
    EXPECT_EQ(a->data_row.data_type, 4);
    EXPECT_EQ(a->data_row.format, "%lu2");
    EXPECT_EQ(a->title_row.format, RowCellStyle{}.format);
    EXPECT_EQ(a->header_row.unit_type, 11);
    const auto* b = doc.object(STYLE_B)->get<TableStyle>();
    ASSERT_EQ(b->cell_styles.size(), 1u);
    EXPECT_EQ(b->data_row.format, "");
}

// A visual style with all 58 properties at their defaults plus the given changes.
VisualStyle full_style() {
    VisualStyle s;
    s.properties = s.core_properties();
    const auto ext = s.extended_properties();
    s.properties.insert(s.properties.end(), ext.begin(), ext.end());
    return s;
}

std::optional<XRecordEntry> value_after(const XRecord& x, std::string_view key) {
    for (std::size_t i = 0; i + 1 < x.entries.size(); ++i)
        if (x.entries[i].value == XRecordEntry::Value{std::string(key)}) return x.entries[i + 1];
    return std::nullopt;
}

TEST(VisualStyleRoundTrip, StoresForReleases2004And2007Only) {
    const Handle h{0x700};
    for (DxfVersion v : {DxfVersion::AC1015, DxfVersion::AC1018, DxfVersion::AC1021, DxfVersion::AC1024}) {
        auto doc = CadDocument::make();
        doc.version = v;
        auto s = full_style();
        s.handle = h;
        s.properties[41].value = Color::rgb(10, 20, 30);
        doc.objects[h] = Apart<VisualStyle>(s);
        store_visual_style_roundtrip(doc);
        const XRecord* x = doc.xrecord(h, ROUNDTRIP_XRECORD);
        const bool expected = v == DxfVersion::AC1018 || v == DxfVersion::AC1021;
        ASSERT_EQ(x != nullptr, expected) << static_cast<int>(v);
        if (!x) continue;
        EXPECT_EQ(value_after(*x, "RTVSPost2010Prop41ColorRGB"), (XRecordEntry{90, std::int32_t{660510}}));
        EXPECT_EQ(value_after(*x, "RTVSPost2010Prop51ColorRGB"), (XRecordEntry{90, std::int32_t{-16777216}}));
        EXPECT_EQ(value_after(*x, "RTVSPost2010Prop51ColorIndex"), (XRecordEntry{90, std::int32_t{256}}));
        EXPECT_EQ(value_after(*x, "RTVSPost2010Prop28"), (XRecordEntry{280, std::uint8_t{0}}));
        EXPECT_EQ(value_after(*x, "RTVSPost2010Prop54"), (XRecordEntry{1, std::string("strokes_ogs.tif")}));
        EXPECT_EQ(value_after(*x, "RTVSPost2010PropOp51"), (XRecordEntry{70, std::int16_t{0}}));
        EXPECT_EQ(value_after(*x, "RTVSPropertyOp62"), (XRecordEntry{70, std::int16_t{1}}));

        // Storing again keeps one set, and entries of other blocks stay in order.
        const auto count = x->entries.size();
        auto& entries = doc.object_mut(doc.ensure_xrecord(h, ROUNDTRIP_XRECORD))->get<XRecord>()->entries;
        entries.insert(entries.begin(), {{102, std::string("OTHER")}, {70, std::int16_t{5}}});
        store_visual_style_roundtrip(doc);
        const auto& again = doc.xrecord(h, ROUNDTRIP_XRECORD)->entries;
        EXPECT_EQ(again.size(), count + 2);
        EXPECT_EQ(again[0].value, XRecordEntry::Value{std::string("OTHER")});
    }
}

TEST(VisualStyleRoundTrip, RestoreReadsBackIntoLegacyStyles) {
    const Handle h{0x700};
    auto doc = CadDocument::make();
    doc.version = DxfVersion::AC1018;
    auto s = full_style();
    s.handle = h;
    s.properties[37].value = std::int32_t{77};
    s.properties[41].value = Color::rgb(10, 20, 30);
    s.properties[44].value = Color::index(5);
    s.properties[52] = {2.5, 3};
    s.properties[54].value = std::string("brush.tif");
    doc.objects[h] = Apart<VisualStyle>(s);
    store_visual_style_roundtrip(doc);

    // As read back from the older release: 24 legacy properties and the xrecord.
    auto* read = doc.object_mut(h)->get<VisualStyle>();
    read->properties = s.legacy_properties();
    auto& entries = doc.object_mut(doc.ensure_xrecord(h, ROUNDTRIP_XRECORD))->get<XRecord>()->entries;
    entries.push_back({102, std::string("RTVSPropertyOp58")});  // not below 58: ignored
    entries.push_back({70, std::int16_t{9}});
    entries.push_back({102, std::string("RTVSPropertyOp-1")});
    entries.push_back({70, std::int16_t{9}});
    entries.push_back({102, std::string("RTVSPost2010Prop28")});  // a 64-bit value is no number
    entries.push_back({160, std::int64_t{1}});
    restore_visual_style_roundtrip(doc);
    const auto& back = doc.object(h)->get<VisualStyle>()->properties;
    ASSERT_EQ(back.size(), VISUAL_STYLE_FULL_COUNT);
    EXPECT_EQ(back[37].value, decltype(back[37].value){std::int32_t{77}});
    EXPECT_EQ(back[41].value, decltype(back[41].value){Color::rgb(10, 20, 30)});
    EXPECT_EQ(back[44].value, decltype(back[44].value){Color::index(5)});
    EXPECT_EQ(back[51].value, decltype(back[51].value){Color::by_layer()});
    EXPECT_EQ(back[52], (VisualStyleProperty{2.5, 3}));
    EXPECT_EQ(back[54].value, decltype(back[54].value){std::string("brush.tif")});
    EXPECT_EQ(back[28].value, decltype(back[28].value){false});
}

TEST(VisualStyleRoundTrip, RestoreLeavesStylesWithoutKeysOrWithCoreLists) {
    const Handle h{0x700};
    auto doc = CadDocument::make();
    VisualStyle s;
    s.handle = h;
    s.properties.assign(VISUAL_STYLE_LEGACY_COUNT, VisualStyleProperty{0.5, 1});
    doc.objects[h] = Apart<VisualStyle>(s);
    auto& entries = doc.object_mut(doc.ensure_xrecord(h, ROUNDTRIP_XRECORD))->get<XRecord>()->entries;
    entries = {{102, std::string("OTHER")}, {90, std::int32_t{1}}};
    restore_visual_style_roundtrip(doc);
    EXPECT_EQ(doc.object(h)->get<VisualStyle>()->properties.size(), VISUAL_STYLE_LEGACY_COUNT);

    // A ColorRGB without its ColorIndex restores by layer; a 28-entry style is left alone.
    entries = {{102, std::string("RTVSPost2010Prop41ColorRGB")}, {90, std::int32_t{660510}}};
    restore_visual_style_roundtrip(doc);
    const auto& back = doc.object(h)->get<VisualStyle>()->properties;
    ASSERT_EQ(back.size(), VISUAL_STYLE_FULL_COUNT);
    EXPECT_EQ(back[41].value, decltype(back[41].value){Color::by_layer()});
    auto* core = doc.object_mut(h)->get<VisualStyle>();
    core->properties.resize(VISUAL_STYLE_CORE_COUNT);
    restore_visual_style_roundtrip(doc);
    EXPECT_EQ(doc.object(h)->get<VisualStyle>()->properties.size(), VISUAL_STYLE_CORE_COUNT);
}

}  // namespace
}  // namespace dravix
