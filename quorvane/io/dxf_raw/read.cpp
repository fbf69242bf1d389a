#include "quorvane/io/dxf_raw/read.hpp"

#include <memory>

#include "quorvane/io/dxf_raw/classes.hpp"
#include "quorvane/io/dxf_raw/extras.hpp"
#include "quorvane/io/dxf_raw/retain.hpp"
#include "quorvane/io/dxf_raw/source.hpp"

namespace quorvane::io::dxf_raw {

namespace {

bool keeps_records(const doc::Foreign& f) {
    return !f.objects.empty() || !f.root_entries.empty() || !f.extras.empty() || !f.record_extras.empty() ||
           !f.dictionary_handles.empty() || !f.classes.empty() || !f.class_names.empty() || !f.data_store.empty();
}

}  // namespace

void read(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing) {
    const Source src(sections, drawing);
    doc::Foreign store;

    const auto owned = owned_xdicts(src);
    const auto retained = retained_objects(src, owned);
    const auto kept = keep_objects(src, retained, owned, store);

    WaitingXdata waiting = entity_extras(src, kept, store);
    if (!waiting.empty()) put_xdata(std::move(waiting), drawing);
    record_extras(src, kept, store);

    keep_classes(src, drawing, store);
    keep_references(src, drawing, kept, store);
    keep_data_store(src, store);
    if (keeps_records(store)) store.source_version = source_version(src);
    keep_source_identities(src, store);

    if (keeps_records(store) || !store.reserved_handles.empty())
        drawing.foreign = std::make_shared<const doc::Foreign>(std::move(store));
}

}  // namespace quorvane::io::dxf_raw
