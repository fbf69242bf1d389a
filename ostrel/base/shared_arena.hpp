// Shared objects built in bulk. A reader that builds a million objects would
// otherwise make a million heap allocations of a few hundred bytes each; the
// arena carves them out of large blocks instead (up to 2 MiB, advised as huge
// pages), which saves the allocator's bookkeeping and most of the page faults
// of touching that much fresh memory.
//
// Each object still has its own shared pointer, so sharing and copy-on-write
// work as with any other object. A block counts the objects it holds and is
// freed with the last of them, whichever thread drops it; so an object that
// outlives the others keeps its block's memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace ostrel::base {

namespace arena_detail {

// A block's header; its slots follow it in the same allocation.
class Block {
public:
    static Block* create(std::size_t bytes);
    // Takes `bytes` at `align` from the free space; the caller made sure it fits.
    void* take(std::size_t bytes, std::size_t align);
    std::size_t free_bytes() const { return size_ - used_; }
    void retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

private:
    Block(std::size_t size, std::size_t used) : size_(size), used_(used) {}

    std::atomic<std::size_t> refs_{1};  // the arena's own reference while it fills the block
    std::size_t size_;
    std::size_t used_;
};

// The block to fill next: `current` while it has `slot` bytes free, else a new
// block of `next_size` bytes (which then doubles up to a huge page), the
// arena's reference to `current` released.
Block* block_with_room(Block* current, std::size_t slot, std::size_t& next_size);

// Hands allocate_shared one slot of a block; the slot's release is the block's.
template <class T>
struct SlotAllocator {
    using value_type = T;

    explicit SlotAllocator(Block* b) noexcept : block(b) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& o) noexcept : block(o.block) {}

    T* allocate(std::size_t n) {
        void* p = block->take(n * sizeof(T), alignof(T));
        block->retain();
        return static_cast<T*>(p);
    }
    void deallocate(T*, std::size_t) noexcept { block->release(); }

    template <class U>
    bool operator==(const SlotAllocator<U>& o) const noexcept {
        return block == o.block;
    }

    Block* block;
};

}  // namespace arena_detail

template <class T>
class SharedArena {
public:
    SharedArena() = default;
    SharedArena(const SharedArena&) = delete;
    SharedArena& operator=(const SharedArena&) = delete;
    SharedArena(SharedArena&& o) noexcept : current_(std::exchange(o.current_, nullptr)), next_size_(o.next_size_) {}
    SharedArena& operator=(SharedArena&& o) noexcept {
        std::swap(current_, o.current_);
        std::swap(next_size_, o.next_size_);
        return *this;
    }
    ~SharedArena() {
        if (current_ != nullptr) current_->release();
    }

    // A new object in the current block, opening a new block when it is full.
    template <class... Args>
    std::shared_ptr<T> make(Args&&... args) {
        current_ = arena_detail::block_with_room(current_, kSlot, next_size_);
        return std::allocate_shared<T>(arena_detail::SlotAllocator<T>(current_), std::forward<Args>(args)...);
    }

private:
    // Room for one object with its shared-pointer control block.
    static constexpr std::size_t kSlot = sizeof(T) + 128;

    arena_detail::Block* current_ = nullptr;
    std::size_t next_size_ = std::size_t{64} << 10;  // blocks double up to 2 MiB
};

}  // namespace ostrel::base
