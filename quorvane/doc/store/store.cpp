#include "quorvane/doc/store/store.hpp"

#include "quorvane/base/check.hpp"
#include "quorvane/base/cow.hpp"

namespace quorvane::doc {

namespace {

constexpr std::size_t CHUNK_RESERVE = 64;

thread_local bool pooled_now = false;

template <class V>
std::optional<std::size_t> position_of(const V& handles, Handle h) {
    const auto it = std::find(handles.begin(), handles.end(), h);
    if (it == handles.end()) return std::nullopt;
    return static_cast<std::size_t>(it - handles.begin());
}

}  // namespace

namespace chunk_memory {
bool pooled() noexcept { return pooled_now; }
Pooled::Pooled() noexcept : was_(std::exchange(pooled_now, true)) {}
Pooled::~Pooled() { pooled_now = was_; }
}  // namespace chunk_memory

EntityStore::EntityStore() {
    for (auto& shard : index_) shard = std::make_shared<const IndexShard>();
}

// ---- lookups ------------------------------------------------------------------------------

std::optional<std::uint32_t> EntityStore::chunk_id(Handle h) const {
    return index_[shard_of(h)]->find(h);
}

std::optional<std::size_t> EntityStore::chunk_pos(std::uint32_t id) const {
    if (ids_ascending_) {
        const auto it = std::lower_bound(chunk_ids_.begin(), chunk_ids_.end(), id);
        if (it == chunk_ids_.end() || *it != id) return std::nullopt;
        return static_cast<std::size_t>(it - chunk_ids_.begin());
    }
    const auto it = std::find(chunk_ids_.begin(), chunk_ids_.end(), id);
    if (it == chunk_ids_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - chunk_ids_.begin());
}

std::optional<EntityStore::Slot> EntityStore::find(Handle h) const {
    const auto id = chunk_id(h);
    if (!id) return std::nullopt;
    const auto chunk = chunk_pos(*id);
    if (!chunk) return std::nullopt;
    const auto pos = position_of(chunks_[*chunk]->handles, h);
    if (!pos) return std::nullopt;
    return Slot{*chunk, *pos};
}

const Entity* EntityStore::get(Handle h) const {
    const auto slot = find(h);
    return slot ? chunks_[slot->chunk]->entities[slot->pos].get() : nullptr;
}

std::shared_ptr<const Entity> EntityStore::get_shared(Handle h) const {
    const auto slot = find(h);
    return slot ? chunks_[slot->chunk]->entities[slot->pos] : nullptr;
}

std::optional<Neighbours> EntityStore::neighbours(Handle h) const {
    const auto slot = find(h);
    if (!slot) return std::nullopt;
    const auto& here = chunks_[slot->chunk]->handles;
    Neighbours n;
    if (slot->pos > 0) {
        n.prev = here[slot->pos - 1];
    } else if (slot->chunk > 0 && !chunks_[slot->chunk - 1]->handles.empty()) {
        n.prev = chunks_[slot->chunk - 1]->handles.back();
    }
    if (slot->pos + 1 < here.size()) {
        n.next = here[slot->pos + 1];
    } else if (slot->chunk + 1 < chunks_.size() && !chunks_[slot->chunk + 1]->handles.empty()) {
        n.next = chunks_[slot->chunk + 1]->handles.front();
    }
    return n;
}

std::vector<Handle> EntityStore::handles() const {
    std::vector<Handle> out;
    out.reserve(static_cast<std::size_t>(len_));
    for (const ChunkPtr& c : chunks_) out.insert(out.end(), c->handles.begin(), c->handles.end());
    return out;
}

// ---- the pieces ---------------------------------------------------------------------------

EntityStore::ChunkPtr EntityStore::new_chunk() {
    auto c = std::make_shared<Chunk>();
    c->id = next_chunk_id_++;  // wraps modulo 2^32
    c->entities.reserve(CHUNK_RESERVE);
    c->handles.reserve(CHUNK_RESERVE);
    return c;
}

Chunk& EntityStore::chunk_mut(std::size_t pos) { return make_mut(chunks_[pos]); }

void EntityStore::set_index(Handle h, std::optional<std::uint32_t> id) {
    IndexShard& shard = make_mut(index_[shard_of(h)]);
    if (id) {
        shard.insert_or_assign(h, *id);
    } else {
        shard.erase(h);
    }
}

void EntityStore::insert_chunk(std::size_t pos, ChunkPtr c) {
    const std::uint32_t id = c->id;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(c));
    chunk_ids_.insert(chunk_ids_.begin() + static_cast<std::ptrdiff_t>(pos), id);
    if (ids_ascending_) {
        const bool after_prev = pos == 0 || chunk_ids_[pos - 1] < id;
        const bool before_next = pos + 1 == chunk_ids_.size() || id < chunk_ids_[pos + 1];
        ids_ascending_ = after_prev && before_next;
    }
}

void EntityStore::erase_chunk(std::size_t pos) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(pos));
    chunk_ids_.erase(chunk_ids_.begin() + static_cast<std::ptrdiff_t>(pos));
    if (!ids_ascending_)
        ids_ascending_ = std::adjacent_find(chunk_ids_.begin(), chunk_ids_.end(), std::greater_equal<>{}) ==
                         chunk_ids_.end();
}

void EntityStore::split_chunk(std::size_t pos) {
    // The id is spent even when there is nothing to split.
    ChunkPtr fresh = new_chunk();
    if (pos >= chunks_.size()) return;
    Chunk& c = chunk_mut(pos);
    Chunk& tail = const_cast<Chunk&>(*fresh);  // made above, held by nobody else
    const std::size_t keep = c.entities.size() / 2;
    tail.entities.assign(std::make_move_iterator(c.entities.begin() + static_cast<std::ptrdiff_t>(keep)),
                         std::make_move_iterator(c.entities.end()));
    tail.handles.assign(c.handles.begin() + static_cast<std::ptrdiff_t>(keep), c.handles.end());
    c.entities.resize(keep);
    c.handles.resize(keep);
    for (Handle h : tail.handles) set_index(h, tail.id);
    insert_chunk(pos + 1, std::move(fresh));
}

// ---- changes ------------------------------------------------------------------------------

void EntityStore::push_back_owned(std::shared_ptr<const Entity> e) {
    if (chunks_.empty() || chunks_.back()->entities.size() >= CHUNK_FILL) insert_chunk(chunks_.size(), new_chunk());
    Chunk& c = chunk_mut(chunks_.size() - 1);
    const Handle h = e->handle;
    c.entities.push_back(std::move(e));
    c.handles.push_back(h);
    set_index(h, c.id);
    ++len_;
}

void EntityStore::reserve(std::size_t n) {
    // Handles spread about evenly over the shards; a shard that gets more
    // grows as usual (room for more would often double every shard's table).
    const std::size_t each = n / SHARDS + 1;
    for (ShardPtr& shard : index_) make_mut(shard).reserve(shard->size() + each);
}

void EntityStore::push(Entity e) {
    if (find(e.handle)) {
        replace(std::move(e));
        return;
    }
    push_back_owned(std::make_shared<const Entity>(std::move(e)));
}

void EntityStore::push_shared(std::shared_ptr<const Entity> e) {
    if (find(e->handle)) {
        replace(*e);
        return;
    }
    push_back_owned(std::move(e));
}

void EntityStore::push_all(std::span<std::shared_ptr<const Entity>> es) {
    constexpr std::size_t kBulk = 4096;  // below this the cache keeps up anyway
    if (!empty() || es.size() < kBulk) {
        for (auto& e : es) push_shared(std::move(e));
        return;
    }
    const std::uint32_t first_id = next_chunk_id_;
    for (std::size_t i = 0; i < es.size(); i += CHUNK_FILL) {
        auto c = std::make_shared<Chunk>();
        c->id = next_chunk_id_++;  // wraps modulo 2^32
        const std::size_t n = std::min(CHUNK_FILL, es.size() - i);
        {
            const chunk_memory::Pooled pooled;
            c->entities.reserve(n);
            c->handles.reserve(n);
        }
        for (std::size_t j = i; j < i + n; ++j) {
            c->handles.push_back(es[j]->handle);
            c->entities.push_back(std::move(es[j]));
        }
        insert_chunk(chunks_.size(), std::move(c));
    }
    len_ = es.size();
    if (index_new_chunks()) return;
    // A handle came twice: undo, and let the one-by-one path settle which copy stays.
    std::size_t k = 0;
    for (const ChunkPtr& c : chunks_)
        for (std::size_t j = 0; j < c->entities.size(); ++j)
            es[k++] = std::move(const_cast<Chunk&>(*c).entities[j]);  // held by nobody else yet
    *this = EntityStore{};
    next_chunk_id_ = first_id;
    for (auto& e : es) push_shared(std::move(e));
}

// Indexes every held entity, shard by shard, into empty shards; false when a
// handle repeats.
bool EntityStore::index_new_chunks() {
    std::array<std::size_t, SHARDS + 1> start{};
    for (const ChunkPtr& c : chunks_)
        for (Handle h : c->handles) ++start[shard_of(h) + 1];
    for (std::size_t s = 0; s < SHARDS; ++s) start[s + 1] += start[s];
    // Every entry, grouped by shard.
    struct Entry {
        Handle handle;
        std::uint32_t chunk;
    };
    ostrel::base::BigVector<Entry> order(static_cast<std::size_t>(len_));
    std::array<std::size_t, SHARDS> fill{};
    for (const ChunkPtr& c : chunks_)
        for (Handle h : c->handles) {
            const std::size_t s = shard_of(h);
            order[start[s] + fill[s]++] = Entry{h, c->id};
        }
    for (std::size_t s = 0; s < SHARDS; ++s) {
        IndexShard& shard = make_mut(index_[s]);
        shard.reserve(start[s + 1] - start[s]);
        for (std::size_t k = start[s]; k < start[s + 1]; ++k)
            if (!shard.insert_new(order[k].handle, order[k].chunk)) return false;
    }
    return true;
}

void EntityStore::push_front(Entity e) {
    if (find(e.handle)) {
        replace(std::move(e));
        return;
    }
    if (chunks_.empty() || chunks_.front()->entities.size() >= CHUNK_FILL) insert_chunk(0, new_chunk());
    Chunk& c = chunk_mut(0);
    const Handle h = e.handle;
    c.entities.insert(c.entities.begin(), std::make_shared<const Entity>(std::move(e)));
    c.handles.insert(c.handles.begin(), h);
    set_index(h, c.id);
    ++len_;
}

std::shared_ptr<const Entity> EntityStore::remove(Handle h) {
    const auto slot = find(h);
    if (!slot) return nullptr;
    Chunk& c = chunk_mut(slot->chunk);
    std::shared_ptr<const Entity> taken = std::move(c.entities[slot->pos]);
    c.entities.erase(c.entities.begin() + static_cast<std::ptrdiff_t>(slot->pos));
    c.handles.erase(c.handles.begin() + static_cast<std::ptrdiff_t>(slot->pos));
    if (c.entities.empty()) erase_chunk(slot->chunk);
    set_index(h, std::nullopt);
    if (len_ > 0) --len_;
    return taken;
}

bool EntityStore::replace(Entity e) {
    const auto slot = find(e.handle);
    if (!slot) return false;
    Chunk& c = chunk_mut(slot->chunk);
    c.entities[slot->pos] = std::make_shared<const Entity>(std::move(e));
    return true;
}

bool EntityStore::move_next_to(Handle moved, Handle anchor, bool after) {
    if (moved == anchor) return false;
    if (!chunk_id(anchor)) return false;
    std::shared_ptr<const Entity> entity = remove(moved);
    if (!entity) return false;
    const auto id = chunk_id(anchor);
    const auto chunk = id ? chunk_pos(*id) : std::nullopt;
    if (!chunk) {
        // The anchor's chunk is gone: keep the entity rather than lose it.
        push(Entity(*entity));
        return false;
    }
    Chunk& c = chunk_mut(*chunk);
    const std::size_t p = position_of(c.handles, anchor).value_or(c.handles.size());
    const std::size_t at = after ? std::min(p + 1, c.handles.size()) : p;
    c.entities.insert(c.entities.begin() + static_cast<std::ptrdiff_t>(at), std::move(entity));
    c.handles.insert(c.handles.begin() + static_cast<std::ptrdiff_t>(at), moved);
    set_index(moved, c.id);
    ++len_;
    if (c.entities.size() > CHUNK_MAX) split_chunk(*chunk);
    return true;
}

Entity* EntityStore::entity_mut(Handle h) {
    const auto slot = find(h);
    if (!slot) return nullptr;
    return &make_mut(chunk_mut(slot->chunk).entities[slot->pos]);
}

void EntityStore::keep_handle(Entity& e, Handle h) {
    // Restore first, so the store stays consistent even when the check throws.
    const bool kept = e.handle == h;
    e.handle = h;
    QV_DEBUG_CHECK(kept, "a change function changed the handle of the entity it was given");
}

}  // namespace quorvane::doc
