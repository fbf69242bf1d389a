#include "quorvane/doc/entity_arena.hpp"

#include <algorithm>
#include <new>

#include "ostrel/dxf/big_pages.hpp"

namespace quorvane::doc {

namespace big_pages = ostrel::dxf::big_pages;

namespace arena_detail {

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
}  // namespace

Block* Block::create(std::size_t bytes) { return ::new (big_pages::allocate(bytes)) Block(bytes, kHeader); }

void* Block::take(std::size_t bytes, std::size_t align) {
    const std::size_t start = (used_ + align - 1) / align * align;
    if (start > size_ || size_ - start < bytes) throw std::bad_alloc();
    used_ = start + bytes;
    return reinterpret_cast<std::byte*>(this) + start;
}

void Block::release() noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const std::size_t size = size_;
    this->~Block();
    big_pages::deallocate(this, size);
}

}  // namespace arena_detail

EntityArena::~EntityArena() {
    if (current_ != nullptr) current_->release();
}

void EntityArena::reserve_slot() {
    if (current_ != nullptr && current_->free_bytes() >= kSlot) return;
    auto* next = arena_detail::Block::create(next_size_);
    if (current_ != nullptr) current_->release();
    current_ = next;
    next_size_ = std::min(next_size_ * 2, big_pages::kHugePage);
}

}  // namespace quorvane::doc
