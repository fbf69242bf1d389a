#include "quorvane/io/dxf_read/polyline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_cplx/region.hpp"

namespace quorvane::io::dxf_read::entities {

namespace {

// The number of a tag; none for a text that does not read as a number.
std::optional<double> number(const Tag& t) {
    if (t.value.kind() != ostrel::dxf::ValueKind::Str) return t.f64();
    if (!ostrel::base::parse_real_trimmed(t.text())) return std::nullopt;
    return t.f64();
}

std::vector<geom::PolyVertex> lw_vertices(Tags tags) {
    std::vector<geom::PolyVertex> out;
    // Sized once: growing step by step would allocate and copy several times
    // for every polyline of a large drawing.
    out.reserve(static_cast<std::size_t>(std::ranges::count(tags, 10, &Tag::code)));
    std::optional<geom::PolyVertex> cur;
    for (const Tag& t : tags) {
        if (t.code == 10) {
            if (cur) out.push_back(*cur);
            cur = geom::PolyVertex{{number(t).value_or(0.0), 0.0}, 0.0, 0.0, 0.0};
            continue;
        }
        if (!cur) continue;
        const std::optional<double> v = number(t);
        if (!v) continue;
        switch (t.code) {
            case 20: cur->p.y = *v; break;
            case 40: cur->start_width = *v; break;
            case 41: cur->end_width = *v; break;
            case 42: cur->bulge = *v; break;
            default: break;
        }
    }
    if (cur) out.push_back(*cur);
    return out;
}

struct Collected {
    std::vector<geom::PolyVertex> vertices;
    std::vector<double> z;
    std::vector<doc::MeshFace> faces;
};

std::int32_t face_number(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

Collected collect(std::span<const ostrel::dxf::RecordRef> records, std::size_t& index) {
    Collected c;
    while (index < records.size()) {
        const ostrel::dxf::RecordRef& r = records[index];
        if (r.name == "SEQEND") {
            ++index;
            break;
        }
        if (r.name != "VERTEX") break;
        ++index;
        const RecordView v(r.tags);
        const std::int64_t flags = v.id(70, 0);
        if ((flags & 0xC0) == 0x80) {
            c.faces.push_back({face_number(v.id(71, 0)), face_number(v.id(72, 0)), face_number(v.id(73, 0)),
                               face_number(v.id(74, 0))});
        } else if ((flags & 0x10) == 0) {
            const geom::Vec3 p = v.p(10);
            c.vertices.push_back({{p.x, p.y}, v.fd(42, 0.0), v.fd(40, 0.0), v.fd(41, 0.0)});
            c.z.push_back(p.z);
        }
    }
    return c;
}

std::vector<geom::Vec3> points_of(const Collected& c) {
    std::vector<geom::Vec3> out;
    out.reserve(c.vertices.size());
    for (std::size_t k = 0; k < c.vertices.size(); ++k) out.push_back({c.vertices[k].p.x, c.vertices[k].p.y, c.z[k]});
    return out;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> grid(const RecordView& t, std::int32_t cm, std::int32_t cn,
                                                             std::uint64_t v, bool exact) {
    const auto m = t.i(cm), n = t.i(cn);
    if (!m || !n || *m < 2 || *n < 2) return std::nullopt;
    std::uint64_t prod = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(*m), static_cast<std::uint64_t>(*n), &prod)) return std::nullopt;
    if (exact ? prod != v : prod > v) return std::nullopt;
    return std::pair{static_cast<std::uint64_t>(*m), static_cast<std::uint64_t>(*n)};
}

std::vector<doc::EntityKind> mesh_faces(const RecordView& t, std::int64_t flags, const std::vector<geom::Vec3>& pts) {
    const std::uint64_t v = pts.size();
    auto size = grid(t, 71, 72, v, true);
    if (!size) size = grid(t, 73, 74, v, true);
    if (!size) size = grid(t, 71, 72, v, false);
    if (!size) return {};
    const auto [m, n] = *size;
    const bool closed_m = (flags & 0x1) != 0, closed_n = (flags & 0x20) != 0;
    const std::uint64_t rows = closed_m ? m : m - 1, cols = closed_n ? n : n - 1;
    std::vector<doc::EntityKind> out;
    for (std::uint64_t i = 0; i < rows; ++i) {
        for (std::uint64_t j = 0; j < cols; ++j) {
            const std::uint64_t i2 = (i + 1) % m, j2 = (j + 1) % n;
            const std::uint64_t idx[4] = {i * n + j, i * n + j2, i2 * n + j2, i2 * n + j};
            if (std::any_of(std::begin(idx), std::end(idx), [&](std::uint64_t x) { return x >= v; })) continue;
            doc::Face3d f;
            for (int c = 0; c < 4; ++c) f.corners[c] = pts[idx[c]];
            out.emplace_back(std::in_place_index<doc::EntityKind::Face3dKind>, f);
        }
    }
    return out;
}

// Brings a polyline stored in its object coordinate system into world
// coordinates: a tilted plane is flattened into the world XY plane (the
// entity then has the plain extrusion), a mirrored one only flips x.
void plane_to_world(doc::LwPolyline& pl, doc::Common& common) {
    const geom::Vec3 e = common.extrusion;
    if (!along_z(e) && tilted(e, run_points(pl.vertices, pl.closed, pl.elevation))) {
        auto [vs, elev] = plan_of_tilted(e, pl.vertices, pl.closed, pl.elevation);
        pl.vertices = std::move(vs);
        pl.elevation = elev;
        common.extrusion = {0.0, 0.0, 1.0};
    } else if (e.z < 0.0) {
        for (geom::PolyVertex& v : pl.vertices) {
            v.p.x = -v.p.x;
            v.bulge = -v.bulge;
        }
    }
}

}  // namespace

std::optional<doc::EntityKind> lwpolyline(Tags tags, doc::Common& common) {
    const RecordView t(tags);
    doc::LwPolyline pl;
    pl.vertices = lw_vertices(tags);
    const std::int64_t flags = t.id(70, 0);
    pl.closed = (flags & 0x1) != 0;
    pl.plinegen = (flags & 0x80) != 0;
    pl.elevation = t.fd(38, 0.0);
    plane_to_world(pl, common);
    pl.const_width = t.fd(43, 0.0);
    auto r = dxf_region::from_polyline(tags, std::move(pl));
    if (!r) return std::nullopt;
    if (auto* region = std::get_if<doc::Region>(&*r)) return doc::EntityKind{std::move(*region)};
    return doc::EntityKind{std::get<doc::LwPolyline>(std::move(*r))};
}

std::optional<PolylineEntity> polyline_entity(std::span<const ostrel::dxf::RecordRef> records, std::size_t& index,
                                              const RecordView& t) {
    const std::int64_t flags = t.id(70, 0);
    const Collected c = collect(records, index);
    PolylineEntity out{common(t), doc::EntityKind{doc::LwPolyline{}}, {}};
    if ((flags & 0x40) != 0) {
        doc::PolyfaceMesh mesh;
        mesh.vertices = points_of(c);
        for (const doc::MeshFace& f : c.faces)
            if (mesh.face3d(f)) mesh.faces.push_back(f);
        // A mesh of vertices alone is still the file's record: it is kept
        // and written back as it came.
        out.kind = doc::EntityKind{std::move(mesh)};
        return out;
    }
    if ((flags & 0x10) != 0) {
        std::vector<doc::EntityKind> faces = mesh_faces(t, flags, points_of(c));
        if (faces.empty()) return std::nullopt;
        out.kind = std::move(faces.front());
        out.extra.assign(std::make_move_iterator(faces.begin() + 1), std::make_move_iterator(faces.end()));
        return out;
    }
    if ((flags & 0x8) != 0) {
        out.kind = doc::EntityKind{doc::Polyline3d{points_of(c), (flags & 0x1) != 0}};
        return out;
    }
    doc::LwPolyline pl;
    pl.vertices = c.vertices;
    pl.closed = (flags & 0x1) != 0;
    pl.plinegen = (flags & 0x80) != 0;
    pl.elevation = t.p(10).z;
    // As for the lightweight form: no polyline group carries the extrusion
    // when written, so a tilted plane that stayed in its own coordinates
    // would come back lying in the world plane.
    plane_to_world(pl, out.common);
    const double w = std::min(t.fd(40, 0.0), t.fd(41, 0.0));
    pl.const_width = w > 0.0 ? w : 0.0;
    out.kind = doc::EntityKind{std::move(pl)};
    return out;
}

}  // namespace quorvane::io::dxf_read::entities
