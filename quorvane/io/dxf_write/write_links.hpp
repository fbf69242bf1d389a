// The writing driver's calls into the section and block writers that live in
// their own files, gathered in one place so that the driver and the write plan
// read as the order of work and nothing else. Each function here forwards to
// the writer that owns the job; the few whose owner is not part of the build
// yet write nothing and plan nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/bounds.hpp"
#include "quorvane/io/dxf_write/objects_plan.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::links {

// Which stored "*D" blocks go with the dimensions of the spaces.
struct DimBlocks {
    // Dimension handle -> the stored block whose content it keeps.
    std::unordered_map<doc::Handle, std::shared_ptr<const doc::Block>> reuse;
    // Upper-case names of the "*D" blocks only dimensions refer to.
    std::unordered_set<std::string> candidates;
};

struct AssocRefs {
    std::uint64_t flags = 0;
    std::vector<ctx::OsnapRef> refs;
};

ReactorLists hatch_reactors(const doc::Drawing& drawing);
void entity(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
            const ctx::WriteContext& c);

DimBlocks dim_block_plan(const doc::Drawing& drawing);
std::vector<doc::Entity> dim_block_entities(const doc::Drawing& drawing, const doc::Entity& dimension);
std::vector<doc::Entity> arrow_block_entities(std::uint8_t kind);
std::vector<doc::Entity> table_block_entities(const doc::Drawing& drawing, const doc::Entity& table);
AssocRefs std_assoc_refs(const doc::Drawing& drawing, const doc::Entity& dimension);

std::unordered_map<doc::Handle, std::size_t> paper_views(const doc::Drawing& drawing);
std::string model_ucs_name(const doc::Drawing& drawing);
std::optional<std::vector<std::string>> constraint_chunks(const doc::Drawing& drawing);

std::string code_page(const doc::Drawing& drawing, Version release);
void header_vars(TagWriter& w, const doc::Drawing& drawing);
void write_classes(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c);
void add_class_instance_counts(TagList& tags, Version record_release);
// The linetype map (upper-case name -> LTYPE handle).
NameHandles write_tables(TagWriter& w, const doc::Drawing& drawing, ctx::WriteContext& c, const geom::Bounds2& extents,
                         Version header_release);
std::string table_head_x(TagWriter& w, std::string_view name, std::size_t count, const std::optional<std::string>& xdict);
void write_objects(TagWriter& w, const sections::ObjectsPlan& plan);

}  // namespace quorvane::io::dxf_write::links
