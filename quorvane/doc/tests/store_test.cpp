#include "quorvane/doc/store/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "quorvane/base/check.hpp"
#include "quorvane/base/cow.hpp"

namespace quorvane::doc {
namespace {

Entity line(std::uint64_t h, double x = 0.0) {
    return Entity{Handle{h}, Common{}, EntityKind{Line{{x, 0.0, 0.0}, {x + 1.0, 0.0, 0.0}}}};
}

std::vector<std::uint64_t> order(const EntityStore& s) {
    std::vector<std::uint64_t> out;
    for (Handle h : s.handles()) out.push_back(h.value);
    return out;
}

std::vector<std::size_t> chunk_sizes(const EntityStore& s) {
    std::vector<std::size_t> out;
    for (const auto& c : s.chunks()) out.push_back(c->entities.size());
    return out;
}

// Handles 1..n pushed in order.
EntityStore filled(std::uint64_t n) {
    EntityStore s;
    for (std::uint64_t h = 1; h <= n; ++h) s.push(line(h));
    return s;
}

// Every held handle is indexed to the chunk that holds it, and nothing else is.
void expect_consistent(const EntityStore& s) {
    std::size_t indexed = 0;
    for (const auto& shard : s.index()) indexed += shard->size();
    EXPECT_EQ(indexed, s.len());
    std::uint64_t held = 0;
    for (const auto& c : s.chunks()) {
        EXPECT_FALSE(c->entities.empty());
        ASSERT_EQ(c->entities.size(), c->handles.size());
        for (std::size_t i = 0; i < c->entities.size(); ++i) {
            EXPECT_EQ(c->entities[i]->handle, c->handles[i]);
            EXPECT_EQ(s.chunk_id(c->handles[i]), c->id);
            ++held;
        }
    }
    EXPECT_EQ(held, s.len());
}

TEST(EntityStoreTest, NewStoreIsEmptyWithSixtyFourShards) {
    EntityStore s;
    EXPECT_EQ(s.len(), 0u);
    EXPECT_TRUE(s.chunks().empty());
    EXPECT_EQ(s.index().size(), 64u);
    EXPECT_EQ(s.next_chunk_id(), 0u);
    EXPECT_EQ(s.begin(), s.end());
}

TEST(EntityStoreTest, ShardIsTopSixBitsOfTheMultipliedHandle) {
    EXPECT_EQ(EntityStore::shard_of(Handle{0}), 0u);
    EXPECT_EQ(EntityStore::shard_of(Handle{1}), 0x9E3779B97F4A7C15ULL >> 58);
    EXPECT_EQ(EntityStore::shard_of(Handle{2}), (2 * 0x9E3779B97F4A7C15ULL) >> 58);
    for (std::uint64_t h : {3ULL, 0x100ULL, ~0ULL}) EXPECT_LT(EntityStore::shard_of(Handle{h}), 64u);
}

TEST(EntityStoreTest, PushFillsChunksOfTenTwentyFour) {
    EntityStore s = filled(1024);
    ASSERT_EQ(s.chunks().size(), 1u);
    EXPECT_EQ(s.chunks()[0]->id, 0u);
    s.push(line(1025));
    EXPECT_EQ(chunk_sizes(s), (std::vector<std::size_t>{1024, 1}));
    EXPECT_EQ(s.chunks()[1]->id, 1u);
    EXPECT_EQ(s.chunk_id(Handle{1025}), 1u);
    EXPECT_EQ(s.len(), 1025u);
    expect_consistent(s);
}

TEST(EntityStoreTest, PushOfAHeldHandleReplacesInPlace) {
    EntityStore s = filled(3);
    for (bool front : {false, true}) {
        Entity e = line(2, front ? 50.0 : 40.0);
        front ? s.push_front(e) : s.push(e);
        EXPECT_EQ(order(s), (std::vector<std::uint64_t>{1, 2, 3}));
        EXPECT_EQ(s.len(), 3u);
        EXPECT_EQ(s.chunks().size(), 1u);
        EXPECT_EQ(*s.get(Handle{2}), e);
    }
}

TEST(EntityStoreTest, PushSharedKeepsTheAllocationOrReplacesAHeldHandle) {
    EntityStore s = filled(2);
    const auto fresh = std::make_shared<const Entity>(line(3));
    s.push_shared(fresh);
    EXPECT_EQ(s.get_shared(Handle{3}), fresh);
    s.push_shared(std::make_shared<const Entity>(line(1, 9.0)));
    EXPECT_EQ(order(s), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(*s.get(Handle{1}), line(1, 9.0));
    expect_consistent(s);
}

// push_all must leave exactly what push_shared one at a time leaves: the same
// draw order, chunks and ids, whichever path it takes.
TEST(EntityStoreTest, PushAllMatchesPushSharedOneByOne) {
    struct Case {
        const char* name;
        std::vector<std::uint64_t> handles;
        std::size_t held_before;  // entities pushed first
    };
    std::vector<std::uint64_t> many(5000);
    std::iota(many.begin(), many.end(), 1);
    std::vector<std::uint64_t> shuffled = many;
    std::reverse(shuffled.begin(), shuffled.begin() + 2500);
    std::vector<std::uint64_t> repeated = many;
    repeated[4000] = 17;  // the later copy replaces the earlier in place
    std::vector<std::uint64_t> sparse;
    for (std::uint64_t i = 1; i <= 6000; ++i) sparse.push_back(i << 40);  // all in few index runs
    const std::vector<Case> cases{
        {"ascending", many, 0},      {"out of order", shuffled, 0}, {"a handle twice", repeated, 0},
        {"into a store in use", many, 3}, {"small batch", {5, 3, 9}, 0}, {"far apart", sparse, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityStore one, all;
        for (std::size_t i = 0; i < c.held_before; ++i) {
            one.push(line(900'000 + i));
            all.push(line(900'000 + i));
        }
        std::vector<std::shared_ptr<const Entity>> batch;
        for (std::size_t i = 0; i < c.handles.size(); ++i) {
            one.push_shared(std::make_shared<const Entity>(line(c.handles[i], double(i))));
            batch.push_back(std::make_shared<const Entity>(line(c.handles[i], double(i))));
        }
        all.push_all(batch);
        EXPECT_EQ(order(all), order(one));
        EXPECT_EQ(chunk_sizes(all), chunk_sizes(one));
        EXPECT_EQ(all.next_chunk_id(), one.next_chunk_id());
        for (std::size_t i = 0; i < all.chunks().size(); ++i) EXPECT_EQ(all.chunks()[i]->id, one.chunks()[i]->id);
        for (Handle h : one.handles()) ASSERT_EQ(*all.get(h), *one.get(h));
        expect_consistent(all);
    }
}

// Chunks of a batch live in shared pages; copies and growth of them must free
// and reallocate through the ordinary heap without mixing the two up.
TEST(EntityStoreTest, ChunksOfABatchOutliveTheirCopiesAndGrow) {
    std::vector<std::shared_ptr<const Entity>> batch;
    for (std::uint64_t h = 1; h <= 5000; ++h) batch.push_back(std::make_shared<const Entity>(line(h)));
    auto original = std::make_unique<EntityStore>();
    original->push_all(batch);
    EntityStore clone = *original;
    ASSERT_TRUE(clone.modify(Handle{10}, [](Entity& e) { e.common.layer = "moved"; }));
    ASSERT_TRUE(clone.move_next_to(Handle{4000}, Handle{1}, true));
    for (std::uint64_t h = 6000; h < 7100; ++h) clone.push(line(h));
    original.reset();
    EXPECT_EQ(clone.get(Handle{10})->common.layer, "moved");
    EXPECT_EQ(clone.neighbours(Handle{4000})->prev, Handle{1});
    EXPECT_EQ(clone.len(), 6100u);
    expect_consistent(clone);
}

TEST(EntityStoreTest, PushFrontOnAFullFirstChunkOpensANewFirstChunk) {
    EntityStore s = filled(1024);
    s.push_front(line(5000));
    EXPECT_EQ(chunk_sizes(s), (std::vector<std::size_t>{1, 1024}));
    EXPECT_EQ(s.chunks()[0]->id, 1u);
    EXPECT_EQ(s.handles().front(), Handle{5000});
    s.push_front(line(5001));
    EXPECT_EQ(order(s)[0], 5001u);
    EXPECT_EQ(order(s)[1], 5000u);
    // Lookups still work with chunk ids out of order.
    EXPECT_EQ(s.get(Handle{700})->handle, Handle{700});
    expect_consistent(s);
}

TEST(EntityStoreTest, RemovingTheOnlyEntityOfAChunkRemovesTheChunk) {
    // Chunks [1..1024] [1025..2048] [2049]; then all but 2048 of the middle
    // chunk move into the first, which may grow that far without a split.
    EntityStore s = filled(2049);
    for (std::uint64_t h = 1025; h <= 2047; ++h) ASSERT_TRUE(s.move_next_to(Handle{h}, Handle{h - 1}, true));
    ASSERT_EQ(chunk_sizes(s), (std::vector<std::size_t>{2047, 1, 1}));
    const auto gone = s.remove(Handle{2048});
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->handle, Handle{2048});
    EXPECT_EQ(chunk_sizes(s), (std::vector<std::size_t>{2047, 1}));
    EXPECT_EQ(s.len(), 2048u);
    EXPECT_EQ(s.get(Handle{2048}), nullptr);
    EXPECT_EQ(s.neighbours(Handle{2047}), (Neighbours{Handle{2046}, Handle{2049}}));
    EXPECT_EQ(s.neighbours(Handle{2049}), (Neighbours{Handle{2047}, std::nullopt}));
    expect_consistent(s);
}

TEST(EntityStoreTest, NeighboursLookAcrossAdjacentChunks) {
    EntityStore s = filled(1025);
    s.push(line(1026));
    s.push(line(1027));
    EXPECT_EQ(s.neighbours(Handle{1}), (Neighbours{std::nullopt, Handle{2}}));
    EXPECT_EQ(s.neighbours(Handle{1024}), (Neighbours{Handle{1023}, Handle{1025}}));
    EXPECT_EQ(s.neighbours(Handle{1025}), (Neighbours{Handle{1024}, Handle{1026}}));
    EXPECT_EQ(s.neighbours(Handle{1027}), (Neighbours{Handle{1026}, std::nullopt}));
    EXPECT_EQ(s.neighbours(Handle{99999}), std::nullopt);
    // After the middle one goes, the two on either side see each other.
    s.remove(Handle{1026});
    EXPECT_EQ(s.neighbours(Handle{1025}), (Neighbours{Handle{1024}, Handle{1027}}));
}

TEST(EntityStoreTest, OperationsOnHandlesNotHeldChangeNothing) {
    EntityStore s = filled(3);
    const EntityStore before = s;
    bool called = false;
    EXPECT_EQ(s.remove(Handle{9}), nullptr);
    EXPECT_FALSE(s.modify(Handle{9}, [&](Entity&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(s.replace(line(9)));
    EXPECT_FALSE(s.move_next_to(Handle{2}, Handle{2}, true));  // onto itself
    EXPECT_FALSE(s.move_next_to(Handle{2}, Handle{9}, true));  // anchor not held
    EXPECT_FALSE(s.move_next_to(Handle{9}, Handle{2}, false)); // moved not held
    EXPECT_EQ(order(s), order(before));
    EXPECT_EQ(s.len(), 3u);
    // Nothing was changed, so nothing had to be copied.
    EXPECT_TRUE(same_object(s.chunks()[0], before.chunks()[0]));
}

TEST(EntityStoreTest, MoveNextToPlacesBeforeOrAfterTheAnchor) {
    EntityStore s = filled(5);
    EXPECT_TRUE(s.move_next_to(Handle{5}, Handle{2}, false));
    EXPECT_EQ(order(s), (std::vector<std::uint64_t>{1, 5, 2, 3, 4}));
    EXPECT_TRUE(s.move_next_to(Handle{1}, Handle{4}, true));
    EXPECT_EQ(order(s), (std::vector<std::uint64_t>{5, 2, 3, 4, 1}));
    EXPECT_EQ(s.len(), 5u);
    expect_consistent(s);
}

TEST(EntityStoreTest, MovesGrowAChunkToTwiceTheFillThenSplitIt) {
    // Chunk 0 holds 1..1024; chunks 1 and 2 hold the rest.
    EntityStore s = filled(1024 + 2048);
    const auto before = order(s);
    std::uint64_t moved = 1025;
    while (s.chunks()[0]->entities.size() < 2048) {
        ASSERT_TRUE(s.move_next_to(Handle{moved}, Handle{moved - 1}, true));
        ++moved;
    }
    EXPECT_EQ(chunk_sizes(s)[0], 2048u);
    const std::uint32_t next_id = s.next_chunk_id();
    ASSERT_TRUE(s.move_next_to(Handle{moved}, Handle{moved - 1}, true));
    EXPECT_EQ(chunk_sizes(s)[0], 1024u);
    EXPECT_EQ(chunk_sizes(s)[1], 1025u);
    EXPECT_EQ(s.chunks()[1]->id, next_id);
    EXPECT_EQ(order(s), before);  // moving each after the previous one keeps draw order
    expect_consistent(s);
}

TEST(EntityStoreTest, ModifyOnACloneLeavesTheOriginalAndSharesUntouchedChunks) {
    EntityStore original = filled(3000);
    EntityStore clone = original;
    const std::size_t target_chunk = 1;  // handle 1500 lives in the second chunk
    ASSERT_EQ(original.chunk_id(Handle{1500}), 1u);
    EXPECT_TRUE(clone.modify(Handle{1500}, [](Entity& e) { e.common.layer = "Changed"; }));

    EXPECT_EQ(original.get(Handle{1500})->common.layer, "0");
    EXPECT_EQ(clone.get(Handle{1500})->common.layer, "Changed");
    EXPECT_EQ(original.len(), clone.len());
    for (std::size_t i = 0; i < original.chunks().size(); ++i)
        EXPECT_EQ(same_object(original.chunks()[i], clone.chunks()[i]), i != target_chunk) << "chunk " << i;
    // The other entities of the copied chunk are still shared.
    EXPECT_EQ(original.chunks()[1]->entities[0], clone.chunks()[1]->entities[0]);
    // No index shard had to change.
    for (std::size_t i = 0; i < EntityStore::SHARDS; ++i) EXPECT_TRUE(same_object(original.index()[i], clone.index()[i]));
    expect_consistent(original);
    expect_consistent(clone);
}

TEST(EntityStoreTest, PushAndRemoveOnACloneCopyOnlyTheirShard) {
    EntityStore original = filled(10);
    EntityStore clone = original;
    clone.push(line(77));
    const std::size_t shard = EntityStore::shard_of(Handle{77});
    for (std::size_t i = 0; i < EntityStore::SHARDS; ++i)
        EXPECT_EQ(same_object(original.index()[i], clone.index()[i]), i != shard);
    EXPECT_EQ(original.get(Handle{77}), nullptr);
    EXPECT_EQ(original.len(), 10u);

    EntityStore third = original;
    ASSERT_NE(third.remove(Handle{4}), nullptr);
    EXPECT_NE(original.get(Handle{4}), nullptr);
    EXPECT_EQ(order(original).size(), 10u);
}

TEST(EntityStoreTest, ModifyRestoresAChangedHandle) {
    EntityStore s = filled(3);
    const auto change_handle = [](Entity& e) {
        e.handle = Handle{999};
        e.common.layer = "L";
    };
#if defined(QV_CHECKED) || !defined(NDEBUG)
    EXPECT_THROW(s.modify(Handle{2}, change_handle), InternalError);
#else
    EXPECT_TRUE(s.modify(Handle{2}, change_handle));
#endif
    // Either way the index still finds the entity under its own handle.
    ASSERT_NE(s.get(Handle{2}), nullptr);
    EXPECT_EQ(s.get(Handle{2})->handle, Handle{2});
    EXPECT_EQ(s.get(Handle{999}), nullptr);
    expect_consistent(s);
}

TEST(EntityStoreTest, SortByKeyKeepsTiesAndRenumbersChunks) {
    EntityStore s = filled(1500);
    s.push_front(line(9000));  // chunk ids now out of order
    const auto before = order(s);
    s.sort_by_key([](const Entity&) { return 0; });
    EXPECT_EQ(order(s), before);
    EXPECT_EQ(s.chunks()[0]->id, 0u);
    EXPECT_EQ(s.chunks()[1]->id, 1u);
    EXPECT_EQ(chunk_sizes(s), (std::vector<std::size_t>{1024, 477}));

    // A floating key, NaN included, still sorts without breaking the store.
    s.sort_by_key([](const Entity& e) { return e.handle.value == 7 ? std::nan("") : -static_cast<double>(e.handle.value); });
    EXPECT_EQ(s.handles().front(), Handle{9000});
    EXPECT_EQ(s.len(), 1501u);
    expect_consistent(s);
}

TEST(EntityStoreTest, IterationFollowsDrawOrderAndCanStopEarly) {
    EntityStore s = filled(2100);
    std::uint64_t expected = 1;
    for (const Entity& e : s.iter()) EXPECT_EQ(e.handle.value, expected++);
    EXPECT_EQ(expected, 2101u);
    std::vector<std::uint64_t> first;
    for (auto it = s.begin(); it != s.end() && first.size() < 3; ++it) first.push_back(it->handle.value);
    EXPECT_EQ(first, (std::vector<std::uint64_t>{1, 2, 3}));
}

}  // namespace
}  // namespace quorvane::doc
