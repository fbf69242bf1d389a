// The per-kind entity writer: one entity of a drawing becomes the DXF
// record (or records) that stand for it in an ENTITIES section or a block
// definition, appended to the writer's tag list.
//
// Every record opens with group 0 and the common run of `common::common_x`;
// the kind's own groups follow. Some kinds bring records behind them
// (VERTEX, ATTRIB, SEQEND) or are written as several records in place of
// one (a large polyface mesh as 3D faces, a region as one polyline per loop).
// Generated records take a fresh handle from the writer at the moment they
// are written, so handles follow output order. The writer never fails: what
// it cannot express is written in a fixed fallback form or not at all.
#pragma once

#include <span>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::entity {

// Appends the entity's record and the records that follow it. `owner` is the
// handle text of the block record that holds the entity; `paper` adds (67, 1)
// to the main record (never to the VERTEX, ATTRIB or SEQEND records behind it).
// An entity of unknown kind appends nothing: the kept raw records carry it.
void entity(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
            const ctx::WriteContext& c);

// ---- Pieces the kind writers of this module share ----

// Angles are kept in radians and written in degrees with `degrees` (writer_context.hpp).

// Group 0 with the type name, then the common run ending in `subclass`.
void head(TagWriter& w, const doc::Entity& e, std::string_view type, std::string_view subclass, std::string_view owner,
          bool paper);
// The short head of a VERTEX or SEQEND record: group 0, a new handle, the
// parent's handle as owner, "AcDbEntity" and the parent's layer.
void sub_head(TagWriter& w, std::string_view type, const doc::Entity& parent);
// (39, thickness) when the thickness is not 0.
void thickness(TagWriter& w, const doc::Common& common);
// Appends tags built elsewhere, copying their texts into the list.
void append(TagList& out, std::span<const Tag> tags);

// The kind writers of this module, by family.
void write_line(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_point(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_circle(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_arc(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_ellipse(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_ray_line(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_solid(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_face3d(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);

void write_lwpolyline(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_polyline3d(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_polyface(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                    const ctx::WriteContext& c);
void write_region(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);

void write_spline(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);
void write_helix(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper);

void write_text(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper);
void write_mtext(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper, const ctx::WriteContext& c);
void write_attdef(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                  const ctx::WriteContext& c);
void write_insert(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                  const ctx::WriteContext& c);

}  // namespace quorvane::io::dxf_write::entity
