#include "dravix/io/surface_history/surface_history.hpp"

#include "dravix/io/loft_parameters/record_values.hpp"
#include "dravix/io/loft_parameters/surface_list.hpp"
#include "dravix/io/loft_parameters/writable_dictionary.hpp"

namespace dravix::surface_history {
namespace {

using loft_parameters::has_record;

}  // namespace

std::optional<Handle> owned_history(const CadDocument& doc, Handle surface, std::optional<Handle> history) {
    if (!history || history->is_null()) return std::nullopt;
    const ObjectType* o = doc.object(*history);
    const auto* d = o ? o->get<DynamicBlockObject>() : nullptr;
    if (!d || !std::holds_alternative<SolidHistory>(d->data) || d->owner != surface) return std::nullopt;
    return history;
}

void store(CadDocument& doc) {
    for (Handle s : loft_parameters::surface_handles(doc, false)) {
        const Surface* surface = doc.get_entity(s)->get<Surface>();
        const auto own = owned_history(doc, s, surface->history);
        const auto d = doc.extension_dictionary_handle(s);
        if (!own && !has_record(doc, d, RECORD_NAME)) continue;
        Dictionary w = loft_parameters::writable_dictionary(doc, s, d);
        doc.get_entity_mut(s)->common_mut().xdictionary_handle = w.handle;
        doc.extension_dictionaries[s] = w.handle;
        if (own)
            loft_parameters::replace_named_record(doc, w, RECORD_NAME,
                                                  {{90, loft_parameters::RECORD_FORMAT_VERSION}, {330, *own}});
        else loft_parameters::remove_record(doc, w, RECORD_NAME);
        doc.objects[w.handle] = std::move(w);
    }
}

void restore(CadDocument& doc) {
    for (Handle s : loft_parameters::surface_handles(doc, false)) {
        const Surface* surface = doc.get_entity(s)->get<Surface>();
        if (surface->history && !surface->history->is_null()) continue;
        const XRecord* x = doc.xrecord(s, RECORD_NAME);
        if (!x || !loft_parameters::has_format_version(x->entries)) continue;
        const XRecordEntry* link = loft_parameters::first_with_code(x->entries, 330);
        const Handle* h = link ? std::get_if<Handle>(&link->value) : nullptr;
        if (!h || !owned_history(doc, s, *h)) continue;
        const Handle history = *h;
        doc.get_entity_mut(s)->get<Surface>()->history = history;
    }
}

}  // namespace dravix::surface_history
