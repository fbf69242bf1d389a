// DIMENSION, LEADER and TOLERANCE records.
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/entities/leader.hpp"
#include "quorvane/doc/entities/tolerance.hpp"
#include "quorvane/io/dxf_shared/mtext_groups.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"
#include "quorvane/render/dim_geometry.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

using K = doc::DimKind::Kind;

// An angle reduced into [0, 2π); 0 for what is not finite.
double norm_angle(double x) {
    if (!std::isfinite(x)) return 0.0;
    double r = std::fmod(x, TAU);
    if (r < 0.0) r += TAU;
    return r >= TAU ? 0.0 : r;
}

std::int64_t dim_type(const doc::Dimension& d) {
    std::int64_t t = 32;
    switch (d.kind.kind()) {
        case K::Linear: t = 32; break;
        case K::Aligned: t = 33; break;
        case K::Angular: t = 34; break;
        case K::Diameter: t = 35; break;
        case K::Radius: t = 36; break;
        case K::Angular3P: t = 37; break;
        case K::Ordinate: t = d.kind.x_type() ? 38 + 64 : 38; break;
        case K::ArcLength: t = 33; break;
    }
    return d.user_text_pos ? t + 128 : t;
}

// The block name written as group 2: the planned block, else the dimension's
// own non-empty block name, else nothing.
std::string block_name(const doc::Entity& entity, const doc::Dimension& d, const ctx::WriteContext& c) {
    if (const auto it = c.dim_blocks.find(entity.handle); it != c.dim_blocks.end()) return it->second;
    if (d.block && !d.block->empty()) return *d.block;
    return {};
}

// The measured value and text position of the dimension as drawn with its
// style and the drawing's DIMSCALE: what the file's readers show, and what the
// dimension measures now, not what a file once stored with it. Fonts play no
// part, so the record does not depend on the fonts at hand.
struct Measured {
    double value = 0.0;
    geom::Vec3 text;
};
Measured measured(const doc::Drawing& drawing, const doc::Dimension& d) {
    const auto g = render::dim_draw::dimension_in(drawing, d);
    return {g.measurement, geom::Vec3{g.text_pos.x, g.text_pos.y, 0.0}};
}

void oblique(TagWriter& w, const doc::Dimension& d) {
    if (!d.marks.oblique || !std::isfinite(*d.marks.oblique)) return;
    const double ob = *d.marks.oblique;
    if (d.kind.kind() == K::Linear) {
        w.r(52, degrees(norm_angle(ob - d.kind.rotation())));
    } else {
        const double dir = norm_angle(std::atan2(d.second_measured.y - d.first_measured.y, d.second_measured.x - d.first_measured.x));
        w.r(52, degrees(norm_angle(ob - dir)));
    }
}

void kind_groups(TagWriter& w, const doc::Dimension& d) {
    switch (d.kind.kind()) {
        case K::Linear:
            w.s(100, "AcDbAlignedDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            w.r(50, degrees(d.kind.rotation()));
            oblique(w, d);
            w.s(100, "AcDbRotatedDimension");
            break;
        case K::Aligned:
            w.s(100, "AcDbAlignedDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            oblique(w, d);
            break;
        case K::ArcLength:
            w.s(100, "AcDbAlignedDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            break;
        case K::Angular:
            w.s(100, "AcDb2LineAngularDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            w.p(15, d.third_measured);
            w.p(16, d.arc_point);
            break;
        case K::Angular3P:
            w.s(100, "AcDb3PointAngularDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            w.p(15, d.third_measured);
            break;
        case K::Diameter:
            w.s(100, "AcDbDiametricDimension");
            w.p(15, d.third_measured);
            w.r(40, 0.0);
            break;
        case K::Radius:
            w.s(100, "AcDbRadialDimension");
            w.p(15, d.third_measured);
            w.r(40, 0.0);
            break;
        case K::Ordinate:
            w.s(100, "AcDbOrdinateDimension");
            w.p(13, d.first_measured);
            w.p(14, d.second_measured);
            break;
    }
}

}  // namespace

void write_dimension(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner, bool paper,
                     const ctx::WriteContext& c) {
    const auto* d = doc::kind_if<doc::Dimension>(entity.kind);
    if (d == nullptr) return;
    w.s(0, "DIMENSION");
    const auto assoc = c.assoc.find(entity.handle);
    common::common_x(w, entity, owner, paper, "AcDbDimension", assoc == c.assoc.end() ? nullptr : &assoc->second);
    w.s(2, block_name(entity, *d, c));
    w.p(10, d->defpt);
    const Measured m = measured(drawing, *d);
    w.p(11, d->user_text_pos ? d->text_mid : m.text);
    if (d->block && d->insertion_point != geom::Vec3{}) w.p(12, d->insertion_point);
    w.i(70, dim_type(*d));
    w.r(42, m.value);
    if (!d->text.empty()) w.s(1, dxf_shared::mtext_groups::encode_line(d->text));
    w.s(3, d->style);
    if (d->text_rotation != 0.0) w.r(53, degrees(d->text_rotation));
    kind_groups(w, *d);
    common::dim_xdata(w, *d, c);
}

void write_leader(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                  const ctx::WriteContext&) {
    const auto* l = doc::kind_if<doc::Leader>(entity.kind);
    if (l == nullptr) return;
    w.s(0, "LEADER");
    common::common_x(w, entity, owner, paper, "AcDbLeader");
    w.s(3, l->style);
    w.i(71, l->arrow ? 1 : 0);
    w.i(72, l->spline ? 1 : 0);
    w.i(76, static_cast<std::int64_t>(l->vertices.size()));
    for (const auto& v : l->vertices) w.p(10, v);
}

void write_tolerance(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                     const ctx::WriteContext&) {
    const auto* t = doc::kind_if<doc::Tolerance>(entity.kind);
    if (t == nullptr) return;
    w.s(0, "TOLERANCE");
    common::common_x(w, entity, owner, paper, "AcDbFcf");
    w.s(3, t->style);
    w.p(10, t->insert);
    w.s(1, t->text);
    w.p(11, t->dir);
}

}  // namespace quorvane::io::dxf_write::entity
