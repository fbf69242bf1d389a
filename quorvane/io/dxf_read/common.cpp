#include "quorvane/io/dxf_read/common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/io/dxf_shared/lineweight.hpp"

namespace quorvane::io::dxf_read {

namespace {

constexpr std::size_t kArcBudget = 4'000'000;
constexpr std::size_t kRunPointCap = 4'000'000;
constexpr std::size_t kPlanVertexCap = 999'999;

bool opens_app(const Tag& t) { return t.code == 102 && t.text().starts_with("{"); }

// Where the part of the record that holds the common entity data ends.
std::size_t common_end(Tags tags) {
    bool in_app = false;
    bool has_entity = false;
    for (const Tag& t : tags) {
        if (t.code == 102) {
            in_app = opens_app(t);
            continue;
        }
        if (!in_app && t.code == 100 && t.text() == "AcDbEntity") has_entity = true;
    }
    in_app = false;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        const Tag& t = tags[k];
        if (t.code == 102) {
            in_app = opens_app(t);
            continue;
        }
        if (in_app) continue;
        if (t.code == 101) return k;
        if (has_entity && t.code == 100 && t.text() != "AcDbEntity") return k;
    }
    return tags.size();
}

color::Color aci_color(std::int64_t v) {
    if (v < 0) return color::Color::by_layer();
    const auto w = static_cast<std::uint64_t>(v) & 0xFFFF;
    if (w == 0) return color::Color::by_block();
    if (w <= 255) return color::Color::index(static_cast<std::uint8_t>(w));
    return color::Color::by_layer();
}

color::Color rgb_color(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return color::Color::true_color(static_cast<std::uint8_t>((u >> 16) & 0xFF), static_cast<std::uint8_t>((u >> 8) & 0xFF),
                                    static_cast<std::uint8_t>(u & 0xFF));
}

doc::Transparency transparency(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    const auto kind = (u >> 24) & 0xFF;
    if (kind == 2) {
        const auto a = static_cast<std::int64_t>(u & 0xFF);
        const std::int64_t pct = std::min<std::int64_t>(90, 100 - (a * 100 + 127) / 255);
        return doc::Transparency::percent(static_cast<std::uint8_t>(pct));
    }
    if (kind == 1) return doc::Transparency::ByBlock;
    return doc::Transparency::ByLayer;
}

// The points of the arc from one vertex to the next, at a chord tolerance of
// `share` of the arc's box diagonal.
std::vector<geom::Vec2> arc_points(const geom::PolyVertex& v, geom::Vec2 next, double share) {
    geom::Polyline piece;
    piece.vertices = {v, geom::PolyVertex{next, 0.0, 0.0, 0.0}};
    piece.closed = false;
    const geom::Bounds2 b = piece.bounds();
    const double d = std::hypot(b.max.x - b.min.x, b.max.y - b.min.y);
    const double tol = (std::isfinite(d) && d > 0.0) ? share * d : 1e-6;
    std::size_t budget = kArcBudget;
    return piece.tessellate_within(budget, tol);
}

const geom::PolyVertex* next_of(std::span<const geom::PolyVertex> vs, std::size_t k, bool closed) {
    if (k + 1 < vs.size()) return &vs[k + 1];
    if (closed && !vs.empty()) return &vs[0];
    return nullptr;
}

// The first tag of each of a few group codes, found in one pass.
template <std::size_t N>
struct FirstOf {
    std::array<std::int32_t, N> codes;
    std::array<const Tag*, N> found{};

    void see(const Tag& g) {
        for (std::size_t k = 0; k < N; ++k)
            if (g.code == codes[k] && found[k] == nullptr) found[k] = &g;
    }
    std::optional<std::int64_t> i(std::size_t k) const {
        return found[k] ? std::optional(found[k]->value.as_i64()) : std::nullopt;
    }
    double fd(std::size_t k, double dflt) const { return found[k] ? found[k]->f64() : dflt; }
};

}  // namespace

doc::Common common(const RecordView& t) {
    doc::Common c;
    const Tags all = t.tags();
    // Bracketed application data is not the entity's; read only what lies outside it.
    enum { Layer, Linetype, Aci, Rgb, Weight, Scale, Visible, Alpha };
    FirstOf<8> own{{8, 6, 62, 420, 370, 48, 60, 440}};
    bool in_app = false;
    for (const Tag& g : all.first(common_end(all))) {
        if (g.code == 102) {
            in_app = opens_app(g);
            continue;
        }
        if (!in_app) own.see(g);
    }
    if (own.found[Layer]) c.layer = own.found[Layer]->str();
    if (own.found[Linetype]) c.linetype = own.found[Linetype]->str();
    if (auto v = own.i(Aci)) c.color = aci_color(*v);
    if (auto v = own.i(Rgb)) c.color = rgb_color(*v);
    if (auto v = own.i(Weight)) c.lineweight = dxf_shared::lineweight_of_group(*v);
    const double lts = own.fd(Scale, 1.0);
    c.ltscale = lts > 0.0 ? lts : 1.0;
    c.visible = own.i(Visible).value_or(0) != 1;
    if (auto v = own.i(Alpha)) c.transparency = transparency(*v);

    // Thickness and extrusion are the first of their groups anywhere in the record.
    FirstOf<4> whole{{39, 210, 220, 230}};
    for (const Tag& g : all) whole.see(g);
    c.thickness = whole.fd(0, 0.0);
    c.extrusion = {whole.fd(1, 0.0), whole.fd(2, 0.0), whole.fd(3, 1.0)};
    return c;
}

geom::Vec3 ocs_n(geom::Vec3 n, geom::Vec3 p) {
    if (std::abs(n.z - 1.0) < 1e-12 && std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12) return p;
    return geom::Mat4::ocs(n).apply(p);
}

bool tilted(geom::Vec3 n, std::span<const geom::Vec3> points) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
    if (along_z(n) || n.len() < 1e-12) return false;
    const geom::Mat4 m = geom::Mat4::ocs(n);
    const double s = n.z < 0.0 ? -1.0 : 1.0;
    double worst = 0.0;
    double scale = 1.0;
    for (const geom::Vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        const geom::Vec3 w = m.apply(p);
        const double d = std::hypot(w.x - s * p.x, w.y - p.y);
        if (!std::isnan(d)) worst = std::max(worst, d);
        scale = std::max({scale, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
    }
    return worst > scale * 1e-9;
}

std::vector<geom::Vec3> run_points(std::span<const geom::PolyVertex> vs, bool closed, double elevation) {
    std::vector<geom::Vec3> out;
    for (std::size_t k = 0; k < vs.size(); ++k) {
        out.push_back({vs[k].p.x, vs[k].p.y, elevation});
        const geom::PolyVertex* next = next_of(vs, k, closed);
        if (next == nullptr || vs[k].bulge == 0.0 || out.size() >= kRunPointCap) continue;
        for (const geom::Vec2& q : arc_points(vs[k], next->p, 0.05)) {
            if (out.size() >= kRunPointCap) break;
            out.push_back({q.x, q.y, elevation});
        }
    }
    return out;
}

std::pair<std::vector<geom::PolyVertex>, double> plan_of_tilted(geom::Vec3 n, std::span<const geom::PolyVertex> vs,
                                                                bool closed, double elevation) {
    const geom::Mat4 m = geom::Mat4::ocs(n);
    std::vector<geom::PolyVertex> out;
    for (std::size_t k = 0; k < vs.size(); ++k) {
        const geom::PolyVertex& v = vs[k];
        const geom::PolyVertex* next = next_of(vs, k, closed);
        if (next == nullptr || v.bulge == 0.0 || out.size() > kPlanVertexCap) {
            out.push_back({v.p, 0.0, v.start_width, v.end_width});
            continue;
        }
        const std::vector<geom::Vec2> pts = arc_points(v, next->p, 0.001);
        const std::size_t h = pts.size();
        const std::size_t m_div = std::max<std::size_t>(h > 0 ? h - 1 : 0, 1);
        const std::size_t take = std::min(h, m_div);
        const double w0 = v.start_width, w1 = v.end_width;
        const double md = static_cast<double>(m_div);
        for (std::size_t j = 0; j < take; ++j) {
            const double a = static_cast<double>(j), b = static_cast<double>(j + 1);
            out.push_back({pts[j], 0.0, w0 + (w1 - w0) * a / md, w0 + (w1 - w0) * b / md});
        }
    }
    double new_elev = elevation;
    if (!out.empty()) {
        double sum = 0.0;
        for (const geom::PolyVertex& v : out) sum += m.apply({v.p.x, v.p.y, elevation}).z;
        new_elev = sum / static_cast<double>(out.size());
    }
    for (geom::PolyVertex& v : out) {
        const geom::Vec3 w = m.apply({v.p.x, v.p.y, elevation});
        v.p = {w.x, w.y};
    }
    return {std::move(out), new_elev};
}

double reduced(double a) {
    if (!std::isfinite(a)) return 0.0;
    double r = std::fmod(a, TAU);
    if (r < 0.0) r += TAU;
    if (!(r < TAU)) return 0.0;
    return r;
}


}  // namespace quorvane::io::dxf_read
