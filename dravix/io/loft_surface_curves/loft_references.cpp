#include "dravix/io/loft_surface_curves/loft_references.hpp"

#include "dravix/io/loft_parameters/record_values.hpp"
#include "dravix/io/loft_parameters/surface_list.hpp"
#include "dravix/io/loft_parameters/writable_dictionary.hpp"

namespace dravix::loft_surface_curves {
namespace {

using loft_parameters::has_record;

std::vector<Handle> lofted_surfaces(const CadDocument& doc) { return loft_parameters::surface_handles(doc, true); }

// Every handle resolved, or none.
std::optional<std::vector<EmbeddedEntity>> resolve_all(const CadDocument& doc, const std::vector<Handle>& handles) {
    std::vector<EmbeddedEntity> out;
    for (Handle h : handles) {
        auto e = embedded_from_handle(doc, h);
        if (!e) return std::nullopt;
        out.push_back(std::move(*e));
    }
    return out;
}

std::vector<XRecordEntry> reference_entries(const Surface& s) {
    std::vector<XRecordEntry> out = {
        {90, loft_parameters::RECORD_FORMAT_VERSION},
        {91, static_cast<std::int32_t>(s.cross_section_handles.size())},
        {92, static_cast<std::int32_t>(s.guide_handles.size())},
        {93, std::int32_t{s.path_handle ? 1 : 0}},
    };
    for (Handle h : s.cross_section_handles) out.push_back({330, h});
    for (Handle h : s.guide_handles) out.push_back({330, h});
    if (s.path_handle) out.push_back({330, *s.path_handle});
    return out;
}

void store_one(CadDocument& doc, Handle s) {
    const Surface& surface = *doc.get_entity(s)->get<Surface>();
    const auto d = doc.extension_dictionary_handle(s);
    const bool write = surface.has_curve_handles();
    if (!write && !has_record(doc, d, REFERENCES_RECORD)) return;
    const auto sections = resolve_all(doc, surface.cross_section_handles);
    const auto guides = resolve_all(doc, surface.guide_handles);
    const auto path = surface.path_handle ? embedded_from_handle(doc, *surface.path_handle) : std::nullopt;
    const auto entries = reference_entries(surface);

    Dictionary w = loft_parameters::writable_dictionary(doc, s, d);
    EntityType* e = doc.get_entity_mut(s);
    e->common_mut().xdictionary_handle = w.handle;
    Surface& changed = *e->get<Surface>();
    if (changed.cross_sections.empty() && sections) changed.cross_sections = *sections;
    if (changed.guides.empty() && guides) changed.guides = *guides;
    if (!changed.path) changed.path = path;
    doc.extension_dictionaries[s] = w.handle;
    if (write) loft_parameters::replace_named_record(doc, w, REFERENCES_RECORD, entries);
    else loft_parameters::remove_record(doc, w, REFERENCES_RECORD);
    doc.objects[w.handle] = std::move(w);
}

struct References {
    std::vector<Handle> sections, guides;
    std::optional<Handle> path;
};

std::optional<References> read_references(const std::vector<XRecordEntry>& entries) {
    using loft_parameters::first_integer;
    if (!loft_parameters::has_format_version(entries)) return std::nullopt;
    const auto c = first_integer(entries, 91), n = first_integer(entries, 92), p = first_integer(entries, 93);
    if (!c || !n || !p || *c < 0 || *n < 0 || (*p != 0 && *p != 1)) return std::nullopt;
    std::vector<Handle> handles;
    for (const auto& e : entries)
        if (const auto* h = std::get_if<Handle>(&e.value); h && e.code == 330) handles.push_back(*h);
    if (static_cast<std::uint64_t>(*c + *n + *p) != handles.size()) return std::nullopt;
    References r;
    r.sections.assign(handles.begin(), handles.begin() + *c);
    r.guides.assign(handles.begin() + *c, handles.begin() + *c + *n);
    if (*p == 1) r.path = handles.back();
    return r;
}

}  // namespace

bool has_inputs(const CadDocument& doc) {
    for (Handle h : lofted_surfaces(doc)) {
        const EntityType& e = *doc.get_entity(h);
        const Surface& s = *e.get<Surface>();
        if (s.has_embedded_curves() || s.has_curve_handles()) return true;
        const auto d = e.common().xdictionary_handle;
        if (has_record(doc, d, CURVES_RECORD) || has_record(doc, d, REFERENCES_RECORD)) return true;
    }
    return false;
}

std::optional<EmbeddedEntity> embedded_from_handle(const CadDocument& doc, Handle h) {
    const EntityType* e = doc.get_entity(h);
    if (!e) return std::nullopt;
    return std::visit(
        [](const auto& kind) -> std::optional<EmbeddedEntity> {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_constructible_v<decltype(EmbeddedEntity::entity), const T&>) return EmbeddedEntity{kind};
            else return std::nullopt;
        },
        e->variant());
}

void store_references(CadDocument& doc) {
    for (Handle s : lofted_surfaces(doc)) store_one(doc, s);
}

void restore_references(CadDocument& doc) {
    for (Handle s : lofted_surfaces(doc)) {
        const Surface& surface = *doc.get_entity(s)->get<Surface>();
        if (surface.has_curve_handles()) continue;
        const XRecord* x = doc.xrecord(s, REFERENCES_RECORD);
        auto r = x ? read_references(x->entries) : std::nullopt;
        if (!r) continue;
        Surface& changed = *doc.get_entity_mut(s)->get<Surface>();
        changed.cross_section_handles = std::move(r->sections);
        changed.guide_handles = std::move(r->guides);
        changed.path_handle = r->path;
    }
}

}  // namespace dravix::loft_surface_curves
