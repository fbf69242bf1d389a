// Owner chains, extension dictionaries and named xrecords: how the round-trip
// stores and the writers find the private data that belongs to a record.
#include "dravix/document/cad_document.hpp"

namespace dravix {
namespace {

constexpr int OWNER_CHAIN_LIMIT = 16;

// The kinds whose own extension-dictionary field the lookup consults.
bool has_consulted_xdict(const ObjectType& o) {
    return o.get<Dictionary>() || o.get<Layout>() || o.get<XRecord>() || o.get<PlotSettings>() ||
           o.get<VisualStyle>() || o.get<ProxyObject>() || o.get<Material>();
}

std::optional<Handle> non_zero(std::optional<Handle> h) {
    if (h && h->is_null()) return std::nullopt;
    return h;
}

// The first entry of the name (ASCII case ignored), if any.
DictionaryEntry* first_entry(Dictionary& d, std::string_view name) {
    for (auto& e : d.entries)
        if (ascii_iequal(e.key, name)) return &e;
    return nullptr;
}

}  // namespace

const ObjectType* CadDocument::object(Handle h) const {
    auto it = objects.find(h);
    return it == objects.end() ? nullptr : &it->second;
}

ObjectType* CadDocument::object_mut(Handle h) {
    auto it = objects.find(h);
    return it == objects.end() ? nullptr : &it->second;
}

std::optional<Handle> CadDocument::object_owner(Handle h) const {
    const ObjectType* o = object(h);
    if (!o || o->get<UnderlayDefinition>()) return std::nullopt;
    return o->owner();
}

bool CadDocument::owner_chain_reaches(Handle start, Handle target) const {
    if (start == target) return true;
    Handle c = start;
    for (int step = 0; step < OWNER_CHAIN_LIMIT; ++step) {
        auto o = object_owner(c);
        if (!o || o->is_null() || *o == c) return false;
        if (*o == target) return true;
        c = *o;
    }
    return false;
}

std::optional<Handle> CadDocument::extension_dictionary_handle(Handle h) const {
    if (h.is_null()) return std::nullopt;
    if (const EntityType* e = get_entity(h); e && e->common().xdictionary_handle)
        return non_zero(e->common().xdictionary_handle);
    if (auto it = extension_dictionaries.find(h); it != extension_dictionaries.end()) return non_zero(it->second);
    const ObjectType* o = object(h);
    if (o && has_consulted_xdict(*o)) {
        if (auto x = non_zero(*o->extension_dictionary())) return x;
    }
    if (o && o->get<Dictionary>()) return std::nullopt;
    // Ascending handle order: the lowest owned dictionary wins.
    for (const auto& [key, candidate] : objects) {
        const auto* d = candidate.get<Dictionary>();
        if (d && d->owner == h && !d->handle.is_null()) return d->handle;
    }
    return std::nullopt;
}

Handle CadDocument::ensure_extension_dictionary(Handle h) {
    if (auto existing = extension_dictionary_handle(h)) return *existing;
    Handle d = allocate_handle();
    Dictionary dict;
    dict.handle = d;
    dict.owner = h;
    dict.cloning_flag = 1;
    dict.hard_owner_flag = 1;
    objects[d] = std::move(dict);
    if (EntityType* e = get_entity_mut(h)) e->common_mut().xdictionary_handle = d;
    extension_dictionaries[h] = d;
    return d;
}

const XRecord* CadDocument::xrecord(Handle owner, std::string_view name) const {
    auto d = extension_dictionary_handle(owner);
    const ObjectType* o = d ? object(*d) : nullptr;
    const Dictionary* dict = o ? o->get<Dictionary>() : nullptr;
    if (!dict) return nullptr;
    auto* entry = first_entry(const_cast<Dictionary&>(*dict), name);
    if (!entry) return nullptr;
    const ObjectType* target = object(entry->handle);
    return target ? target->get<XRecord>() : nullptr;
}

Handle CadDocument::ensure_xrecord(Handle owner, std::string_view name) {
    Handle d = ensure_extension_dictionary(owner);
    if (auto* o = object_mut(d); o && o->get<Dictionary>()) {
        if (auto* entry = first_entry(*o->get<Dictionary>(), name)) {
            const ObjectType* target = object(entry->handle);
            if (target && target->get<XRecord>()) return entry->handle;
        }
    }
    Handle x = allocate_handle();
    auto record = XRecord::named(std::string(name));
    record.handle = x;
    record.owner = d;
    objects[x] = std::move(record);
    if (auto* o = object_mut(d); o && o->get<Dictionary>()) {
        auto& dict = *o->get<Dictionary>();
        if (auto* entry = first_entry(dict, name)) entry->handle = x;
        else dict.entries.push_back({std::string(name), x});
    }
    return x;
}

}  // namespace dravix
