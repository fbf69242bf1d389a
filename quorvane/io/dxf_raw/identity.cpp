#include "quorvane/io/dxf_raw/identity.hpp"

#include <algorithm>
#include <functional>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;


// The group-2 name of a table record or block; none past the plain tags.
std::string record_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code > 999) break;
        if (t.code == 2) return upper_name(t.str());
    }
    return {};
}

void add(Identities& ids, std::span<const Tag> body, std::string scope, std::string name) {
    if (auto h = head(body).handle) ids.add(std::move(*h), Identity{std::move(scope), std::move(name)});
}

bool is_dictionary(std::string_view kind) { return kind == "DICTIONARY" || kind == "ACDBDICTIONARYWDFLT"; }

void add_objects(Identities& ids, std::span<const Split> objects) {
    if (objects.empty() || !is_dictionary(objects.front().kind)) return;
    add(ids, objects.front().body, "NOD", "");
    std::unordered_map<std::string, const Split*> by_handle;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto h = head(it->body).handle) by_handle.insert_or_assign(std::move(*h), &*it);
    // A dictionary named by several entries is read once: the first entry's
    // scope claims all of its entries' handles anyway.
    std::unordered_set<std::string> read;
    for (const auto& [entry, handle] : entries(objects.front().body)) {
        const std::string name = upper_name(entry);
        ids.add(handle, Identity{"NOD", name});
        const auto sub = by_handle.find(handle);
        if (sub == by_handle.end() || !is_dictionary(sub->second->kind) || !read.insert(handle).second) continue;
        for (const auto& [sub_entry, sub_handle] : entries(sub->second->body))
            ids.add(sub_handle, Identity{"NOD/" + name, upper_name(sub_entry)});
    }
}

}  // namespace

std::size_t IdentityHash::operator()(const Identity& id) const noexcept {
    const std::size_t a = std::hash<std::string>{}(id.first);
    const std::size_t b = std::hash<std::string>{}(id.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

void Identities::add(std::string handle, Identity id) {
    if (try_emplace(handle, std::move(id)).second) order.push_back(std::move(handle));
}

const Identity* identity_of(const Identities& ids, const std::string& handle) {
    const auto it = ids.find(handle);
    return it == ids.end() ? nullptr : &it->second;
}

std::string upper_name(std::string_view text) {
    return ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(text));
}

Identities identities(std::span<const Split> tables, std::span<const Split> blocks,
                      std::span<const Split> objects) {
    Identities ids;
    for (const Split& r : tables) {
        std::string name = record_name(r.body);
        if (!name.empty() || r.kind == "TABLE") add(ids, r.body, r.kind, std::move(name));
    }
    std::string block;
    for (const Split& r : blocks) {
        if (r.kind == "BLOCK") {
            block = record_name(r.body);
            add(ids, r.body, "BLOCK", block);
        } else if (r.kind == "ENDBLK") {
            add(ids, r.body, "ENDBLK", block);
        }
    }
    add_objects(ids, objects);
    return ids;
}

std::optional<std::size_t> seed_index(std::span<const Tag> tags) {
    for (std::size_t i = 1; i < tags.size(); ++i)
        if (tags[i - 1].code == 9 && tags[i - 1].str() == "$HANDSEED" && tags[i].code == 5) return i;
    return std::nullopt;
}

}  // namespace quorvane::io::dxf_raw
