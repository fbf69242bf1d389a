#include "quorvane/doc/entities/viewport.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "quorvane/base/record_json.hpp"

namespace quorvane::doc {

namespace {

// Lower-left, lower-right, upper-right, upper-left; lower and left are the
// smaller coordinates, so a negative size gives the same order.
std::array<geom::Vec2, 4> corners(const Viewport& k) {
    const double ax = k.center.x - k.width / 2.0;
    const double bx = k.center.x + k.width / 2.0;
    const double ay = k.center.y - k.height / 2.0;
    const double by = k.center.y + k.height / 2.0;
    const double x0 = std::min(ax, bx);
    const double x1 = std::max(ax, bx);
    const double y0 = std::min(ay, by);
    const double y1 = std::max(ay, by);
    return {geom::Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Neither an infinite nor a NaN twist reaches the sine and cosine.
double effective_twist(const Viewport& k) { return std::isfinite(k.twist.value) ? k.twist.value : 0.0; }

}  // namespace

geom::Mat3 Viewport::model_to_paper_matrix() const {
    const double s = height / view_height;
    const double t = effective_twist(*this);
    const double c = std::cos(t);
    const double n = std::sin(t);
    const double e = center.x - s * (c * view_center.x - n * view_center.y);
    const double f = center.y - s * (n * view_center.x + c * view_center.y);
    return geom::Mat3{{s * c, s * n, -s * n, s * c, e, f}};
}

geom::Vec2 Viewport::paper_to_model(geom::Vec2 paper) const {
    const double s = height / view_height;
    const double t = effective_twist(*this);
    const double c = std::cos(t);
    const double n = std::sin(t);
    geom::Vec2 q;
    if (s != 0.0) q = {(paper.x - center.x) / s, (paper.y - center.y) / s};
    return {view_center.x + c * q.x + n * q.y, view_center.y - n * q.x + c * q.y};
}

void transform(Viewport& k, const Xform& x) {
    // The view inside the frame stays as it is: only the frame moves on the sheet.
    k.center = x.point(k.center);
    k.width *= x.s;
    k.height *= x.s;
}

void scale_heights(Viewport& k, const ZScale& z) { z.apply(k.center); }

void grips(const Viewport& k, std::vector<geom::Vec2>& out) {
    for (geom::Vec2 c : corners(k)) out.push_back(c);
}

void prims(const Viewport& k, std::vector<Prim>& out) {
    const auto c = corners(k);
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back(Prim::line(c[i], c[(i + 1) % c.size()]));
}

}  // namespace quorvane::doc

namespace quorvane::record {

using doc::LayerColor;
using doc::ZeroOmitted;

void Codec<LayerColor>::write(Writer& w, const LayerColor& v) {
    w.array_begin();
    w.string(v.layer);
    w.value(v.color);
    w.array_end();
}

json Codec<LayerColor>::to_value(const LayerColor& v) {
    return json::array({json(v.layer), Codec<color::Color>::to_value(v.color)});
}

std::expected<LayerColor, Error> Codec<LayerColor>::read(const json& v) {
    if (!v.is_array()) return std::unexpected(err::invalid_type(v, "a tuple of size 2"));
    if (v.size() != 2) return std::unexpected(err::invalid_length(v.size(), "a tuple of size 2"));
    auto layer = Codec<std::string>::read(v[0]);
    if (!layer) return std::unexpected(layer.error());
    auto color = Codec<color::Color>::read(v[1]);
    if (!color) return std::unexpected(color.error());
    return LayerColor{std::move(*layer), *color};
}

void Codec<ZeroOmitted>::write(Writer& w, ZeroOmitted v) { w.number(v.value); }

json Codec<ZeroOmitted>::to_value(ZeroOmitted v) { return Codec<double>::to_value(v.value); }

std::expected<ZeroOmitted, Error> Codec<ZeroOmitted>::read(const json& v) {
    auto r = Codec<double>::read(v);
    if (!r) return std::unexpected(r.error());
    return ZeroOmitted{*r};
}

}  // namespace quorvane::record
