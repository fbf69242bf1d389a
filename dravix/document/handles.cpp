// Handle allocation. One rule everywhere: take the larger of the allocator and
// the header's seed, use it, and move both one past it. Readers keep the handles
// of the file and raise the allocator above them.
#include <algorithm>
#include <limits>
#include <set>

#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

std::uint64_t successor(std::uint64_t v) { return v == MAX ? MAX : v + 1; }

template <class R, class F>
void each_record_handle(const Table<R>& t, F&& f) {
    f(t.handle());
    for (const auto& e : t.entries()) f(e.record.handle);
}

template <class F>
void each_table(CadDocument& doc, F&& f) {
    f(doc.layers), f(doc.line_types), f(doc.text_styles), f(doc.dim_styles), f(doc.app_ids), f(doc.views);
    f(doc.vports), f(doc.ucss), f(doc.vx_table), f(doc.block_records);
}

// Every handle the document's records, entities and objects use, in a fixed order.
template <class F>
void each_handle_in_use(CadDocument& doc, F&& f) {
    each_table(doc, [&](auto& t) { each_record_handle(t, f); });
    for (const auto& e : doc.block_records.entries()) {
        f(e.record.block_begin);
        f(e.record.block_end);
        for (Handle h : e.record.entities) f(h);
    }
    for (std::size_t i = 0; i < doc.entities().size(); ++i) f(doc.entities().at(i)->handle());
    for (const auto& [key, object] : doc.objects) {
        f(key);
        f(object.handle());
    }
}

}  // namespace

Handle CadDocument::allocate_handle() { return allocate_handles(1); }

Handle CadDocument::allocate_handles(std::uint64_t n) {
    std::uint64_t h = std::max({next_handle, header.handseed.value, std::uint64_t{1}});
    if (n == 0) return Handle(h);
    if (h > MAX - n) {
        // The handle space above the allocator is used up: hand out a free handle
        // below it instead of wrapping around into handles in use.
        Handle free = smallest_free_handle();
        next_handle = header.handseed.value = MAX;
        return free;
    }
    next_handle = header.handseed.value = h + n;
    return Handle(h);
}

Handle CadDocument::smallest_free_handle() const {
    std::set<std::uint64_t> used;
    each_handle_in_use(const_cast<CadDocument&>(*this), [&](Handle h) { used.insert(h.value); });
    for (const auto& [owner, dict] : extension_dictionaries) used.insert(dict.value);
    std::uint64_t candidate = 1;
    for (std::uint64_t v : used) {
        if (v > candidate) break;
        if (v == candidate) ++candidate;
    }
    return Handle(candidate);
}

void CadDocument::raise_for(Handle h) {
    if (h.value == 0 || h.value < next_handle) return;
    next_handle = successor(h.value);
    header.handseed.value = std::max(header.handseed.value, next_handle);
}

void CadDocument::synchronize_handle_allocator() {
    std::uint64_t m = next_handle;
    each_handle_in_use(*this, [&](Handle h) { m = std::max(m, successor(h.value)); });
    next_handle = m;
    header.handseed.value = std::max(header.handseed.value, m);
}

void CadDocument::assign_table_entry_handles() {
    each_table(*this, [&](auto& t) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t.record_at(i).handle.is_null()) t.record_at(i).handle = allocate_handle();
    });
}

}  // namespace dravix
