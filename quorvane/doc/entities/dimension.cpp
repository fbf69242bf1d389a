#include "quorvane/doc/entities/dimension.hpp"

#include <array>

#include "quorvane/base/record_json.hpp"
#include "quorvane/base/record_kind_param.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::record {

using doc::DimKind;
using Kind = DimKind::Kind;

namespace {

struct DimKinds {
    using Value = DimKind;

    static constexpr std::array<std::string_view, 8> names{"linear",   "aligned", "angular",  "angular3P",
                                                           "diameter", "radius",  "ordinate", "arcLength"};

    static std::string_view parameter_key(Kind k) {
        switch (k) {
            case Kind::Linear: return "rotation";
            case Kind::Ordinate: return "x_type";
            default: return {};
        }
    }

    static DimKind plain(Kind k) { return DimKind::plain(k); }

    static void write_parameter(Writer& w, DimKind v) {
        if (v.kind() == Kind::Linear) return w.number(v.rotation());
        w.boolean(v.x_type());
    }

    static json parameter_value(DimKind v) {
        if (v.kind() == Kind::Linear) return Codec<double>::to_value(v.rotation());
        return v.x_type();
    }

    static Result<DimKind> read_parameter(Kind k, const json& value) {
        if (k == Kind::Linear) {
            auto r = Codec<double>::read(value);
            if (!r) return std::unexpected(r.error());
            return DimKind::linear(*r);
        }
        auto x = Codec<bool>::read(value);
        if (!x) return std::unexpected(x.error());
        return DimKind::ordinate(*x);
    }
};

using DimKindCodec = KindParamCodec<DimKinds>;

}  // namespace

void Codec<DimKind>::write(Writer& w, DimKind v) { DimKindCodec::write(w, v); }

json Codec<DimKind>::to_value(DimKind v) { return DimKindCodec::to_value(v); }

std::expected<DimKind, Error> Codec<DimKind>::read(const json& v) { return DimKindCodec::read(v); }

bool Codec<DimKind>::visit(finite::Check& c, DimKind v) {
    return v.kind() != Kind::Linear || c.number(v.rotation());
}

}  // namespace quorvane::record

namespace quorvane::doc {

namespace {

// Every point of a dimension that follows the geometry, the marks' included.
template <class D, class F>
void for_each_point(D& k, F&& f) {
    for (auto* p : {&k.defpt, &k.text_mid, &k.first_measured, &k.second_measured, &k.third_measured, &k.arc_point}) f(*p);
    if (k.marks.jog_line) f(*k.marks.jog_line);
    if (k.marks.jogged) {
        f(k.marks.jogged->center);
        f(k.marks.jogged->jog);
    }
    for (auto& b : k.marks.breaks) f(b.at);
}

}  // namespace

void transform(Dimension& k, const Xform& x) {
    for_each_point(k, [&](geom::Vec3& p) { p = x.point(p); });
    if (k.kind.kind() == DimKind::Kind::Linear) k.kind = DimKind::linear(geom::norm_angle(k.kind.rotation() + x.rot));
    // A mirror turns a direction at angle t into one at rot - t, whatever the mirror line.
    if (k.marks.oblique)
        k.marks.oblique = geom::norm_angle(x.mirror ? x.rot - *k.marks.oblique : *k.marks.oblique + x.rot);
    for (auto& b : k.marks.breaks) b.size *= x.s;
    // The stored block shows the old geometry; the dimension is rebuilt from its data.
    k.block.reset();
}

void scale_heights(Dimension& k, const ZScale& z) {
    for_each_point(k, [&](geom::Vec3& p) { z.apply(p); });
    k.block.reset();
}

void grips(const Dimension& k, std::vector<geom::Vec2>& out) {
    for (const geom::Vec3& p : {k.first_measured, k.second_measured, k.defpt, k.text_mid}) out.push_back(p.xy());
}

void prims(const Dimension& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.defpt.xy())); }

}  // namespace quorvane::doc
