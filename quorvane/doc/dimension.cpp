#include "quorvane/doc/dimension.hpp"

#include <array>

#include "quorvane/base/record_json.hpp"
#include "quorvane/geom/angle.hpp"

namespace quorvane::record {

using doc::DimKind;
using Kind = DimKind::Kind;

namespace {

constexpr std::array<std::string_view, 8> KIND_NAMES{"linear",   "aligned", "angular",  "angular3P",
                                                     "diameter", "radius",  "ordinate", "arcLength"};

std::string_view name_of(Kind k) { return KIND_NAMES[static_cast<std::size_t>(k)]; }

std::expected<Kind, Error> kind_named(const std::string& name) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i)
        if (KIND_NAMES[i] == name) return static_cast<Kind>(i);
    return std::unexpected(err::unknown_variant(name, KIND_NAMES));
}

bool has_parameter(Kind k) { return k == Kind::Linear || k == Kind::Ordinate; }

// The parameter of Linear ("rotation") or Ordinate ("x_type"), as an object or
// as an array holding just the parameter.
std::expected<DimKind, Error> read_parameter(Kind k, const json& body) {
    const std::string_view key = k == Kind::Linear ? "rotation" : "x_type";
    const json* value = nullptr;
    if (body.is_object()) {
        const auto it = body.find(key);
        if (it == body.end()) return std::unexpected(err::missing_field(key));
        value = &*it;
    } else if (body.is_array()) {
        if (body.size() != 1) return std::unexpected(err::invalid_length(body.size(), "struct variant with 1 element"));
        value = &body[0];
    } else {
        return std::unexpected(err::invalid_type(body, "struct variant"));
    }
    if (k == Kind::Linear) {
        auto r = Codec<double>::read(*value);
        if (!r) return std::unexpected(r.error());
        return DimKind::linear(*r);
    }
    auto x = Codec<bool>::read(*value);
    if (!x) return std::unexpected(x.error());
    return DimKind::ordinate(*x);
}

}  // namespace

void Codec<DimKind>::write(Writer& w, DimKind v) {
    if (!has_parameter(v.kind())) return w.string(name_of(v.kind()));
    w.object_begin();
    w.key(name_of(v.kind()));
    w.object_begin();
    if (v.kind() == Kind::Linear) {
        w.key("rotation");
        w.number(v.rotation());
    } else {
        w.key("x_type");
        w.boolean(v.x_type());
    }
    w.object_end();
    w.object_end();
}

json Codec<DimKind>::to_value(DimKind v) {
    if (!has_parameter(v.kind())) return std::string(name_of(v.kind()));
    json body = json::object();
    if (v.kind() == Kind::Linear) {
        body["rotation"] = Codec<double>::to_value(v.rotation());
    } else {
        body["x_type"] = v.x_type();
    }
    json o = json::object();
    o[std::string(name_of(v.kind()))] = std::move(body);
    return o;
}

std::expected<DimKind, Error> Codec<DimKind>::read(const json& v) {
    if (v.is_string()) {
        auto k = kind_named(v.get_ref<const std::string&>());
        if (!k) return std::unexpected(k.error());
        if (has_parameter(*k)) return std::unexpected(err::invalid_type(v, "struct variant"));
        return DimKind::plain(*k);
    }
    if (!v.is_object()) return std::unexpected(err::invalid_type(v, "string or map"));
    if (v.size() != 1) return std::unexpected(err::invalid_value(v, "map with a single key"));
    const auto entry = v.begin();
    auto k = kind_named(entry.key());
    if (!k) return std::unexpected(k.error());
    const json& body = entry.value();
    if (has_parameter(*k)) return read_parameter(*k, body);
    if (body.is_null() || (body.is_object() && body.empty())) return DimKind::plain(*k);
    return std::unexpected(err::invalid_type(body, "unit variant"));
}

bool Codec<DimKind>::visit(finite::Check& c, DimKind v) {
    return v.kind() != Kind::Linear || c.number(v.rotation());
}

}  // namespace quorvane::record

namespace quorvane::doc {

namespace {

// Every point of a dimension that follows the geometry, the marks' included.
template <class D, class F>
void for_each_point(D& k, F&& f) {
    for (auto* p : {&k.defpt, &k.text_mid, &k.p13, &k.p14, &k.p15, &k.p16}) f(*p);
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
    for (const geom::Vec3& p : {k.p13, k.p14, k.defpt, k.text_mid}) out.push_back(p.xy());
}

void prims(const Dimension& k, std::vector<Prim>& out) { out.push_back(Prim::point(k.defpt.xy())); }

}  // namespace quorvane::doc
