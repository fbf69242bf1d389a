#include "ostrel/base/shared_arena.hpp"

#include <algorithm>
#include <new>

#include "ostrel/base/big_pages.hpp"
#include "ostrel/base/check.hpp"

namespace ostrel::base::arena_detail {

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
}  // namespace

Block* Block::create(std::size_t bytes) { return ::new (big_pages::allocate(bytes)) Block(bytes, kHeader); }

void* Block::take(std::size_t bytes, std::size_t align) {
    const std::size_t start = (used_ + align - 1) / align * align;
    OSTREL_CHECK(start <= size_ && size_ - start >= bytes, "an arena slot larger than the room its arena made");
    used_ = start + bytes;
    return reinterpret_cast<std::byte*>(this) + start;
}

void Block::release() noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const std::size_t size = size_;
    this->~Block();
    big_pages::deallocate(this, size);
}

Block* block_with_room(Block* current, std::size_t slot, std::size_t& next_size) {
    if (current != nullptr && current->free_bytes() >= slot) return current;
    Block* next = Block::create(std::max(next_size, slot));
    if (current != nullptr) current->release();
    next_size = std::min(next_size * 2, big_pages::kHugePage);
    return next;
}

}  // namespace ostrel::base::arena_detail
