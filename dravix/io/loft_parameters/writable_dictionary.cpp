#include "dravix/io/loft_parameters/writable_dictionary.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace dravix::loft_parameters {
namespace {

constexpr int CLONE_DEPTH_LIMIT = 128;

const Dictionary* dictionary_at(const CadDocument& doc, std::optional<Handle> h) {
    const ObjectType* o = h ? doc.object(*h) : nullptr;
    return o ? o->get<Dictionary>() : nullptr;
}

bool owned_by(const CadDocument& doc, Handle child, Handle owner) { return doc.object_owner(child) == owner; }

// Whether anyone but the owner names the dictionary as its extension dictionary.
// (The owner-field fallback of the lookup cannot give D for another object
// here: the caller asks only when D's owner field names this owner.)
bool shared_with_others(const CadDocument& doc, Handle owner, Handle d) {
    const auto& list = doc.entities();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& c = list.at(i)->common();
        if (c.handle != owner && c.xdictionary_handle == d) return true;
    }
    for (const auto& [h, o] : doc.objects) {
        if (h == owner) continue;
        const auto* x = o.extension_dictionary();
        if (x && *x == d) return true;
    }
    for (const auto& [h, x] : doc.extension_dictionaries)
        if (h != owner && x == d) return true;
    return false;
}

Handle mapped(const HandleMap& map, Handle h) {
    auto it = map.find(h);
    return it == map.end() ? h : it->second;
}

void remap_all(std::vector<Handle>& list, const HandleMap& map) {
    for (auto& h : list) h = mapped(map, h);
}

void remap_xdict(std::optional<Handle>& x, const HandleMap& map) {
    if (x) *x = mapped(map, *x);
}

void remap_clone(ObjectType& o, const HandleMap& map) {
    if (auto* d = o.get<Dictionary>()) {
        for (auto& e : d->entries) e.handle = mapped(map, e.handle);
        remap_all(d->reactors, map);
        remap_xdict(d->extension_dictionary, map);
    } else if (auto* x = o.get<XRecord>()) {
        for (auto& e : x->entries)
            if (auto* h = std::get_if<Handle>(&e.value)) *h = mapped(map, *h);
        for (auto& r : x->object_references) r.handle = mapped(map, Handle(r.handle)).value;
        remap_all(x->reactors, map);
        remap_xdict(x->extension_dictionary, map);
        x->kept.reset();  // the writers encode it from its entries again
        x->entry_data.clear();
    } else if (auto* f = o.get<Field>()) {
        f->visit_handles_mut([&](Handle& h) { h = mapped(map, h); });
    } else if (auto* l = o.get<FieldList>()) {
        remap_all(l->fields, map);
    }
}

// The handles below an object that are copied with it.
std::vector<Handle> owned_children(const CadDocument& doc, Handle h, const ObjectType& o) {
    std::vector<Handle> out;
    if (const auto* x = o.get<XRecord>()) {
        for (Handle r : x->get_references())
            if (owned_by(doc, r, h)) out.push_back(r);
    } else if (const auto* f = o.get<Field>()) {
        out = f->data.handles;
    } else if (const auto* l = o.get<FieldList>()) {
        for (Handle c : l->fields)
            if (owned_by(doc, c, h)) out.push_back(c);
    }
    return out;
}

bool is_copied_kind(const ObjectType& o) {
    return o.get<Dictionary>() || o.get<XRecord>() || o.get<DictionaryVariable>() || o.get<Field>() ||
           o.get<FieldList>();
}

// Walks the subtree once, changing nothing: whether every object in it can be copied.
bool subtree_can_be_copied(const CadDocument& doc, Handle start, int depth) {
    std::vector<std::pair<Handle, int>> stack = {{start, depth}};
    std::set<Handle> visited;
    while (!stack.empty()) {
        const auto [h, d] = stack.back();
        stack.pop_back();
        if (!visited.insert(h).second) continue;
        if (d > CLONE_DEPTH_LIMIT) return false;
        if (auto x = doc.extension_dictionary_handle(h)) stack.emplace_back(*x, d + 1);
        const ObjectType* o = doc.object(h);
        if (!o || !is_copied_kind(*o)) return false;
        if (const auto* dict = o->get<Dictionary>(); dict && dict->extension_dictionary)
            stack.emplace_back(*dict->extension_dictionary, d + 1);
        if (const auto* x = o->get<XRecord>()) {
            if (!x->changed) return false;
            if (x->extension_dictionary) stack.emplace_back(*x->extension_dictionary, d + 1);
        }
        for (Handle c : owned_children(doc, h, *o)) stack.emplace_back(c, d + 1);
    }
    return true;
}

}  // namespace

bool has_record(const CadDocument& doc, std::optional<Handle> dictionary, std::string_view name) {
    const Dictionary* d = dictionary_at(doc, dictionary);
    return d && d->get(name).has_value();
}

Dictionary writable_dictionary(CadDocument& doc, Handle owner, std::optional<Handle> current) {
    const Dictionary* existing = dictionary_at(doc, current);
    if (!existing) {
        Dictionary fresh;
        fresh.handle = doc.allocate_handle();
        fresh.owner = owner;
        fresh.cloning_flag = 1;
        fresh.hard_owner_flag = 0;
        return fresh;
    }
    const Handle d = *current;
    Dictionary copy = *existing;
    if (copy.owner == owner && !copy.handle.is_null() && !shared_with_others(doc, owner, d)) return copy;

    copy.extension_dictionary = doc.extension_dictionary_handle(d);
    const Handle n = doc.allocate_handle();
    copy.handle = n;
    copy.owner = owner;
    HandleMap map = {{d, n}};
    clone_dictionary_children(doc, copy, d, map, 0);
    for (const auto& [old, made] : map)
        if (made != n) remap_clone(doc.objects[made], map);
    for (const auto& [old, made] : map) {
        const auto x = doc.extension_dictionary_handle(old);
        if (auto it = x ? map.find(*x) : map.end(); it != map.end()) doc.extension_dictionaries[made] = it->second;
    }
    for (auto& e : copy.entries) e.handle = mapped(map, e.handle);
    remap_all(copy.reactors, map);
    return copy;
}

void clone_dictionary_children(CadDocument& doc, Dictionary& copy, Handle old_handle, HandleMap& map, int depth) {
    const bool hard = copy.hard_owner_flag != 0;
    copy.hard_owner_flag = 0;
    const auto entries = copy.entries;
    for (const auto& [name, child] : entries) {
        const bool clone = hard || copy.is_entry_hard_owner(name) || owned_by(doc, child, old_handle);
        const auto made = clone ? clone_metadata(doc, child, copy.handle, map, depth + 1) : std::nullopt;
        if (made)
            for (auto& e : copy.entries)
                if (e.key == name) e.handle = *made;
        copy.set_entry_hard_owner(name, made.has_value());
    }
    if (copy.extension_dictionary) {
        if (auto made = clone_metadata(doc, *copy.extension_dictionary, copy.handle, map, depth + 1))
            copy.extension_dictionary = made;
    }
}

std::optional<Handle> clone_metadata(CadDocument& doc, Handle h, Handle new_owner, HandleMap& map, int depth) {
    if (auto it = map.find(h); it != map.end()) return it->second;
    if (!subtree_can_be_copied(doc, h, depth)) return std::nullopt;
    ObjectType copy = *doc.object(h);
    const Handle n = doc.allocate_handle();
    map[h] = n;
    copy.set_handle(n);
    copy.set_owner(new_owner);
    if (auto* d = copy.get<Dictionary>()) {
        d->extension_dictionary = doc.extension_dictionary_handle(h);
        clone_dictionary_children(doc, *d, h, map, depth);
    } else {
        if (auto* x = copy.get<XRecord>()) x->extension_dictionary = doc.extension_dictionary_handle(h);
        for (Handle c : owned_children(doc, h, copy)) clone_metadata(doc, c, n, map, depth + 1);
    }
    if (auto x = doc.extension_dictionary_handle(h)) clone_metadata(doc, *x, n, map, depth + 1);
    doc.objects[n] = std::move(copy);
    return n;
}

void remove_record(CadDocument& doc, Dictionary& dictionary, std::string_view name) {
    const auto r = dictionary.get(name);
    std::erase_if(dictionary.entries, [&](const DictionaryEntry& e) { return ascii_iequal(e.key, name); });
    dictionary.set_entry_hard_owner(name, false);
    if (!r) return;
    auto names_r = [&](const DictionaryEntry& e) { return e.handle == *r; };
    if (std::any_of(dictionary.entries.begin(), dictionary.entries.end(), names_r)) return;
    const ObjectType* o = doc.object(*r);
    if (!o || !o->get<XRecord>() || o->owner() != dictionary.handle) return;
    for (const auto& [h, other] : doc.objects) {
        const auto* d = other.get<Dictionary>();
        if (h != dictionary.handle && d && std::any_of(d->entries.begin(), d->entries.end(), names_r)) return;
    }
    doc.objects.erase(*r);
}

Handle replace_named_record(CadDocument& doc, Dictionary& dictionary, std::string_view name,
                            std::vector<XRecordEntry> entries) {
    std::optional<Handle> reused;
    if (auto first = dictionary.get(name)) {
        const ObjectType* o = doc.object(*first);
        if (o && o->get<XRecord>() && o->owner() == dictionary.handle) reused = *first;
    }
    const Handle h = reused ? *reused : doc.allocate_handle();
    XRecord record = XRecord::named(std::string(name));
    record.handle = h;
    record.owner = dictionary.handle;
    record.entries = std::move(entries);
    record.synchronize_object_references();
    std::erase_if(dictionary.entries, [&](const DictionaryEntry& e) { return ascii_iequal(e.key, name); });
    dictionary.entries.push_back({std::string(name), h});
    dictionary.set_entry_hard_owner(name, true);
    doc.objects[h] = std::move(record);
    return h;
}

}  // namespace dravix::loft_parameters
