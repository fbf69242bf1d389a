#include "ostrel/dxf/big_pages.hpp"

#include <cstdlib>

#include <sys/mman.h>

namespace ostrel::dxf::big_pages {

void* allocate(std::size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    // Only advice: without huge pages the array works the same, only slower.
    (void)::madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void deallocate(void* p, std::size_t bytes) noexcept {
    if (bytes < kHugePage) {
        ::operator delete(p);
        return;
    }
    std::free(p);
}

}  // namespace ostrel::dxf::big_pages
