#include "quorvane/io/dxf_raw/keep.hpp"

#include <algorithm>

#include "quorvane/io/dxf_raw/identity.hpp"

namespace quorvane::io::dxf_raw {

namespace {

bool is_proxy_type(std::string_view type) {
    const std::string upper = upper_name(type);
    return upper == "ACAD_PROXY_OBJECT" || upper == "ACAD_PROXY_ENTITY";
}

bool decided_true(const Decisions& d, const std::string& h) {
    const auto found = d.find(h);
    return found != d.end() && found->second;
}

// The owner an object hangs from: its own owner, or else one of the kept
// objects that hard-own it, preferring one the previous pass kept.
std::optional<std::string> owner_of(const KeepInputs& in, const Decisions& previous, const std::string& h) {
    const auto own = in.object_owners.find(h);
    if (own != in.object_owners.end() && own->second && *own->second != "0") return own->second;
    const auto hard = in.hard_owners.find(h);
    if (hard == in.hard_owners.end() || hard->second.empty()) return std::nullopt;
    const auto& owners = hard->second;
    const auto kept = std::find_if(owners.begin(), owners.end(),
                                   [&](const std::string& o) { return decided_true(previous, o); });
    return kept != owners.end() ? *kept : owners.front();
}

// The decision for `last`, the end of a chain of kept objects, whose owner is
// not a kept object.
bool decide_at_end(const KeepInputs& in, const std::string& owner, const std::string& last) {
    if (in.referenced_roots.contains(owner)) {
        const auto entry = in.root_entry_names.find(last);
        if (entry == in.root_entry_names.end()) return false;
        return in.has_written_root && !in.written_root_names.contains(upper_name(entry->second));
    }
    if (in.xdicts_to_attach.contains(last) || in.joined_xdicts.contains(last)) return true;
    return in.unknown_handles.contains(owner) && in.written_handles.contains(owner);
}

bool walk(const KeepInputs& in, const Decisions& previous, const Decisions& result, std::string current,
          std::vector<std::string>& visited) {
    while (true) {
        const auto known = result.find(current);
        if (known != result.end()) return known->second;
        if (std::find(visited.begin(), visited.end(), current) != visited.end()) return false;
        if (visited.size() >= kMaxOwnerChain) return false;
        visited.push_back(current);
        auto owner = owner_of(in, previous, current);
        if (!owner) return false;
        if (!in.objects_by_handle.contains(*owner)) return decide_at_end(in, *owner, current);
        current = std::move(*owner);
    }
}

}  // namespace

Decisions decide(const KeepInputs& in, const Decisions& previous) {
    Decisions result;
    for (const auto& [h, keep] : previous)
        if (keep) result.emplace(h, true);

    for (const doc::ForeignObject& o : in.store.objects) {
        if (!is_proxy_type(o.kind)) continue;
        if (!proxy_class_number(in.store, in.class_numbers, class_number(std::span<const doc::RawTag>(o.tags))))
            result.insert_or_assign(o.handle.hex(), false);
    }

    std::vector<std::string> visited;
    for (const doc::ForeignObject& o : in.store.objects) {
        visited.clear();
        const bool keep = walk(in, previous, result, o.handle.hex(), visited);
        for (const std::string& h : visited) result.insert_or_assign(h, keep);
    }
    return result;
}

}  // namespace quorvane::io::dxf_raw
