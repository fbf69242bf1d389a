#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

Dictionary dict(std::uint64_t h, std::uint64_t owner) {
    Dictionary d;
    d.handle = Handle(h);
    d.owner = Handle(owner);
    return d;
}

TEST(Ownership, OwnerChains) {
    auto doc = CadDocument::make();
    EXPECT_TRUE(doc.owner_chain_reaches(Handle(0x999), Handle(0x999)));
    // 0x100 is owned by 0x101, ... up to 0x111, which is owned by the root.
    for (std::uint64_t h = 0x100; h <= 0x111; ++h) doc.objects[Handle(h)] = dict(h, h == 0x111 ? 0xC : h + 1);
    EXPECT_TRUE(doc.owner_chain_reaches(Handle(0x100), Handle(0x110)));   // the sixteenth owner
    EXPECT_FALSE(doc.owner_chain_reaches(Handle(0x100), Handle(0x111)));  // the seventeenth
    doc.objects[Handle(0x200)] = dict(0x200, 0x200);
    EXPECT_FALSE(doc.owner_chain_reaches(Handle(0x200), Handle(0xC)));
    UnderlayDefinition u;
    u.handle = Handle(0x300);
    u.owner = Handle(0xC);
    doc.objects[Handle(0x300)] = u;
    EXPECT_FALSE(doc.object_owner(Handle(0x300)));
    EXPECT_EQ(doc.object_owner(Handle(0x2B)), Handle(0x22));
}

TEST(Ownership, ExtensionDictionaries) {
    auto doc = CadDocument::make();
    Line l;
    doc.add_loaded_entity(EntityType(l));  // handle 0x31
    Handle e = Handle(0x31);
    Handle d1 = doc.ensure_extension_dictionary(e);
    Handle d2 = doc.ensure_extension_dictionary(e);
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(doc.get_entity(e)->common().xdictionary_handle, d1);
    const auto* made = doc.object(d1)->get<Dictionary>();
    EXPECT_EQ(made->owner, e);
    EXPECT_EQ(made->hard_owner_flag, 1);
    EXPECT_EQ(made->cloning_flag, 1);

    Handle layer = Handle(0x10);
    Handle ld = doc.ensure_extension_dictionary(layer);
    std::size_t before = doc.objects.size();
    EXPECT_EQ(doc.ensure_extension_dictionary(layer), ld);
    EXPECT_EQ(doc.objects.size(), before);

    // A dictionary that owns another but holds no handle of its own has none.
    doc.objects[Handle(0x400)] = dict(0x400, 0xC);
    doc.objects[Handle(0x401)] = dict(0x401, 0x400);
    EXPECT_FALSE(doc.extension_dictionary_handle(Handle(0x400)));
    // Another object finds an owned dictionary by search.
    Group g;
    g.handle = Handle(0x500);
    doc.objects[g.handle] = g;
    doc.objects[Handle(0x502)] = dict(0x502, 0x500);
    doc.objects[Handle(0x501)] = dict(0x501, 0x500);
    EXPECT_EQ(doc.extension_dictionary_handle(Handle(0x500)), Handle(0x501));
    EXPECT_FALSE(doc.extension_dictionary_handle(Handle(0)));
}

TEST(Ownership, NamedXRecords) {
    auto doc = CadDocument::make();
    Handle owner = Handle(0x10);
    EXPECT_FALSE(doc.xrecord(owner, "ACAD_XREC_ROUNDTRIP"));
    Handle x = doc.ensure_xrecord(owner, "ACAD_XREC_ROUNDTRIP");
    EXPECT_EQ(doc.ensure_xrecord(owner, "acad_xrec_roundtrip"), x);
    ASSERT_TRUE(doc.xrecord(owner, "Acad_Xrec_Roundtrip"));
    EXPECT_EQ(doc.xrecord(owner, "ACAD_XREC_ROUNDTRIP")->name, "ACAD_XREC_ROUNDTRIP");

    // An entry of the name in other letter case that points at a dictionary is
    // re-pointed at a new xrecord and keeps its spelling.
    Handle other = Handle(0x11);
    Handle xd = doc.ensure_extension_dictionary(other);
    Handle inner = doc.allocate_handle();
    doc.objects[inner] = dict(inner.value, xd.value);
    doc.object_mut(xd)->get<Dictionary>()->entries.push_back({"acad_xrec_roundtrip", inner});
    Handle made = doc.ensure_xrecord(other, "ACAD_XREC_ROUNDTRIP");
    const auto& entries = doc.object(xd)->get<Dictionary>()->entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "acad_xrec_roundtrip");
    EXPECT_EQ(entries[0].handle, made);
    EXPECT_TRUE(doc.object(inner));
}

TEST(ModelLayout, NewDocumentIsLeftAlone) {
    auto doc = CadDocument::make();
    auto before = doc;
    doc.ensure_model_layout();
    EXPECT_EQ(doc.objects, before.objects);
    EXPECT_EQ(doc.next_handle, before.next_handle);
}

TEST(ModelLayout, RepairsADocumentWithoutLayouts) {
    auto doc = CadDocument::make();
    for (Handle h : {Handle(0x23), Handle(0x2E), Handle(0x2F)}) doc.objects.erase(h);
    doc.object_mut(Handle(0xC))->get<Dictionary>()->entries.erase(
        doc.object_mut(Handle(0xC))->get<Dictionary>()->entries.begin() + 2);
    doc.block_records.get_mut("*Model_Space")->name = "*MODEL_SPACE";
    doc.block_records.get_mut("*Paper_Space")->layout = Handle(0x2B);  // names a multiline style
    doc.ensure_model_layout();
    Handle d = doc.header.layout_dictionary;
    EXPECT_EQ(d, Handle(0x31));
    EXPECT_EQ(doc.object(Handle(0xC))->get<Dictionary>()->entries.back(), (DictionaryEntry{"ACAD_LAYOUT", d}));
    const auto* model = doc.object(Handle(0x32))->get<Layout>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, "Model");
    EXPECT_EQ(model->owner, d);
    EXPECT_EQ(model->block_record, Handle(0x15));
    EXPECT_EQ(doc.block_records.record_at(0).layout, Handle(0x32));
    EXPECT_EQ(doc.block_records.record_at(1).layout, Handle());
    auto once = doc;
    doc.ensure_model_layout();
    EXPECT_EQ(doc.objects, once.objects);
}

TEST(ModelLayout, SecondModelEntryIsAppended) {
    auto doc = CadDocument::make();
    doc.objects.erase(Handle(0x2E));  // the dictionary still lists "Model"
    doc.ensure_model_layout();
    const auto& entries = doc.object(Handle(0x23))->get<Dictionary>()->entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2], (DictionaryEntry{"Model", Handle(0x31)}));
}

}  // namespace
}  // namespace dravix
