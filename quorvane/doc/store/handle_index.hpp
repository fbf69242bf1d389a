// One shard of a store's handle index: handle to chunk id, in one flat table
// (open addressing with linear probing). A drawing of a million entities holds
// a million entries; a node per entry would cost an allocation each to build
// and to free, and a pointer chase per lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ostrel/base/big_pages.hpp"
#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {

class HandleIndex {
public:
    std::optional<std::uint32_t> find(Handle h) const;
    // Adds the entry, or changes the chunk of a handle already held.
    void insert_or_assign(Handle h, std::uint32_t chunk);
    // Adds the entry; false, changing nothing, when the handle is held already.
    bool insert_new(Handle h, std::uint32_t chunk);
    void erase(Handle h);
    // Room for n entries without growing on the way.
    void reserve(std::size_t n);
    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t chunk = 0;
        bool used = false;
    };

    std::size_t home(std::uint64_t key) const;
    // The slot holding key, or the empty slot where it would go.
    std::size_t probe(std::uint64_t key) const;
    void grow();
    void rehash(std::size_t slots);

    ostrel::base::BigVector<Slot> slots_;  // empty, or a power of two at most half full
    std::size_t size_ = 0;
};

// A set of handle values in the same flat form: a write notes every handle of
// a drawing that may hold millions.
class HandleSet {
public:
    HandleSet() = default;
    HandleSet(std::initializer_list<std::uint64_t> values) {
        for (std::uint64_t v : values) insert(v);
    }

    // False when the value was held already.
    bool insert(std::uint64_t v) { return index_.insert_new(Handle{v}, 0); }
    bool contains(std::uint64_t v) const { return index_.find(Handle{v}).has_value(); }
    std::size_t size() const { return index_.size(); }
    void reserve(std::size_t n) { index_.reserve(n); }

private:
    HandleIndex index_;
};

}  // namespace quorvane::doc
