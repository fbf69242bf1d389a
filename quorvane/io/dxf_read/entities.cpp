#include "quorvane/io/dxf_read/entities.hpp"

#include <array>
#include <cmath>

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "quorvane/io/dxf_read/polyline.hpp"
#include "quorvane/io/dxf_read/spline.hpp"
#include "quorvane/io/dxf_read/table_entity.hpp"
#include "quorvane/io/dxf_read/text.hpp"

namespace quorvane::io::dxf_read::entities {

namespace {

using doc::EntityKind;
using Kind = std::optional<EntityKind>;

constexpr std::size_t kToleranceChars = 4096;
constexpr std::int64_t kMaxArray = 10'000;

struct Rec {
    Tags tags;
    RecordView t;
    doc::Common& common;
    std::uint64_t& table_budget;
    hatch::HatchBudget& hatch_budget;
    geom::Vec3 e() const { return common.extrusion; }
};

std::string std_name(const RecordView& t, std::int32_t code) { return t.s(code).value_or(std::string(doc::standard())); }

Kind line(Rec& r) { return EntityKind{doc::Line{r.t.p(10), r.t.p(11)}}; }
Kind ray(Rec& r) { return EntityKind{std::in_place_index<EntityKind::RayKind>, doc::RayLine{r.t.p(10), r.t.p(11)}}; }
Kind xline(Rec& r) { return EntityKind{std::in_place_index<EntityKind::XLineKind>, doc::RayLine{r.t.p(10), r.t.p(11)}}; }
Kind point(Rec& r) { return EntityKind{doc::Point{r.t.p(10), r.t.fd(50, 0.0) * kDegToRad}}; }

Kind circle(Rec& r) { return EntityKind{doc::Circle{ocs_n(r.e(), r.t.p(10)), std::abs(r.t.fd(40, 1.0))}}; }

Kind arc(Rec& r) {
    doc::Arc a{ocs_n(r.e(), r.t.p(10)), std::abs(r.t.fd(40, 1.0)), r.t.fd(50, 0.0) * kDegToRad,
               r.t.fd(51, 360.0) * kDegToRad};
    if (r.e().z < 0.0) {
        const double s = a.start;
        a.start = reduced(PI - a.end);
        a.end = reduced(PI - s);
    }
    return EntityKind{a};
}

Kind ellipse(Rec& r) {
    doc::Ellipse el{r.t.p(10), r.t.p(11), std::clamp(r.t.fd(40, 1.0), 1e-9, 1.0), r.t.fd(41, 0.0), r.t.fd(42, TAU)};
    if (r.e().z < 0.0) {
        const double s = reduced(el.end - el.start);
        if (!(s <= 1e-9 || std::abs(s - TAU) <= 1e-9)) {
            const double start = el.start;
            el.start = reduced(-el.end);
            el.end = reduced(-start);
        }
    }
    return EntityKind{el};
}

doc::Solid corners(Rec& r) {
    doc::Solid s;
    const std::array<std::int32_t, 4> codes{10, 11, 12, r.t.has(13) ? 13 : 12};
    for (std::size_t k = 0; k < 4; ++k) s.corners[k] = ocs_n(r.e(), r.t.p(codes[k]));
    return s;
}
Kind solid(Rec& r) { return EntityKind{std::in_place_index<EntityKind::SolidKind>, corners(r)}; }
Kind trace(Rec& r) { return EntityKind{std::in_place_index<EntityKind::TraceKind>, corners(r)}; }

Kind face3d(Rec& r) {
    doc::Face3d f;
    f.corners = {r.t.p(10), r.t.p(11), r.t.p(12), r.t.p(13)};
    f.hidden_edges = static_cast<std::uint8_t>(static_cast<std::uint64_t>(r.t.id(70, 0)) & 0xFF);
    return EntityKind{f};
}

Kind wipeout(Rec& r) {
    const geom::Vec3 o = r.t.p(10), u = r.t.p(11), v = r.t.p(12);
    std::vector<geom::Vec2> clip = r.t.pts(14);
    // A rectangular boundary (71 = 1) stores two opposite corners only; as a
    // two-point outline it would cover nothing, so it becomes the closed
    // rectangle it stands for.
    if (r.t.id(71, 2) == 1 && clip.size() == 2) {
        const geom::Vec2 a = clip[0], b = clip[1];
        clip = {a, {b.x, a.y}, b, {a.x, b.y}, a};
    }
    doc::Wipeout w;
    for (const geom::Vec2& c : clip) {
        const geom::Vec3 p = o + u * (c.x + 0.5) + v * (0.5 - c.y);
        w.boundary.push_back(p.xy());
    }
    return EntityKind{std::move(w)};
}

Kind tolerance(Rec& r) {
    doc::Tolerance x;
    x.dir = r.t.p(11);
    if (std::hypot(x.dir.x, x.dir.y) <= 1e-12) x.dir = {1.0, 0.0, 0.0};
    x.insert = r.t.p(10);
    x.style = std_name(r.t, 3);
    x.text = std::string(ostrel::base::utf8_prefix(r.t.s(1).value_or(""), kToleranceChars));
    return EntityKind{std::move(x)};
}

std::uint32_t array_count(const RecordView& t, std::int32_t code) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(t.id(code, 1), 1, kMaxArray));
}

Kind insert(Rec& r) {
    const geom::Vec3 e = r.e();
    const bool mirrored = e.z < 0.0 && std::hypot(e.x, e.y) <= std::abs(e.z) * 0.001;
    doc::Insert x;
    x.insert = r.t.p(10);
    x.scale = {r.t.fd(41, 1.0), r.t.fd(42, 1.0), r.t.fd(43, 1.0)};
    x.rotation = r.t.fd(50, 0.0) * kDegToRad;
    x.col_spacing = r.t.fd(44, 0.0);
    x.row_spacing = r.t.fd(45, 0.0);
    if (mirrored) {
        x.insert = ocs_n(e, x.insert);
        x.scale.x = -x.scale.x;
        x.rotation = -x.rotation;
        x.col_spacing = -x.col_spacing;
    }
    x.block = r.t.s(2).value_or("");
    x.cols = array_count(r.t, 70);
    x.rows = array_count(r.t, 71);
    return EntityKind{std::move(x)};
}

Kind leader(Rec& r) {
    doc::Leader l;
    const Tags tags = r.tags;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code != 10) continue;
        std::size_t next = k + 1;
        while (next < tags.size() && tags[next].code != 10) ++next;
        const RecordView seg(tags.subspan(k + 1, next - k - 1));
        l.vertices.push_back({tags[k].f64(), seg.fd(20, 0.0), seg.fd(30, 0.0)});
    }
    l.arrow = !r.t.has(71) || r.t.id(71, 0) != 0;
    l.spline = r.t.has(72) && r.t.id(72, 0) != 0;
    l.style = std_name(r.t, 3);
    return EntityKind{std::move(l)};
}

doc::DimKind dim_kind(const RecordView& t) {
    using K = doc::DimKind::Kind;
    const std::int64_t flags = t.id(70, 0);
    switch (flags & 0xF) {
        case 0: return doc::DimKind::linear(t.fd(50, 0.0) * kDegToRad);
        case 2: return doc::DimKind::plain(K::Angular);
        case 3: return doc::DimKind::plain(K::Diameter);
        case 4: return doc::DimKind::plain(K::Radius);
        case 5: return doc::DimKind::plain(K::Angular3P);
        case 6: return doc::DimKind::ordinate((flags & 0x40) != 0);
        case 8: return doc::DimKind::plain(K::ArcLength);
        default: return doc::DimKind::plain(K::Aligned);
    }
}

Kind dimension(Rec& r) {
    doc::Dimension d;
    d.kind = dim_kind(r.t);
    d.defpt = r.t.p(10);
    d.text_mid = r.e().z < 0.0 ? ocs_n(r.e(), r.t.p(11)) : r.t.p(11);
    d.first_measured = r.t.p(13);
    d.second_measured = r.t.p(14);
    d.third_measured = r.t.p(15);
    d.arc_point = r.t.p(16);
    d.insertion_point = r.t.p(12);
    d.text = dxf_shared::mtext_groups::decode(r.t.s(1).value_or(""), false);
    d.style = std_name(r.t, 3);
    d.measurement = r.t.fd(42, 0.0);
    d.text_rotation = r.t.fd(53, 0.0) * kDegToRad;
    d.user_text_pos = (r.t.id(70, 0) & 0x80) != 0;
    if (auto b = r.t.s(2); b && !b->empty()) d.block = *b;
    return EntityKind{std::move(d)};
}

Kind viewport(Rec& r) {
    doc::Viewport v;
    const double twist = reduced(r.t.fd(51, 0.0) * kDegToRad);
    v.twist = twist;
    v.center = r.t.p(10);
    v.width = r.t.fd(40, 1.0);
    v.height = r.t.fd(41, 1.0);
    v.view_height = r.t.fd(45, 1.0);
    v.view_center = r.t.view_center(12, 17, twist);
    const std::int64_t id = r.t.id(69, 0);
    v.id = (id >= 1 && id <= 32'767) ? static_cast<std::uint32_t>(id) : 0;
    const std::int64_t status = r.t.id(90, 0);
    v.locked = (status & 0x4000) != 0;
    v.on = (status & 0x20000) == 0;
    v.frozen_layers = dxf_ext::read_frozen(r.tags);
    v.layer_colors = dxf_ext::read_layer_colors(r.tags);
    if (auto h = doc::Handle::parse_hex(r.t.s(340).value_or("")); h && h->value != 0 && (status & 0x10000) != 0)
        v.clip = *h;
    return EntityKind{std::move(v)};
}

double angle_through(const geom::Mat4& m, double a) {
    const geom::Vec3 d = m.apply({std::cos(a), std::sin(a), 0.0});
    if (std::hypot(d.x, d.y) <= 1e-9) return a;
    return reduced(std::atan2(d.y, d.x));
}

// Hatches in a tilted plane are flattened into the world XY plane; a mirrored
// plane only flips x.
void hatch_to_world(doc::Hatch& h, doc::Common& c) {
    const geom::Vec3 e = c.extrusion;
    std::vector<geom::Vec3> pts;
    if (!along_z(e))
        for (const doc::HatchLoop& l : h.loops) {
            std::vector<geom::Vec3> run = run_points(l.vertices, true, h.elevation);
            pts.insert(pts.end(), run.begin(), run.end());
        }
    if (tilted(e, pts)) {
        const geom::Mat4 m = geom::Mat4::ocs(e);
        double weighted = 0.0;
        std::size_t count = 0;
        for (doc::HatchLoop& l : h.loops) {
            auto [vs, z] = plan_of_tilted(e, l.vertices, true, h.elevation);
            weighted += z * static_cast<double>(vs.size());
            count += vs.size();
            l.vertices = std::move(vs);
        }
        const double old_elevation = h.elevation;
        if (count > 0) h.elevation = weighted / static_cast<double>(count);
        h.angle = angle_through(m, h.angle);
        if (h.gradient) h.gradient->angle = angle_through(m, h.gradient->angle);
        h.origin = m.apply({h.origin.x, h.origin.y, old_elevation}).xy();
        c.extrusion = {0.0, 0.0, 1.0};
    } else if (e.z < 0.0) {
        for (doc::HatchLoop& l : h.loops)
            for (geom::PolyVertex& v : l.vertices) {
                v.p.x = -v.p.x;
                v.bulge = -v.bulge;
            }
        h.angle = reduced(PI - h.angle);
    }
}

Kind hatch_kind(Rec& r) {
    std::optional<doc::Hatch> h = hatch::hatch(r.tags, r.t, r.hatch_budget);
    if (!h) return std::nullopt;
    hatch_to_world(*h, r.common);
    return EntityKind{std::move(*h)};
}

Kind lwpolyline_kind(Rec& r) { return lwpolyline(r.tags, r.common); }
Kind text_kind(Rec& r) { return EntityKind{text::text_from(r.t)}; }
Kind mtext_kind(Rec& r) { return EntityKind{text::mtext_from(r.tags, r.common)}; }
Kind attdef_kind(Rec& r) {
    return EntityKind{std::in_place_index<EntityKind::AttDefKind>, text::attdef(r.tags, r.common)};
}
Kind spline_kind(Rec& r) { return EntityKind{spline(r.t)}; }
Kind helix_kind(Rec& r) { return EntityKind{helix(r.tags)}; }
Kind image_kind(Rec& r) { return EntityKind{dxf_image::read_entity(r.tags)}; }
Kind mline_kind(Rec& r) { return EntityKind{dxf_mline::read_entity(r.tags)}; }
Kind mleader_kind(Rec& r) { return EntityKind{dxf_mleader::read(r.tags)}; }
Kind table_kind(Rec& r) { return EntityKind{table_entity(r.tags, r.table_budget)}; }

struct Reader {
    std::string_view name;
    Kind (*read)(Rec&);
};

constexpr std::array kReaders{
    Reader{"LINE", line},          Reader{"RAY", ray},
    Reader{"XLINE", xline},        Reader{"POINT", point},
    Reader{"CIRCLE", circle},      Reader{"ARC", arc},
    Reader{"ELLIPSE", ellipse},    Reader{"SOLID", solid},
    Reader{"TRACE", trace},        Reader{"3DFACE", face3d},
    Reader{"WIPEOUT", wipeout},    Reader{"TOLERANCE", tolerance},
    Reader{"INSERT", insert},      Reader{"LEADER", leader},
    Reader{"DIMENSION", dimension}, Reader{"VIEWPORT", viewport},
    Reader{"HATCH", hatch_kind},   Reader{"LWPOLYLINE", lwpolyline_kind},
    Reader{"TEXT", text_kind},     Reader{"MTEXT", mtext_kind},
    Reader{"ATTDEF", attdef_kind}, Reader{"SPLINE", spline_kind},
    Reader{"HELIX", helix_kind},   Reader{"IMAGE", image_kind},
    Reader{"MLINE", mline_kind},   Reader{"MLEADER", mleader_kind},
    Reader{"MULTILEADER", mleader_kind}, Reader{"ACAD_TABLE", table_kind},
};

const Reader* reader_for(std::string_view name) {
    if (name.size() < 3 || name.size() > 11) return nullptr;
    for (const Reader& r : kReaders)
        if (r.name == name) return &r;
    return nullptr;
}

doc::Unknown unknown(std::string_view name, Tags tags) {
    doc::Unknown u;
    u.dxf_type = std::string(name);
    u.tags.reserve(tags.size());
    for (const Tag& t : tags) u.tags.push_back(doc::RawTag{t.code, t.str()});
    return u;
}

}  // namespace

std::optional<EntityParts> entity_with_table_budget(std::string_view name, Tags tags, std::uint64_t& table_budget,
                                                     hatch::HatchBudget& hatch_budget) {
    if (name == "VIEWPORT" && dxf_ext::is_paper_view(tags)) return std::nullopt;
    const RecordView t(tags);
    doc::Common c = common(t);
    const Reader* r = reader_for(name);
    if (r == nullptr) return EntityParts{std::move(c), EntityKind{unknown(name, tags)}};
    Rec rec{tags, t, c, table_budget, hatch_budget};
    Kind kind = r->read(rec);
    if (!kind) return std::nullopt;
    return EntityParts{std::move(c), std::move(*kind)};
}

}  // namespace quorvane::io::dxf_read::entities
