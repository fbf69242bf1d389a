#include <gtest/gtest.h>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

EntityType line(std::uint64_t handle = 0, std::uint64_t owner = 0) {
    Line l;
    l.common.handle = Handle(handle);
    l.common.owner_handle = Handle(owner);
    return l;
}

std::shared_ptr<const RawRecord> raw() { return std::make_shared<RawRecord>(RawRecord{{1, 2, 3}, 20, 9}); }

TEST(EntityStorage, AddEntityPlacesNewEntities) {
    auto doc = CadDocument::make();
    EntityType with_raw = line();
    with_raw.common_mut().raw_record = raw();
    Handle h = doc.add_entity(with_raw);
    EXPECT_EQ(h, Handle(0x31));
    EXPECT_EQ(doc.get_entity(h)->common().owner_handle, Handle(0x15));
    EXPECT_FALSE(doc.get_entity(h)->common().raw_record);
    EXPECT_EQ(doc.block_records.get("*Model_Space")->entities, std::vector<Handle>{Handle(0x31)});

    EntityType paper = line();
    paper.common_mut().entity_mode = static_cast<std::uint8_t>(EntityMode::PaperSpace);
    EXPECT_EQ(doc.get_entity(doc.add_entity(paper))->common().owner_handle, Handle(0x18));
    EXPECT_EQ(doc.block_records.get("*Paper_Space")->entities.size(), 1u);

    Handle stray = doc.add_entity(line(0, 0x999));
    EXPECT_EQ(doc.get_entity(stray)->common().owner_handle, Handle(0x15));

    Block begin;
    Handle b = doc.add_entity(begin);
    EXPECT_EQ(doc.get_entity(b)->common().owner_handle, Handle(0x15));
    EXPECT_EQ(doc.block_records.get("*Model_Space")->entities.size(), 2u);  // the block-begin is not listed

    doc.add_entity(line(0x500));
    EXPECT_EQ(doc.next_handle, 0x501u);
    EXPECT_EQ(doc.header.handseed, Handle(0x501));
    doc.add_entity(line(0x20));
    EXPECT_EQ(doc.next_handle, 0x501u);
}

TEST(EntityStorage, LoadedEntitiesKeepTheirData) {
    auto doc = CadDocument::make();
    EntityType e = line(0x40, 0x77);
    e.common_mut().raw_record = raw();
    EXPECT_EQ(doc.add_loaded_entity(e), Handle(0x40));
    const auto& c = doc.get_entity(Handle(0x40))->common();
    EXPECT_EQ(c.owner_handle, Handle(0x77));
    EXPECT_TRUE(c.raw_record);
    EXPECT_TRUE(doc.block_records.get("*Model_Space")->entities.empty());
    EXPECT_EQ(doc.next_handle, 0x41u);
}

TEST(EntityStorage, BatchReservesPastItsOwnHandles) {
    auto doc = CadDocument::make();
    std::vector<EntityPtr> batch;
    for (std::uint64_t h : {0ull, 0x35ull, 0ull, 0x33ull})
        batch.push_back(std::make_shared<EntityType>(line(h)));
    auto shared = batch[0];  // a pointer held elsewhere keeps its entity unchanged
    doc.add_loaded_entity_batch(batch);
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(shared->handle(), Handle());
    std::vector<Handle> handles;
    for (std::size_t i = 0; i < doc.entities().size(); ++i) handles.push_back(doc.entities().at(i)->handle());
    // Given handles start past 0x35, the batch's largest, so 0x33 and 0x35 stay unique.
    EXPECT_EQ(handles, (std::vector<Handle>{Handle(0x36), Handle(0x35), Handle(0x37), Handle(0x33)}));
    EXPECT_EQ(doc.next_handle, 0x38u);
    EXPECT_EQ(doc.header.handseed, Handle(0x38));
    for (Handle h : handles) EXPECT_EQ(doc.get_entity(h)->handle(), h);
    std::vector<EntityPtr> empty;
    doc.add_loaded_entity_batch(empty);
    EXPECT_EQ(doc.next_handle, 0x38u);
}

TEST(EntityStorage, CopyOnWrite) {
    auto doc = CadDocument::make();
    EntityType e = line(0x40);
    e.common_mut().raw_record = raw();
    doc.add_loaded_entity(e);
    CadDocument copy = doc;
    EntityType* mine = doc.get_entity_mut(Handle(0x40));
    ASSERT_TRUE(mine);
    mine->set_layer("Changed");
    EXPECT_FALSE(mine->common().raw_record);
    EXPECT_EQ(copy.get_entity(Handle(0x40))->layer(), "0");
    EXPECT_TRUE(copy.get_entity(Handle(0x40))->common().raw_record);
    EXPECT_EQ(doc.get_entity(Handle(0x40))->layer(), "Changed");
    EXPECT_FALSE(doc.get_entity_mut(Handle(0x41)));
}

TEST(EntityStorage, EntitiesMutDropsRawRecordsOfVisitedEntities) {
    auto doc = CadDocument::make();
    for (std::uint64_t h : {0x40, 0x41}) {
        EntityType e = line(h);
        e.common_mut().raw_record = raw();
        doc.add_loaded_entity(e);
    }
    CadDocument copy = doc;
    doc.entities_mut([](EntityType& e) { e.set_color(Color::index(3)); });
    for (std::uint64_t h : {0x40, 0x41}) {
        EXPECT_FALSE(doc.get_entity(Handle(h))->common().raw_record);
        EXPECT_TRUE(copy.get_entity(Handle(h))->common().raw_record);
        EXPECT_EQ(copy.get_entity(Handle(h))->color(), Color::by_layer());
    }
    doc.entities_mut_keeping_raw([](EntityType&) {});
    copy.entities_mut_keeping_raw([](EntityType& e) { e.set_color(Color::index(5)); });
    EXPECT_TRUE(copy.get_entity(Handle(0x40))->common().raw_record);
}

TEST(EntityStorage, RemovalMovesTheLastEntity) {
    auto doc = CadDocument::make();
    for (std::uint64_t h : {0x40, 0x41, 0x42}) doc.add_loaded_entity(line(h));
    auto removed = doc.remove_entity(Handle(0x40));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->handle(), Handle(0x40));
    EXPECT_EQ(doc.entities().at(0)->handle(), Handle(0x42));
    EXPECT_EQ(doc.get_entity(Handle(0x42)), doc.entities().at(0).get());
    EXPECT_FALSE(doc.get_entity(Handle(0x40)));
    EXPECT_FALSE(doc.remove_entity_arc(Handle(0x40)));
    doc.remove_entity(Handle(0x41));
    doc.remove_entity(Handle(0x42));
    EXPECT_TRUE(doc.entities().empty());
}

TEST(EntityStorage, ChunksStaySharedAfterAChange) {
    auto doc = CadDocument::make();
    std::vector<EntityPtr> batch;
    for (std::size_t i = 0; i < 3 * EntityList::CHUNK; ++i) batch.push_back(std::make_shared<EntityType>(line()));
    doc.add_loaded_entity_batch(batch);
    CadDocument copy = doc;
    Handle in_second_chunk = doc.entities().at(EntityList::CHUNK + 5)->handle();
    doc.get_entity_mut(in_second_chunk)->set_layer("X");
    EXPECT_TRUE(doc.entities().chunk_shared_with(copy.entities(), 0));
    EXPECT_FALSE(doc.entities().chunk_shared_with(copy.entities(), 1));
    EXPECT_TRUE(doc.entities().chunk_shared_with(copy.entities(), 2));
    EXPECT_EQ(doc.entities().at(EntityList::CHUNK + 6), copy.entities().at(EntityList::CHUNK + 6));
}

TEST(EntityStorage, ChangeRecorderKeepsTheFirstState) {
    auto doc = CadDocument::make();
    doc.add_loaded_entity(line(0x40));
    auto recorder = std::make_shared<EntityChangeRecorder>();
    CadDocument::register_change_recorder(doc, recorder);
    doc.get_entity_mut(Handle(0x40))->set_layer("A");
    doc.get_entity_mut(Handle(0x40))->set_layer("B");
    Handle added = doc.add_entity(line());
    doc.remove_entity(added);
    CadDocument::unregister_change_recorder(doc);
    doc.get_entity_mut(Handle(0x40))->set_layer("C");
    auto rec = recorder->recorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].first, Handle(0x40));
    EXPECT_EQ(rec[0].second->layer(), "0");
    EXPECT_EQ(rec[1].first, added);
    EXPECT_FALSE(rec[1].second);
}

}  // namespace
}  // namespace dravix
