#include "dravix/document/entity_list.hpp"

namespace dravix {

void EntityList::push_back(EntityPtr e) {
    if (size_ % CHUNK == 0) {
        auto chunk = std::make_shared<Chunk>();
        chunk->reserve(CHUNK);
        chunks_.push_back(std::move(chunk));
    }
    make_unique_value(chunks_.back()).push_back(std::move(e));
    ++size_;
}

void EntityList::reserve_more(std::size_t n) { chunks_.reserve(chunks_.size() + n / CHUNK + 1); }

EntityPtr EntityList::swap_remove(std::size_t i) {
    EntityPtr removed = std::move(slot_mut(i));
    std::size_t last = size_ - 1;
    if (i != last) slot_mut(i) = std::move(slot_mut(last));
    make_unique_value(chunks_.back()).pop_back();
    if (chunks_.back()->empty()) chunks_.pop_back();
    --size_;
    return removed;
}

}  // namespace dravix
