#include "quorvane/io/dxf_raw/classes.hpp"

#include <algorithm>
#include <map>
#include <system_error>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/entities/unknown.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;

// The group-1 name before the extended data, upper-cased; none without one.
std::optional<std::string> class_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code >= 1000) break;
        if (t.code == 1) return upper_name(t.str());
    }
    return std::nullopt;
}

const doc::Unknown* unknown_of(const doc::Entity& e) { return std::get_if<doc::Unknown>(&e.kind); }

std::vector<const Split*> class_records(const Source& src) {
    std::vector<const Split*> out;
    for (const Split& r : src.classes)
        if (r.kind == "CLASS") out.push_back(&r);
    return out;
}

}  // namespace

std::optional<std::int64_t> proxy_class_number(std::span<const doc::RawTag> tags) {
    bool in_group = false;
    for (const doc::RawTag& t : tags) {
        if (t.code >= 1000) break;
        if (t.code == 102) {
            in_group = ostrel::base::trim_unicode(t.value).starts_with('{');
            continue;
        }
        if (t.code == 91 && !in_group) return ostrel::base::parse_i64_trimmed(t.value);
    }
    return std::nullopt;
}

void keep_classes(const Source& src, const doc::Drawing& drawing, doc::Foreign& store) {
    const std::vector<const Split*> records = class_records(src);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < records.size() && i < MAX_CLASS_NAMES; ++i)
        names.push_back(class_name(records[i]->body).value_or(""));

    std::unordered_set<std::string> used;
    bool proxies = false;
    const auto visit = [&](std::span<const doc::RawTag> tags) {
        proxies = true;
        const auto n = proxy_class_number(tags);
        if (n && *n >= 500 && static_cast<std::uint64_t>(*n - 500) < names.size())
            used.insert(names[static_cast<std::size_t>(*n - 500)]);
    };
    for (const doc::ForeignObject& o : store.objects) {
        used.insert(upper_name(o.kind));
        if (is_proxy(o.kind)) visit(o.tags);
    }
    // One walk: a large drawing holds millions of entities, and only a set is filled.
    for_each_entity(drawing, [&](const doc::Entity& e) {
        const doc::Unknown* u = unknown_of(e);
        if (u == nullptr) return;
        used.insert(upper_name(u->dxf_type));
        if (is_proxy(u->dxf_type)) visit(u->tags);
    });
    if (proxies) {
        store.class_names = names;
        store.classes_in_source_order = records.size() <= MAX_KEPT_CLASSES;
    }

    for (const Split* r : records) {
        if (store.classes.size() >= MAX_KEPT_CLASSES) break;
        if (!store.classes_in_source_order) {
            const auto name = class_name(r->body);
            if (!name || !used.contains(*name)) continue;
        }
        std::vector<doc::RawTag> tags;
        tags.reserve(r->body.size());
        for (const Tag& t : r->body) tags.push_back(raw(t));
        store.classes.push_back(std::move(tags));
    }
}

void keep_references(const Source& src, const doc::Drawing& drawing, const std::unordered_set<std::string>& kept,
                     doc::Foreign& store) {
    std::map<doc::Handle, Identity> found;
    const auto collect = [&](std::span<const doc::RawTag> tags) {
        for (const doc::RawTag& t : tags) {
            if (!is_handle_code(t.code)) continue;
            const std::string text = norm(t.value);
            const auto handle = live_handle(text);
            if (!handle || kept.contains(text)) continue;
            if (const Identity* id = identity_of(src.ids, text)) found.try_emplace(*handle, *id);
        }
    };
    for (const doc::ForeignObject& o : store.objects) collect(o.tags);
    for (const auto& [h, e] : store.extras) {
        collect(e.xdata);
        collect(e.common);
    }
    for (const auto& [id, e] : store.record_extras) {
        collect(e.xdata);
        collect(e.common);
    }
    // One walk over the entities; unknown records come after all extended
    // data, as the first identity found for a handle is the one kept.
    std::vector<const doc::Unknown*> unknowns;
    for_each_entity(drawing, [&](const doc::Entity& e) {
        collect(e.common.xdata);
        if (const doc::Unknown* u = unknown_of(e)) unknowns.push_back(u);
    });
    for (const doc::Unknown* u : unknowns) collect(u->tags);
    for (auto& [h, id] : found) store.dictionary_handles.try_emplace(h, std::move(id));
}

void keep_data_store(const Source& src, doc::Foreign& store) {
    for (const auto& s : src.sections) {
        if (!ostrel::base::equals_ascii_nocase(s.name, "ACDSDATA")) continue;
        const auto tags = s.tags.first(std::min(s.tags.size(), MAX_DATA_STORE_TAGS));
        store.data_store.reserve(tags.size());
        for (const Tag& t : tags) store.data_store.push_back(raw(t));
        return;
    }
}

std::optional<std::string> source_version(const Source& src) {
    for (const auto& s : src.sections) {
        if (!ostrel::base::equals_ascii_nocase(s.name, "HEADER")) continue;
        for (std::size_t i = 0; i < s.tags.size(); ++i) {
            if (s.tags[i].code != 9) continue;
            const std::string name = s.tags[i].str();
            if (!ostrel::base::equals_ascii_nocase(ostrel::base::trim_unicode(name), "$ACADVER")) continue;
            if (i + 1 >= s.tags.size() || s.tags[i + 1].code == 9) return std::nullopt;
            const std::string value = s.tags[i + 1].str();
            const std::string_view v = ostrel::base::trim_unicode(value);
            if (v.empty()) return std::nullopt;
            return std::string(v);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void keep_source_identities(const Source& src, doc::Foreign& store) {
    std::size_t taken = 0;
    for (const std::string& text : src.ids.order) {
        if (taken >= MAX_IDENTITIES) break;
        if (src.is_entity(text)) continue;
        const auto handle = live_handle(text);
        if (!handle) continue;
        if (store.reserved_handles.try_emplace(*handle, *identity_of(src.ids, text)).second) ++taken;
    }
}

}  // namespace quorvane::io::dxf_raw
