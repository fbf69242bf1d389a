#include "quorvane/io/dxf_write/write.hpp"

#include <optional>

#include "ostrel/dxf/writer.hpp"
#include "quorvane/io/dxf_clip/clip.hpp"
#include "quorvane/io/dxf_raw/data_store.hpp"
#include "quorvane/io/dxf_raw/merge.hpp"
#include "quorvane/io/dxf_write/plan.hpp"
#include "quorvane/io/dxf_write/write_links.hpp"
#include "quorvane/io/dxf_write/write_sections.hpp"
#include "quorvane/io/dxf_xref.hpp"

namespace quorvane::io::dxf_write {

namespace {

// Copies of the drawing the write may prepare; each stage reads the latest.
struct Chosen {
    doc::CommittedDrawing committed;
    std::optional<doc::Drawing> clipped;
    std::optional<doc::Drawing> saved;

    const doc::Drawing& before_xrefs() const { return clipped ? *clipped : *committed; }
    const doc::Drawing& current() const { return saved ? *saved : before_xrefs(); }
};

}  // namespace

namespace sections {

Saved save_tags(const doc::Drawing& drawing, Version header_release, Version record_release, bool frozen_341) {
    Chosen chosen{drawing.committed(), std::nullopt, std::nullopt};
    chosen.clipped = dxf_clip::prepare(*chosen.committed);
    TagWriter w;
    ctx::WriteContext c;
    plan::WritePlan plan = plan::start(w, chosen.before_xrefs());
    chosen.saved = dxf_xref::saved_view(chosen.before_xrefs());
    const doc::Drawing& d = chosen.current();
    plan::complete(plan, w, c, d, record_release, frozen_341);

    // Both the header and the active view need the model extents: one walk of every entity.
    const auto model_extents = d.extents(doc::Space::model());
    const std::size_t seed_at = header_section(w, d, model_extents, header_release);
    links::write_classes(w, d, c);
    plan.objects.linetypes = links::write_tables(w, d, c, model_extents, header_release);
    block_record_table(w, plan);
    blocks_section(w, d, plan, c);
    entities_section(w, d, plan, c);
    links::write_objects(w, plan.objects);
    w.s(0, "EOF");
    // Read, not taken: the next candidate is above every handle issued so far.
    w.set_s(seed_at, 5, doc::Handle(w.handles.next()).hex());

    TagList tags = std::move(w.tags);
    const bool modern_header = header_release >= Version::R2013;
    const bool modern_records = record_release >= Version::R2013;
    dxf_raw::finish(tags, d, w.reactors, modern_header, w.handles);
    dxf_raw::data_store(tags, d, modern_records);
    links::add_class_instance_counts(tags, record_release);
    mark_xrefs(tags, d);
    Dropped dropped = dropped_records(tags.tags(), d, plan);
    return {std::move(tags), std::move(dropped)};
}

ostrel::dxf::TagList tags_for(const doc::Drawing& drawing, Version header_release, Version record_release,
                              bool frozen_341) {
    return save_tags(drawing, header_release, record_release, frozen_341).tags;
}

}  // namespace sections

Written write(const doc::Drawing& drawing) {
    Saved saved = sections::save_tags(drawing, Version::R2000, Version::R2000, true);
    return {ostrel::dxf::write_ascii_as(saved.tags, false), std::move(saved.dropped)};
}

}  // namespace quorvane::io::dxf_write
