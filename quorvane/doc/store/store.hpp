// The entities of one space (model space, a layout's paper space or a block
// definition), in draw order and indexed by handle.
//
// A drawing is shared by many holders at once: the current version, undo
// records, autosave snapshots and background display rebuilds. So the store is
// built from shared pieces: chunks of entity pointers in draw order and 64
// shards of the handle index. Cloning a store copies only pointers; changing a
// store copies just the chunk, the shard and the entity that the change
// touches, and only when another holder still shares them.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorvane/base/numeric.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/store/handle_index.hpp"

namespace quorvane::doc {

namespace chunk_memory {
// Whether chunk arrays made now come from shared huge-page regions.
bool pooled() noexcept;
// Makes chunk arrays from the shared regions while it lives: a bulk load makes
// a thousand chunks for a million entities, and on ordinary pages each would
// cost a fault per 4 KiB.
class Pooled {
public:
    Pooled() noexcept;
    ~Pooled();
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;

private:
    bool was_;
};
}  // namespace chunk_memory

// The allocator of chunk arrays: the ordinary heap, or the shared regions
// within a chunk_memory::Pooled scope. Either kind of memory is released
// through it.
template <class T>
struct ChunkAllocator {
    using value_type = T;

    ChunkAllocator() noexcept = default;
    template <class U>
    ChunkAllocator(const ChunkAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        if (!chunk_memory::pooled()) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(ostrel::base::big_pages::pooled_allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { ostrel::base::big_pages::pooled_deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const ChunkAllocator<U>&) const noexcept {
        return true;
    }
};

// A run of entities in draw order. `handles` mirrors `entities` so that a
// lookup scans a flat array instead of touching every entity.
struct Chunk {
    std::vector<std::shared_ptr<const Entity>, ChunkAllocator<std::shared_ptr<const Entity>>> entities;
    std::vector<Handle, ChunkAllocator<Handle>> handles;
    std::uint32_t id = 0;
};

using IndexShard = HandleIndex;

// The previous and the next handle in draw order, where there are any.
struct Neighbours {
    std::optional<Handle> prev;
    std::optional<Handle> next;
    bool operator==(const Neighbours&) const = default;
};

class EntityStore {
public:
    static constexpr std::size_t CHUNK_FILL = 1024;  // what push and push_front fill a chunk to
    static constexpr std::size_t CHUNK_MAX = 2048;   // what moves may grow a chunk to before a split
    static constexpr std::size_t SHARDS = 64;

    using ChunkPtr = std::shared_ptr<const Chunk>;
    using ShardPtr = std::shared_ptr<const IndexShard>;

    // No chunk, 64 empty shards. Copying is the cheap clone.
    EntityStore();

    // The number of entities held.
    std::uint64_t len() const { return len_; }
    bool empty() const { return len_ == 0; }

    // Appends at the end (or start) of draw order; an entity whose handle is
    // already held replaces the held one in place instead.
    void push(Entity e);
    void push_front(Entity e);
    // Like push, but keeps the given allocation: a reader that built the
    // entity on the heap hands it over without copying it again.
    void push_shared(std::shared_ptr<const Entity> e);
    // push_shared for each in turn, moving out of `es`. Into an empty store, a
    // large batch fills its chunks directly and builds each index shard in one
    // go: one entity at a time, every insert would touch a shard that has long
    // left the cache.
    void push_all(std::span<std::shared_ptr<const Entity>> es);
    // Room in the handle index for n more entities, so that a bulk load does
    // not grow it step by step.
    void reserve(std::size_t n);

    // nullptr when the handle is not held.
    const Entity* get(Handle h) const;
    std::shared_ptr<const Entity> get_shared(Handle h) const;
    std::optional<std::uint32_t> chunk_id(Handle h) const;

    // The removed entity, or nullptr when the handle is not held.
    std::shared_ptr<const Entity> remove(Handle h);
    // Puts `e` in the slot of the held entity with its handle; false when none.
    bool replace(Entity e);
    // Moves `moved` directly before (or after) `anchor` in draw order.
    bool move_next_to(Handle moved, Handle anchor, bool after);
    std::optional<Neighbours> neighbours(Handle h) const;

    // Runs `change` on the held entity, copying first whatever is shared.
    // False, without calling `change`, when the handle is not held. The index
    // depends on the handle, so a change of it is undone (and is a bug that
    // checked builds report).
    template <class F>
        requires std::invocable<F&, Entity&>
    bool modify(Handle h, F&& change) {
        Entity* e = entity_mut(h);
        if (e == nullptr) return false;
        std::invoke(change, *e);
        keep_handle(*e, h);
        return true;
    }

    // Reorders every entity by `key`, ties kept in draw order; chunk ids restart at 0.
    template <class F>
    void sort_by_key(F&& key);

    std::vector<Handle> handles() const;

    class Iterator;
    struct Range;
    // All entities in draw order.
    Range iter() const;
    Iterator begin() const;
    Iterator end() const;

    // The pieces themselves, for callers that look at what is shared.
    const std::vector<ChunkPtr>& chunks() const { return chunks_; }
    const std::array<ShardPtr, SHARDS>& index() const { return index_; }
    std::uint32_t next_chunk_id() const { return next_chunk_id_; }

    static std::size_t shard_of(Handle h) {
        return static_cast<std::size_t>((h.value * 0x9E3779B97F4A7C15ULL) >> 58);
    }

private:
    struct Slot {
        std::size_t chunk;  // position in chunks_
        std::size_t pos;    // position inside the chunk
    };

    std::optional<std::size_t> chunk_pos(std::uint32_t id) const;
    std::optional<Slot> find(Handle h) const;
    Entity* entity_mut(Handle h);
    static void keep_handle(Entity& e, Handle h);

    ChunkPtr new_chunk();
    void split_chunk(std::size_t pos);
    void set_index(Handle h, std::optional<std::uint32_t> id);
    void insert_chunk(std::size_t pos, ChunkPtr c);
    void erase_chunk(std::size_t pos);
    Chunk& chunk_mut(std::size_t pos);
    void push_back_owned(std::shared_ptr<const Entity> e);
    bool index_new_chunks();

    std::vector<ChunkPtr> chunks_;
    std::array<ShardPtr, SHARDS> index_;
    std::uint64_t len_ = 0;
    std::uint32_t next_chunk_id_ = 0;
    // Mirrors the ids of chunks_, so finding a chunk by id never touches the chunks.
    std::vector<std::uint32_t> chunk_ids_;
    bool ids_ascending_ = true;
};

class EntityStore::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entity;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entity*;
    using reference = const Entity&;

    Iterator() = default;
    const Entity& operator*() const { return *(*chunks_)[chunk_]->entities[pos_]; }
    const Entity* operator->() const { return &**this; }
    // The shared pointer of the current entity.
    const std::shared_ptr<const Entity>& shared() const { return (*chunks_)[chunk_]->entities[pos_]; }
    Iterator& operator++() {
        if (++pos_ >= (*chunks_)[chunk_]->entities.size()) {
            pos_ = 0;
            ++chunk_;
        }
        return *this;
    }
    Iterator operator++(int) {
        Iterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const Iterator& o) const { return chunk_ == o.chunk_ && pos_ == o.pos_; }

private:
    friend class EntityStore;
    Iterator(const std::vector<ChunkPtr>* c, std::size_t chunk) : chunks_(c), chunk_(chunk) {}
    const std::vector<ChunkPtr>* chunks_ = nullptr;
    std::size_t chunk_ = 0;
    std::size_t pos_ = 0;
};

struct EntityStore::Range {
    Iterator first;
    Iterator last;
    Iterator begin() const { return first; }
    Iterator end() const { return last; }
};

inline EntityStore::Iterator EntityStore::begin() const { return Iterator{&chunks_, 0}; }
inline EntityStore::Iterator EntityStore::end() const { return Iterator{&chunks_, chunks_.size()}; }
inline EntityStore::Range EntityStore::iter() const { return Range{begin(), end()}; }

template <class F>
void EntityStore::sort_by_key(F&& key) {
    struct Keyed {
        std::invoke_result_t<F&, const Entity&> key;
        std::shared_ptr<const Entity> entity;
    };
    std::vector<Keyed> all;
    all.reserve(static_cast<std::size_t>(len_));
    for (auto it = begin(); it != end(); ++it) all.push_back(Keyed{std::invoke(key, *it), it.shared()});
    // Floating keys need a total order: a NaN must not break the sort.
    std::stable_sort(all.begin(), all.end(), [](const Keyed& a, const Keyed& b) {
        if constexpr (std::is_floating_point_v<decltype(a.key)>) {
            return total_less(a.key, b.key);
        } else {
            return a.key < b.key;
        }
    });
    *this = EntityStore{};
    for (Keyed& k : all) push_back_owned(std::move(k.entity));
}

}  // namespace quorvane::doc
