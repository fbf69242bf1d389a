#include "quorvane/io/dxf_shared/record_view.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::io::dxf_shared {

using ostrel::dxf::Tag;

const Tag* RecordView::first(std::int32_t code) const { return ostrel::dxf::first_tag(tags_, code); }

std::optional<double> RecordView::f(std::int32_t code) const {
    const Tag* t = first(code);
    if (t == nullptr) return std::nullopt;
    return t->f64();
}

double RecordView::fd(std::int32_t code, double dflt) const { return f(code).value_or(dflt); }

std::optional<std::int64_t> RecordView::i(std::int32_t code) const {
    const Tag* t = first(code);
    if (t == nullptr) return std::nullopt;
    return t->value.as_i64();
}

std::int64_t RecordView::id(std::int32_t code, std::int64_t dflt) const { return i(code).value_or(dflt); }

std::optional<std::string> RecordView::s(std::int32_t code) const {
    const Tag* t = first(code);
    if (t == nullptr) return std::nullopt;
    return t->str();
}

geom::Vec3 RecordView::p(std::int32_t code) const { return {fd(code, 0.0), fd(code + 10, 0.0), fd(code + 20, 0.0)}; }

std::vector<double> RecordView::all_f(std::int32_t code) const {
    std::vector<double> out;
    for (const Tag& t : tags_)
        if (t.code == code) out.push_back(t.f64());
    return out;
}

std::vector<geom::Vec2> RecordView::pts(std::int32_t code) const {
    const std::vector<double> xs = all_f(code);
    const std::vector<double> ys = all_f(code + 10);
    const std::size_t n = std::min(xs.size(), ys.size());
    std::vector<geom::Vec2> out;
    out.reserve(n);
    for (std::size_t k = 0; k < n; ++k) out.push_back({xs[k], ys[k]});
    return out;
}

geom::Vec2 RecordView::view_center(std::int32_t center, std::int32_t target, double twist) const {
    const geom::Vec2 c{fd(center, 0.0), fd(center + 10, 0.0)};
    geom::Vec2 tg{fd(target, 0.0), fd(target + 10, 0.0)};
    if (!std::isfinite(tg.x)) tg.x = 0.0;
    if (!std::isfinite(tg.y)) tg.y = 0.0;
    const double co = std::cos(twist), si = std::sin(twist);
    const geom::Vec2 w{c.x * co + c.y * si + tg.x, c.y * co - c.x * si + tg.y};
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) return c;
    return w;
}

}  // namespace quorvane::io::dxf_shared
