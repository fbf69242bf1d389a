#include "quorvane/io/dxf_write/write_links.hpp"

#include "quorvane/io/dxf_ext/ext.hpp"

#include "quorvane/io/dxf_shared/arrow_blocks.hpp"
#include "quorvane/io/dxf_write/table_blocks.hpp"
#include "quorvane/io/dxf_write/assoc_refs.hpp"
#include "quorvane/io/dxf_write/classes.hpp"
#include "quorvane/io/dxf_write/dim_blocks.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/objects.hpp"
#include "quorvane/io/dxf_write/tables.hpp"
#include "quorvane/io/dxf_write/vport.hpp"

namespace quorvane::io::dxf_write::links {

ReactorLists hatch_reactors(const doc::Drawing& drawing) { return entity::hatch_reactors(drawing); }

void entity(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
            const ctx::WriteContext& c) {
    entity::entity(w, drawing, e, owner, paper, c);
}

DimBlocks dim_block_plan(const doc::Drawing& drawing) {
    blocks::DimBlockPlan found = blocks::dim_block_plan(drawing);
    DimBlocks out;
    out.reuse = std::move(found.reuse);
    out.candidates.insert(found.candidates.begin(), found.candidates.end());
    return out;
}

std::vector<doc::Entity> dim_block_entities(const doc::Drawing& drawing, const doc::Entity& dimension) {
    const auto* dim = doc::kind_if<doc::Dimension>(dimension.kind);
    if (dim == nullptr) return {};
    return blocks::dim_block_entities(drawing, *dim, dimension.common.layer);
}

std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind) { return dxf_shared::arrow_blocks::arrow_block_entities(kind); }

std::vector<doc::Entity> table_block_entities(const doc::Drawing& drawing, const doc::Entity& table) {
    const auto* t = doc::kind_if<doc::Table>(table.kind);
    if (t == nullptr) return {};
    return blocks::table_block_entities(drawing, *t, table.common.layer);
}

AssocRefs std_assoc_refs(const doc::Drawing& drawing, const doc::Entity& dimension) {
    const auto* dim = doc::kind_if<doc::Dimension>(dimension.kind);
    if (dim == nullptr) return {};
    assoc::StdAssoc found = assoc::std_assoc_refs(drawing, *dim);
    return AssocRefs{found.flags, std::move(found.refs)};
}

std::unordered_map<doc::Handle, std::size_t> paper_views(const doc::Drawing& drawing) {
    return layout::paper_views(drawing);
}

std::string model_ucs_name(const doc::Drawing& drawing) { return header::model_ucs(drawing).name; }

std::optional<std::vector<std::string>> constraint_chunks(const doc::Drawing& drawing) {
    return dxf_ext::constraint_chunks(drawing.constraints, drawing.parametric);
}

std::string code_page(const doc::Drawing& drawing, Version release) { return header::code_page(drawing, release); }

void header_vars(TagWriter& w, const doc::Drawing& drawing) { header::header_vars(w, drawing); }

void write_classes(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c) { classes::write_classes(w, drawing, c); }

void add_class_instance_counts(TagList& tags, Version record_release) {
    sections::add_class_instance_counts(tags, record_release);
}

NameHandles write_tables(TagWriter& w, const doc::Drawing& drawing, ctx::WriteContext& c, const geom::Bounds2& extents,
                         Version header_release) {
    return sections::write_tables(w, drawing, c, extents, header_release);
}

std::string table_head_x(TagWriter& w, std::string_view name, std::size_t count, const std::optional<std::string>& xdict) {
    return layout::table_head_x(w, name, count, xdict);
}

void write_objects(TagWriter& w, const sections::ObjectsPlan& plan) { sections::write_objects(w, plan); }

}  // namespace quorvane::io::dxf_write::links
