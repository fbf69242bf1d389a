// An allocator for the large arrays of a large drawing (its tag array, its
// entity chunks and index). A 100 MB drawing holds about ten million tags, so
// its tag array is well over 100 MB, and touching it the first time costs one
// page fault per 4 KiB page: on virtual machines that was most of the parse time. Arrays of 2 MiB and more are aligned to 2 MiB and advised as
// huge pages, which cuts the faults about 500-fold where the kernel allows it;
// arrays from 64 KiB share huge-page regions; smaller ones use the ordinary
// allocator.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace ostrel::base {

namespace big_pages {
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
void* allocate(std::size_t bytes);
void deallocate(void* p, std::size_t bytes) noexcept;
// Any size from the shared regions, for many small arrays made together that
// mostly live and die together. The matching release also takes memory from
// the ordinary allocator, so a container may mix the two.
void* pooled_allocate(std::size_t bytes);
void pooled_deallocate(void* p, std::size_t bytes) noexcept;
// Advises the whole huge pages inside a buffer that another allocator made,
// before it is first written: a large output text, say.
void advise(void* p, std::size_t bytes) noexcept;
// The shared regions now mapped, for tests.
std::size_t regions_held();
}  // namespace big_pages

template <class T>
struct BigPageAllocator {
    using value_type = T;

    BigPageAllocator() noexcept = default;
    template <class U>
    BigPageAllocator(const BigPageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(big_pages::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { big_pages::deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const BigPageAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage, once large, sits on huge pages.
template <class T>
using BigVector = std::vector<T, BigPageAllocator<T>>;

}  // namespace ostrel::base
