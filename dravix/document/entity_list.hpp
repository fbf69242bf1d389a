// The document's entity list: entities in insertion order behind shared
// pointers, stored in fixed-size chunks that are themselves shared. Copying a
// document copies only the chunk pointers; changing one entity afterwards copies
// one chunk of pointers and that one entity, and every other chunk and entity
// stays shared with the copy.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "dravix/entities/entity_type.hpp"

namespace dravix {

using EntityPtr = std::shared_ptr<EntityType>;

// Whether the pointed-to value is shared with another owner; the fence pairs
// with the release of the last other owner so the value is safe to change.
template <class T>
bool is_shared(const std::shared_ptr<T>& p) {
    if (p.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        return false;
    }
    return true;
}

// Makes p the only owner of its value, copying the value when it is shared.
template <class T>
T& make_unique_value(std::shared_ptr<T>& p) {
    if (is_shared(p)) p = std::make_shared<T>(*p);
    return *p;
}

class EntityList {
public:
    static constexpr std::size_t CHUNK = 4096;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const EntityPtr& at(std::size_t i) const { return (*chunks_[i / CHUNK])[i % CHUNK]; }
    // The slot for change: its chunk is made private first.
    EntityPtr& slot_mut(std::size_t i) { return make_unique_value(chunks_[i / CHUNK])[i % CHUNK]; }

    void push_back(EntityPtr e);
    void reserve_more(std::size_t n);
    // Moves the last entity into position i and returns the one that was there.
    EntityPtr swap_remove(std::size_t i);

    // Whether chunk c is shared with another list (for tests and benchmarks).
    bool chunk_shared_with(const EntityList& other, std::size_t c) const { return chunks_[c] == other.chunks_[c]; }

private:
    using Chunk = std::vector<EntityPtr>;
    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace dravix
