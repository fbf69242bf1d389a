#include "quorvane/io/dxf_write/entity.hpp"

#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"

namespace quorvane::io::dxf_write::entity {

void head(TagWriter& w, const doc::Entity& e, std::string_view type, std::string_view subclass, std::string_view owner,
          bool paper) {
    w.s(0, type);
    common::common_x(w, e, owner, paper, subclass);
}

void sub_head(TagWriter& w, std::string_view type, const doc::Entity& parent) {
    w.s(0, type);
    w.s(5, w.handles.issue_hex());
    w.s(330, parent.handle.hex());
    w.s(100, "AcDbEntity");
    w.s(8, parent.common.layer);
}

void thickness(TagWriter& w, const doc::Common& common) {
    if (common.thickness != 0.0) w.r(39, common.thickness);
}

void append(TagList& out, std::span<const Tag> tags) {
    for (const Tag& t : tags) {
        if (t.value.kind() == ostrel::dxf::ValueKind::Binary) {
            out.push_binary(t.code, t.text());
        } else if (t.value.is_text()) {
            out.push_str(t.code, t.text());
        } else {
            out.push(t);
        }
    }
}

void entity(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
            const ctx::WriteContext& c) {
    using K = doc::EntityKind;
    switch (e.kind.index()) {
        case K::LineKind: write_line(w, e, owner, paper); return;
        case K::PointKind: write_point(w, e, owner, paper); return;
        case K::CircleKind: write_circle(w, e, owner, paper); return;
        case K::ArcKind: write_arc(w, e, owner, paper); return;
        case K::EllipseKind: write_ellipse(w, e, owner, paper); return;
        case K::LwPolylineKind: write_lwpolyline(w, e, owner, paper); return;
        case K::Polyline3dKind: write_polyline3d(w, e, owner, paper); return;
        case K::SplineKind: write_spline(w, e, owner, paper); return;
        case K::HelixKind: write_helix(w, e, owner, paper); return;
        case K::RayKind:
        case K::XLineKind: write_ray_line(w, e, owner, paper); return;
        case K::TextKind: write_text(w, drawing, e, owner, paper); return;
        case K::MTextKind: write_mtext(w, e, owner, paper, c); return;
        case K::AttDefKind: write_attdef(w, drawing, e, owner, paper, c); return;
        case K::InsertKind: write_insert(w, drawing, e, owner, paper, c); return;
        case K::SolidKind:
        case K::TraceKind: write_solid(w, e, owner, paper); return;
        case K::Face3dKind: write_face3d(w, e, owner, paper); return;
        case K::PolyfaceMeshKind: write_polyface(w, drawing, e, owner, paper, c); return;
        case K::RegionKind: write_region(w, e, owner, paper); return;
        // The annotation and area kinds have writers of their own.
        case K::DimensionKind: write_dimension(w, drawing, e, owner, paper, c); return;
        case K::MLineKind: write_mline(w, drawing, e, owner, paper, c); return;
        case K::LeaderKind: write_leader(w, drawing, e, owner, paper, c); return;
        case K::MLeaderKind: write_mleader(w, drawing, e, owner, paper, c); return;
        case K::HatchKind: write_hatch(w, drawing, e, owner, paper, c); return;
        case K::ViewportKind: write_viewport(w, drawing, e, owner, paper, c); return;
        case K::ImageKind: write_image(w, drawing, e, owner, paper, c); return;
        case K::WipeoutKind: write_wipeout(w, drawing, e, owner, paper, c); return;
        case K::TableKind: write_table(w, drawing, e, owner, paper, c); return;
        case K::ToleranceKind: write_tolerance(w, drawing, e, owner, paper, c); return;
        case K::UnknownKind:
        default: return;  // written back from its kept record
    }
}

}  // namespace quorvane::io::dxf_write::entity
