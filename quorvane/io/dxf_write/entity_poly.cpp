// The polyline family: lightweight polylines, 3D polylines and polyface
// meshes (a POLYLINE followed by VERTEX records and a SEQEND), and regions,
// which travel as one closed lightweight polyline per loop.
#include <cstdint>

#include "quorvane/io/dxf_cplx/region.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

using K = doc::EntityKind;

// The largest vertex or face count a polyface POLYLINE can carry: its counts
// are 16-bit groups in the file.
constexpr std::size_t kMaxPolyface = 32767;

const geom::Vec3 kOrigin{0.0, 0.0, 0.0};

void seqend(TagWriter& w, const doc::Entity& parent) { sub_head(w, "SEQEND", parent); }

// An entity of the mesh's properties standing for one record written in its
// place; only its handle and properties go into the record's head.
doc::Entity stand_in(std::uint64_t handle, const doc::Common& common, doc::EntityKind kind) {
    return doc::Entity{doc::Handle(handle), common, std::move(kind)};
}

void polyface_as_faces(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, const doc::PolyfaceMesh& mesh,
                       std::span<const doc::MeshFace> faces, std::string_view owner, bool paper, const ctx::WriteContext& c) {
    bool first = true;
    for (const doc::MeshFace& f : faces) {
        const std::optional<doc::Face3d> face = mesh.face3d(f);
        if (!face) continue;
        const std::uint64_t handle = first ? e.handle.value : w.handles.issue();
        first = false;
        entity(w, drawing, stand_in(handle, e.common, doc::EntityKind{*face}), owner, paper, c);
    }
}

void face_record(TagWriter& w, const doc::Entity& e, const doc::MeshFace& f) {
    sub_head(w, "VERTEX", e);
    w.s(100, "AcDbFaceRecord");
    w.p(10, kOrigin);
    w.i(70, 128);
    for (std::size_t k = 0; k < 4; ++k) {
        if (f[k] != 0) w.i(71 + static_cast<std::int32_t>(k), f[k]);
    }
}

}  // namespace

void write_lwpolyline(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::LwPolylineKind>(e.kind);
    head(w, e, "LWPOLYLINE", "AcDbPolyline", owner, paper);
    w.i(90, static_cast<std::int64_t>(x.vertices.size()));
    w.i(70, (x.closed ? 1 : 0) + (x.plinegen ? 128 : 0));
    if (x.const_width > 0.0) w.r(43, x.const_width);
    if (x.elevation != 0.0) w.r(38, x.elevation);
    thickness(w, e.common);
    for (const geom::PolyVertex& v : x.vertices) {
        w.r(10, v.p.x);
        w.r(20, v.p.y);
        if (v.start_width != 0.0 || v.end_width != 0.0) {
            w.r(40, v.start_width);
            w.r(41, v.end_width);
        }
        if (v.bulge != 0.0) w.r(42, v.bulge);
    }
}

void write_polyline3d(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::Polyline3dKind>(e.kind);
    head(w, e, "POLYLINE", "AcDb3dPolyline", owner, paper);
    w.i(66, 1);
    w.p(10, kOrigin);
    thickness(w, e.common);
    w.i(70, 8 + (x.closed ? 1 : 0));
    for (const geom::Vec3& p : x.points) {
        sub_head(w, "VERTEX", e);
        w.s(100, "AcDbVertex");
        w.s(100, "AcDb3dPolylineVertex");
        w.p(10, p);
        w.i(70, 32);
    }
    seqend(w, e);
}

void write_polyface(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& e, std::string_view owner, bool paper,
                    const ctx::WriteContext& c) {
    const auto& mesh = doc::kind_at<K::PolyfaceMeshKind>(e.kind);
    const std::vector<doc::MeshFace> faces = common::polyface_faces(mesh);
    if (mesh.vertices.size() > kMaxPolyface || faces.size() > kMaxPolyface) {
        polyface_as_faces(w, drawing, e, mesh, faces, owner, paper, c);
        return;
    }
    head(w, e, "POLYLINE", "AcDbPolyFaceMesh", owner, paper);
    w.i(66, 1);
    w.p(10, kOrigin);
    w.i(70, 64);
    w.i(71, static_cast<std::int64_t>(mesh.vertices.size()));
    w.i(72, static_cast<std::int64_t>(faces.size()));
    for (const geom::Vec3& v : mesh.vertices) {
        sub_head(w, "VERTEX", e);
        w.s(100, "AcDbVertex");
        w.s(100, "AcDbPolyFaceMeshVertex");
        w.p(10, v);
        w.i(70, 192);
    }
    for (const doc::MeshFace& f : faces) face_record(w, e, f);
    seqend(w, e);
}

void write_region(TagWriter& w, const doc::Entity& e, std::string_view owner, bool paper) {
    const auto& x = doc::kind_at<K::RegionKind>(e.kind);
    const std::vector<TagList> lists = dxf_region::polylines(x.loops);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (k == 0) {
            head(w, e, "LWPOLYLINE", "AcDbPolyline", owner, paper);
        } else {
            head(w, stand_in(w.handles.issue(), e.common, doc::EntityKind{doc::Line{}}), "LWPOLYLINE", "AcDbPolyline",
                 owner, paper);
        }
        append(w.tags, lists[k].tags());
    }
}

}  // namespace quorvane::io::dxf_write::entity
