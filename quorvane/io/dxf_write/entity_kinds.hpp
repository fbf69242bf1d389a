// The entity writers of the annotation and area kinds: dimensions, leaders,
// tolerances, multileaders, hatches, viewports, images, wipeouts, tables and
// multilines. The entity dispatcher calls one of these for each entity of
// those kinds; each appends the entity's record (and, for a multileader
// written for a release that lacks the kind, the records that stand in for
// it) to the writer's tag list.
#pragma once

#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::entity {

void write_dimension(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner,
                     bool paper, const ctx::WriteContext& c);
void write_leader(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                  const ctx::WriteContext& c);
void write_tolerance(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner,
                     bool paper, const ctx::WriteContext& c);
void write_mleader(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                   const ctx::WriteContext& c);
void write_hatch(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c);
void write_viewport(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner,
                    bool paper, const ctx::WriteContext& c);
void write_image(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c);
void write_wipeout(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                   const ctx::WriteContext& c);
void write_table(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c);
void write_mline(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c);

// For every associative hatch of the drawing, the hatch handle added to the
// reactor list of each boundary object it names.
ReactorLists hatch_reactors(const doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_write::entity
