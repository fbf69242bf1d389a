// Finishing passes after a read: xrecord names from their dictionary keys,
// attribute tags and material values kept in xrecords, and colour-book colours.
// Object-map walks are in ascending handle order, so where two objects compete
// the one with the higher handle is applied last.
#include <algorithm>

#include "dravix/document/cad_document.hpp"
#include "dravix/io/dxf/color_book_name.hpp"

namespace dravix {
namespace {

const DictionaryEntry* first_entry(const Dictionary& d, std::string_view key) {
    for (const auto& e : d.entries)
        if (ascii_iequal(e.key, key)) return &e;
    return nullptr;
}

const XRecord* xrecord_at(const CadDocument& doc, Handle h) {
    const ObjectType* o = doc.object(h);
    return o ? o->get<XRecord>() : nullptr;
}

template <class T>
const T* value_as(const XRecordEntry& e) {
    return std::get_if<T>(&e.value);
}

std::optional<std::string> mlatt_tag(const XRecord& x) {
    for (const auto& e : x.entries) {
        if (e.code == 1) return std::nullopt;
        if (e.code == 2)
            if (const auto* s = value_as<std::string>(e)) return *s;
    }
    return std::nullopt;
}

std::optional<std::int32_t> integer_color(const XRecordEntry& e) {
    if (const auto* b = value_as<std::uint8_t>(e)) return *b;
    if (const auto* i = value_as<std::int32_t>(e)) return *i;
    if (const auto* i = value_as<std::int16_t>(e)) return *i;
    return std::nullopt;
}

std::optional<MaterialTexture> checker_texture(const XRecord& x) {
    bool is_checker = std::any_of(x.entries.begin(), x.entries.end(), [](const XRecordEntry& e) {
        const auto* s = value_as<std::string>(e);
        return e.code == 301 && s && ascii_iequal(*s, "checker");
    });
    if (!is_checker) return std::nullopt;
    std::optional<std::int32_t> colors[2];
    int slot = 0;
    bool accepting = false;
    for (const auto& e : x.entries) {
        if (e.code == 300) {
            const auto* s = value_as<std::string>(e);
            if (!s) continue;
            if (*s == "map1") slot = 0, accepting = true;
            else if (*s == "map2") slot = 1, accepting = true;
            else if (*s == "mapper") accepting = false;
        } else if (e.code == 420 && accepting) {
            if (auto c = integer_color(e)) colors[slot] = *c;
        }
    }
    if (!colors[0] || !colors[1]) return std::nullopt;
    MaterialTexture t;
    t.color1 = {1, 1.0, *colors[0]};
    t.color2 = {1, 1.0, *colors[1]};
    return t;
}

void apply_advanced(Material& m, const std::vector<XRecordEntry>& entries) {
    m.advanced_read = 1;
    for (const auto& e : entries) {
        if (const auto* i = value_as<std::int16_t>(e)) {
            if (e.code == 270) m.luminance_mode = *i;
            else if (e.code == 272) m.global_illumination = *i;
            else if (e.code == 273) m.final_gather = *i;
        } else if (const auto* b = value_as<bool>(e)) {
            if (e.code == 290) m.two_sided = *b;
            else if (e.code == 293) m.anonymous = *b;
        } else if (const auto* d = value_as<double>(e)) {
            if (e.code == 460) m.color_bleed_scale = *d / 100;
            else if (e.code == 461) m.indirect_bump_scale = *d / 100;
            else if (e.code == 462) m.reflectance_scale = *d / 100;
            else if (e.code == 463) m.transmittance_scale = *d / 100;
            else if (e.code == 464) m.luminance = *d;
        }
    }
}

struct BookEntry {
    Handle handle;
    Color color;
    std::string book, name;
};

void bind_book_color(EntityCommon& c, const std::vector<BookEntry>& books) {
    const BookEntry* found = nullptr;
    if (c.book_color_handle)
        for (const auto& b : books)
            if (b.handle == *c.book_color_handle) {
                found = &b;
                break;
            }
    if (!found) {
        if (!c.color_name) return;
        auto [book, color] = split_color_book_name(*c.color_name);
        if (!book || !color) return;
        for (const auto& b : books)
            if (ascii_iequal(b.book, *book) && ascii_iequal(b.name, *color)) {
                found = &b;
                break;
            }
        if (!found) return;
    }
    c.book_color_handle = found->handle;
    c.color = found->color;
    c.color_name = join_color_book_name(found->book, found->name);
}

}  // namespace

void CadDocument::resolve_xrecord_names() {
    std::vector<std::pair<Handle, std::string>> pairs;
    for (const auto& [h, o] : objects)
        if (const auto* d = o.get<Dictionary>())
            for (const auto& e : d->entries) pairs.emplace_back(e.handle, e.key);
    std::stable_sort(pairs.begin(), pairs.end());
    for (auto& [h, key] : pairs)
        if (ObjectType* o = object_mut(h); o && o->get<XRecord>()) o->get<XRecord>()->name = key;
}

void CadDocument::resolve_xrecord_backed_properties() {
    std::map<Handle, std::string> tags;
    std::map<Handle, std::vector<XRecordEntry>> advanced;
    std::map<std::pair<Handle, int>, MaterialTexture> checkers;
    for (const auto& [h, o] : objects) {
        const auto* d = o.get<Dictionary>();
        if (!d) continue;
        if (const auto* e = first_entry(*d, "ACAD_MLATT"))
            if (const auto* x = xrecord_at(*this, e->handle); x && x->changed)
                if (auto tag = mlatt_tag(*x)) tags[d->owner] = *tag;
        if (const auto* e = first_entry(*d, "ADVMATERIAL"))
            if (const auto* x = xrecord_at(*this, e->handle)) advanced[d->handle] = x->entries;
        for (int channel = 0; channel < 7; ++channel)
            if (const auto* e = first_entry(*d, MATERIAL_CHANNELS[channel]))
                if (const auto* x = xrecord_at(*this, e->handle))
                    if (auto t = checker_texture(*x)) checkers[{d->handle, channel}] = *t;
    }
    if (!tags.empty()) {
        entities_mut_keeping_raw([&](EntityType& e) {
            if (auto* insert = e.get<Insert>()) {
                for (auto& a : insert->attributes)
                    if (auto it = tags.find(a.common.handle); it != tags.end()) a.tag = it->second;
            } else if (auto* def = e.get<AttributeDefinition>()) {
                if (auto it = tags.find(def->common.handle); it != tags.end()) def->tag = it->second;
            }
        });
    }
    for (auto& [h, o] : objects) {
        auto* m = o.get<Material>();
        if (!m || !m->extension_dictionary) continue;
        Handle k = *m->extension_dictionary;
        if (auto it = advanced.find(k); it != advanced.end()) apply_advanced(*m, it->second);
        for (int channel = 0; channel < 7; ++channel)
            if (auto it = checkers.find({k, channel}); it != checkers.end()) m->maps[channel].texture = it->second;
    }
}

void CadDocument::resolve_book_colors() {
    std::vector<BookEntry> books;
    for (const auto& [h, o] : objects)
        if (const auto* b = o.get<BookColor>()) books.push_back({b->handle, b->color, b->book_name, b->color_name});
    if (books.empty()) return;
    entities_mut_keeping_raw([&](EntityType& e) {
        bind_book_color(e.common_mut(), books);
        if (auto* insert = e.get<Insert>())
            for (auto& a : insert->attributes) bind_book_color(a.common, books);
    });
}

}  // namespace dravix
