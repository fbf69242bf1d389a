#include "quorvane/doc/store/handle_index.hpp"

#include <utility>

namespace quorvane::doc {

std::size_t HandleIndex::home(std::uint64_t key) const {
    // Handles are mostly consecutive numbers, read and stored in that order. A
    // run of 32 neighbours keeps neighbouring slots, so such a walk reads the
    // table in order; the runs themselves are scattered by mixing every higher
    // bit into the low ones.
    std::uint64_t run = key >> 5;
    run ^= run >> 33;
    run *= 0xFF51AFD7ED558CCDULL;
    run ^= run >> 33;
    return static_cast<std::size_t>((run << 5) | (key & 31)) & (slots_.size() - 1);
}

std::size_t HandleIndex::probe(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

std::optional<std::uint32_t> HandleIndex::find(Handle h) const {
    if (size_ == 0) return std::nullopt;
    const Slot& s = slots_[probe(h.value)];
    if (!s.used) return std::nullopt;
    return s.chunk;
}

void HandleIndex::insert_or_assign(Handle h, std::uint32_t chunk) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Slot& s = slots_[probe(h.value)];
    if (!s.used) {
        s = Slot{h.value, chunk, true};
        ++size_;
        return;
    }
    s.chunk = chunk;
}

bool HandleIndex::insert_new(Handle h, std::uint32_t chunk) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    Slot& s = slots_[probe(h.value)];
    if (s.used) return false;
    s = Slot{h.value, chunk, true};
    ++size_;
    return true;
}

void HandleIndex::erase(Handle h) {
    if (size_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = probe(h.value);
    if (!slots_[hole].used) return;
    slots_[hole].used = false;
    --size_;
    // Move back every later entry of the run that the hole would hide from its
    // home slot, so lookups never need markers for removed entries.
    for (std::size_t i = (hole + 1) & mask; slots_[i].used; i = (i + 1) & mask) {
        const std::size_t want = home(slots_[i].key);
        const bool hole_between = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
        if (!hole_between) continue;
        slots_[hole] = std::exchange(slots_[i], Slot{});
        hole = i;
    }
}

void HandleIndex::reserve(std::size_t n) {
    std::size_t want = slots_.empty() ? 16 : slots_.size();
    while (want / 2 < n) want *= 2;
    if (want > slots_.size()) rehash(want);
}

void HandleIndex::grow() { rehash(slots_.empty() ? 16 : slots_.size() * 2); }

void HandleIndex::rehash(std::size_t slots) {
    auto old = std::exchange(slots_, ostrel::base::BigVector<Slot>(slots));
    for (const Slot& s : old)
        if (s.used) slots_[probe(s.key)] = s;
}

}  // namespace quorvane::doc
