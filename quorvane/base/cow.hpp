// Copy-on-write for shared immutable data. Drawings, entity chunks, index shards, blocks,
// rasters and kept records are held as shared_ptr<const T>; whoever changes one goes
// through make_mut, so an undo record, an autosave snapshot or a background rebuild that
// still holds the old pointer never sees it change.
#pragma once

#include <atomic>
#include <memory>

namespace quorvane {

// Returns a writable reference to *p: when anyone else still holds the pointer, p is
// first replaced by a fresh copy; otherwise the value is changed in place.
template <class T>
T& make_mut(std::shared_ptr<const T>& p) {
    if (!p) {
        p = std::make_shared<const T>();
    } else if (p.use_count() != 1) {
        p = std::make_shared<const T>(*p);
    } else {
        // Pairs with the release of other holders dropping their reference, so their
        // reads happen before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    // The object was created non-const by make_shared; only the handle is const.
    return const_cast<T&>(*p);
}

// True when two holders share the very same object (no copy was made).
template <class T>
bool same_object(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    return a.get() == b.get();
}

}  // namespace quorvane
