#include "ostrel/base/big_pages.hpp"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

namespace ostrel::base::big_pages {

namespace {

// Pieces from 64 KiB up to a huge page share huge-page regions: a large
// drawing's index has 64 shards of about half a megabyte, which on ordinary
// pages would cost a fault per 4 KiB when first touched. A region is freed
// with the last piece in it; space freed before that is not reused, so one
// piece held long keeps its whole region: fit for pieces that are made
// together and go together, such as a large drawing's index and chunks.
constexpr std::size_t kMediumMin = std::size_t{64} << 10;
constexpr std::size_t kPieceAlign = 64;

struct Region {
    std::size_t used = 0;
    std::size_t pieces = 0;
};

class MediumPool {
public:
    void* take(std::size_t bytes) {
        const std::size_t size = (bytes + kPieceAlign - 1) / kPieceAlign * kPieceAlign;
        std::lock_guard lock(mutex_);
        if (current_ == nullptr || kHugePage - regions_[current_].used < size) open_region();
        Region& r = regions_[current_];
        void* p = static_cast<std::byte*>(current_) + r.used;
        r.used += size;
        ++r.pieces;
        return p;
    }

    bool holds(const void* p) {
        std::lock_guard lock(mutex_);
        return regions_.contains(region_of(p));
    }

    void give_back(void* p) noexcept {
        void* base = region_of(p);
        std::lock_guard lock(mutex_);
        auto it = regions_.find(base);
        if (it == regions_.end()) return;  // not ours: nothing sane to do
        if (--it->second.pieces != 0) return;
        if (base == current_) {
            it->second.used = 0;  // empty again: filled from the start
        } else {
            close_region(it);
        }
    }

    std::size_t regions() {
        std::lock_guard lock(mutex_);
        return regions_.size();
    }

private:
    static void* region_of(const void* p) {
        return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(p) & ~(kHugePage - 1));
    }

    void open_region() {
        void* fresh = std::aligned_alloc(kHugePage, kHugePage);
        if (!fresh) throw std::bad_alloc();
        (void)::madvise(fresh, kHugePage, MADV_HUGEPAGE);
        regions_.emplace(fresh, Region{});
        // The region being filled stays while it is current; once left, it
        // goes as soon as nothing in it is held.
        if (current_ != nullptr) {
            auto old = regions_.find(current_);
            if (old->second.pieces == 0) close_region(old);
        }
        current_ = fresh;
    }

    void close_region(std::unordered_map<void*, Region>::iterator it) noexcept {
        std::free(it->first);
        regions_.erase(it);
    }

    std::mutex mutex_;
    std::unordered_map<void*, Region> regions_;
    void* current_ = nullptr;
};

MediumPool& medium_pool() {
    static MediumPool* pool = new MediumPool;  // never destroyed: pieces may be freed during exit
    return *pool;
}

bool is_medium(std::size_t bytes) { return bytes >= kMediumMin && bytes <= kHugePage; }

}  // namespace

void* allocate(std::size_t bytes) {
    if (is_medium(bytes)) return medium_pool().take(bytes);
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    // Only advice: without huge pages the array works the same, only slower.
    (void)::madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (is_medium(bytes)) {
        medium_pool().give_back(p);
        return;
    }
    if (bytes < kHugePage) {
        ::operator delete(p);
        return;
    }
    std::free(p);
}

void* pooled_allocate(std::size_t bytes) {
    if (bytes > kHugePage) return ::operator new(bytes);  // not worth a region of its own
    return medium_pool().take(bytes);
}

void pooled_deallocate(void* p, std::size_t) noexcept {
    if (medium_pool().holds(p)) {
        medium_pool().give_back(p);
    } else {
        ::operator delete(p);
    }
}

void advise(void* p, std::size_t bytes) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (first < last) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::size_t regions_held() { return medium_pool().regions(); }

}  // namespace ostrel::base::big_pages
