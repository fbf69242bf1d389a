#include <gtest/gtest.h>

#include "dravix/io/loft_parameters/writable_dictionary.hpp"

namespace dravix::loft_parameters {
namespace {

constexpr Handle DICT{0x800}, CHILD{0x801}, OTHER_CHILD{0x802};

XRecord record(Handle h, Handle owner, std::vector<XRecordEntry> entries = {}) {
    XRecord x = XRecord::named("R");
    x.handle = h;
    x.owner = owner;
    x.entries = std::move(entries);
    return x;
}

// Entities 0x31 and 0x32; dictionary 0x800 owned by 0x31 holding a hard-owned
// xrecord 0x801 (which names 0x802, an xrecord it owns) and a layout 0x2B.
CadDocument shared_doc(bool second_entity_shares) {
    auto doc = CadDocument::make();
    Line a, b;
    a.common.xdictionary_handle = DICT;
    if (second_entity_shares) b.common.xdictionary_handle = DICT;
    doc.add_loaded_entity(EntityType(a));
    doc.add_loaded_entity(EntityType(b));
    Dictionary d;
    d.handle = DICT;
    d.owner = Handle(0x31);
    d.entries = {{"OWN", CHILD}, {"LAYOUT", Handle(0x2B)}};
    d.hard_owner_keys = {"OWN", "LAYOUT"};
    doc.objects[DICT] = d;
    doc.objects[CHILD] = record(CHILD, DICT, {{360, OTHER_CHILD}, {340, CHILD}});
    doc.objects[OTHER_CHILD] = record(OTHER_CHILD, CHILD, {{330, CHILD}});
    return doc;
}

TEST(WritableDictionary, NewOwnAndSharedDictionaries) {
    auto doc = shared_doc(false);
    const Handle expected(std::max(doc.next_handle, doc.header.handseed.value));
    const Dictionary fresh = writable_dictionary(doc, Handle(0x40), std::nullopt);
    EXPECT_EQ(fresh.handle, expected);
    EXPECT_EQ(fresh.owner, Handle(0x40));
    EXPECT_EQ(fresh.cloning_flag, 1);
    EXPECT_EQ(fresh.hard_owner_flag, 0);
    EXPECT_TRUE(fresh.entries.empty());

    const Dictionary own = writable_dictionary(doc, Handle(0x31), DICT);
    EXPECT_EQ(own, *doc.object(DICT)->get<Dictionary>());

    // Another owner field makes a private copy too, though nothing else names it.
    auto foreign = shared_doc(false);
    EXPECT_NE(writable_dictionary(foreign, Handle(0x32), DICT).handle, DICT);
}

TEST(WritableDictionary, SharedDictionaryIsCopiedWithWhatItOwns) {
    auto doc = shared_doc(true);
    const auto original = doc.objects;
    const Dictionary copy = writable_dictionary(doc, Handle(0x31), DICT);
    ASSERT_NE(copy.handle, DICT);
    EXPECT_EQ(copy.owner, Handle(0x31));
    const Handle own = copy.get("OWN").value();
    ASSERT_NE(own, CHILD);
    EXPECT_TRUE(copy.is_entry_hard_owner("OWN"));
    // The layout is not a kind that is copied: the entry keeps it, no longer owned hard.
    EXPECT_EQ(copy.get("LAYOUT"), Handle(0x2B));
    EXPECT_FALSE(copy.is_entry_hard_owner("LAYOUT"));

    const XRecord* x = doc.object(own)->get<XRecord>();
    ASSERT_TRUE(x);
    EXPECT_EQ(x->owner, copy.handle);
    const Handle grandchild = std::get<Handle>(x->entries[0].value);
    ASSERT_NE(grandchild, OTHER_CHILD);
    EXPECT_EQ(std::get<Handle>(x->entries[1].value), own);  // the cycle back to itself, rewritten
    const XRecord* g = doc.object(grandchild)->get<XRecord>();
    EXPECT_EQ(g->owner, own);
    EXPECT_EQ(std::get<Handle>(g->entries[0].value), own);
    // The first dictionary and its records stay as they were for the other entity.
    for (const auto& [h, o] : original) EXPECT_EQ(doc.objects.at(h), o) << h.text();
}

TEST(WritableDictionary, ChildrenThatCannotBeCopiedKeepTheirHandles) {
    auto doc = shared_doc(true);
    doc.object_mut(OTHER_CHILD)->get<XRecord>()->changed = false;
    const Dictionary copy = writable_dictionary(doc, Handle(0x31), DICT);
    EXPECT_EQ(copy.get("OWN"), CHILD);
    EXPECT_FALSE(copy.is_entry_hard_owner("OWN"));

    // A chain deeper than 128 levels is left too.
    auto deep = shared_doc(true);
    deep.objects.erase(OTHER_CHILD);
    deep.object_mut(CHILD)->get<XRecord>()->entries = {{360, Handle(0x1000)}};
    for (std::uint64_t i = 0; i < 130; ++i)
        deep.objects[Handle(0x1000 + i)] = record(Handle(0x1000 + i), i == 0 ? CHILD : Handle(0x1000 + i - 1),
                                                  {{360, Handle(0x1000 + i + 1)}});
    EXPECT_EQ(writable_dictionary(deep, Handle(0x31), DICT).get("OWN"), CHILD);
}

TEST(WritableDictionary, ReplaceAndRemoveNamedRecords) {
    auto doc = shared_doc(false);
    Dictionary w = writable_dictionary(doc, Handle(0x31), DICT);
    const Handle r = replace_named_record(doc, w, "DEZIVEZU_X", {{90, std::int32_t{1}}, {330, Handle(0x31)}});
    EXPECT_EQ(w.entries.back(), (DictionaryEntry{"DEZIVEZU_X", r}));
    EXPECT_TRUE(w.is_entry_hard_owner("DEZIVEZU_X"));
    EXPECT_EQ(doc.object(r)->get<XRecord>()->object_references.size(), 1u);
    // Another letter case finds and reuses the same record.
    EXPECT_EQ(replace_named_record(doc, w, "dezivezu_x", {{90, std::int32_t{2}}}), r);
    EXPECT_EQ(w.entries.back().key, "dezivezu_x");
    EXPECT_TRUE(has_record(doc, DICT, "OWN"));
    EXPECT_FALSE(has_record(doc, Handle(0x31), "OWN"));

    // Named by another dictionary: only the entry goes.
    Dictionary other;
    other.handle = Handle(0x900);
    other.entries = {{"ALSO", r}};
    doc.objects[other.handle] = other;
    Dictionary w2 = w;
    remove_record(doc, w2, "DEZIVEZU_X");
    EXPECT_FALSE(w2.get("DEZIVEZU_X"));
    EXPECT_TRUE(doc.object(r));
    doc.objects.erase(other.handle);
    remove_record(doc, w, "DEZIVEZU_X");
    EXPECT_FALSE(doc.object(r));
    EXPECT_FALSE(w.is_entry_hard_owner("DEZIVEZU_X"));
}

}  // namespace
}  // namespace dravix::loft_parameters
