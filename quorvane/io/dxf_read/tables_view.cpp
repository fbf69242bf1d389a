// VPORT and VIEW records: the tiled model-space viewport configurations, the
// current view with its snap, grid and icon settings, and the named views.
#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/tables.hpp"
#include "quorvane/io/dxf_read/tables_detail.hpp"

namespace quorvane::io::dxf_read::tables {

namespace {

constexpr std::string_view ACTIVE = "*Active";

bool is_active(std::string_view name) { return ostrel::base::to_ascii_lower(name) == "*active"; }

bool finite2(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Snap, grid, snap base, icon and snap angle of the current viewport; a value
// that fails its condition leaves the header variable as it was.
void current_header(doc::Header& h, const RecordView& t) {
    const auto pair = [&](std::int32_t code) -> std::optional<geom::Vec2> {
        const auto x = t.f(code), y = t.f(code + 10);
        if (!x || !y || !finite2(*x, *y)) return std::nullopt;
        return geom::Vec2{*x, *y};
    };
    if (const auto s = pair(14); s && s->x > 0.0 && s->y > 0.0) h.set("SNAPUNIT", doc::HVal::point({s->x, s->y, 0.0}));
    if (const auto g = pair(15); g && g->x >= 0.0 && g->y >= 0.0)
        h.set("GRIDUNIT", doc::HVal::point({g->x, g->y, 0.0}));
    if (const auto b = pair(13)) h.set("SNAPBASE", doc::HVal::point({b->x, b->y, 0.0}));
    if (const auto icon = t.i(74)) h.set("UCSICON", doc::HVal::integer(std::clamp<std::int64_t>(*icon, 0, 3)));
    if (const auto angle = t.f(50); angle && std::isfinite(*angle)) h.set("SNAPANG", doc::HVal::real(*angle));
}

bool in_window(double v) { return std::isfinite(v) && v >= -1e-9 && v <= 1.000000001; }

}  // namespace

double twist_of(const RecordView& t, std::int32_t code) {
    const auto deg = t.f(code);
    return deg ? reduced(*deg * kDegToRad) : 0.0;
}

std::optional<TileRead> read_tile(const RecordView& t) {
    const auto name = t.s(2);
    if (!name || ostrel::base::trim_ascii(*name).empty()) return std::nullopt;
    TileRead r;
    r.name = is_active(ostrel::base::trim_ascii(*name)) ? std::string{ACTIVE} : std::string{ostrel::base::trim_ascii(*name)};
    r.twist = twist_of(t, 51);
    const double x0 = t.fd(10, 0.0), y0 = t.fd(20, 0.0), x1 = t.fd(11, 0.0), y1 = t.fd(21, 0.0);
    const double height = t.fd(40, 0.0);
    const geom::Vec2 centre = t.view_center(12, 17, r.twist);
    const bool usable = finite2(centre.x, centre.y) && std::isfinite(height) && height > 0.0;
    const bool valid = usable && in_window(x0) && in_window(y0) && in_window(x1) && in_window(y1) &&
                       x1 > x0 + 1e-6 && y1 > y0 + 1e-6;
    if (!valid) return std::nullopt;
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    r.tile.lower_left = {unit(x0), unit(y0)};
    r.tile.upper_right = {unit(x1), unit(y1)};
    r.tile.center = centre;
    r.tile.height = height;
    const double aspect = t.fd(41, 0.0);
    r.aspect = aspect > 0.0 ? aspect : 0.0;
    r.tile.aspect = r.aspect;
    r.tile.twist = r.twist;
    return r;
}

namespace {

void view_header(doc::Header& h, const RecordView& t) {
    const std::optional<std::string> name = t.s(2);
    if (!name || !is_active(ostrel::base::trim_ascii(*name)) || !t.has(12) || !t.has(22)) return;
    const double height = t.fd(40, 0.0);
    const geom::Vec2 centre = t.view_center(12, 17, twist_of(t, 51));
    if (!finite2(centre.x, centre.y) || !std::isfinite(height) || !(height > 0.0)) return;
    if (height > 1e-9) {
        h.set("VIEWCTR", doc::HVal::point({centre.x, centre.y, 0.0}));
        h.set("VIEWSIZE", doc::HVal::real(height));
    }
    if (t.has(16) && t.has(26) && t.has(36)) h.set("VIEWDIR", doc::HVal::point(t.p(16)));
}

}  // namespace

void vport_record(doc::Drawing& d, const RecordView& t, bool current, NameIndex& configs,
                  std::vector<std::optional<double>>* first_twist) {
    if (current) view_header(d.header, t);
    auto read = read_tile(t);
    if (!read) return;
    if (const auto pos = configs.find(read->name)) {
        auto& tiles = d.vport_configs[*pos].tiles;
        if (tiles.size() < MAX_TILES) tiles.push_back(read->tile);
        return;
    }
    if (d.vport_configs.size() >= MAX_RECORDS) return;
    configs.add(read->name, d.vport_configs.size());
    d.vport_configs.push_back(doc::VportConfig{std::move(read->name), {read->tile}});
    if (first_twist != nullptr) {
        first_twist->resize(d.vport_configs.size() - 1);
        first_twist->push_back(read->twist);
    }
}

void vport_record(doc::Drawing& d, std::span<const Tag> tags, bool current) {
    NameIndex configs = NameIndex::of(d.vport_configs);
    vport_record(d, RecordView{tags}, current, configs, nullptr);
}

void vport(Pass& p, const RecordView& t) {
    bool current = false;
    if (!p.current_vport_seen) {
        const auto name = t.s(2);
        current = name && is_active(ostrel::base::trim_ascii(*name));
        p.current_vport_seen = current;
    }
    vport_record(p.d, t, current, p.vports, &p.first_twist);
    if (current) current_header(p.d.header, t);
}

void prune_vports(Pass& p) {
    auto& configs = p.d.vport_configs;
    p.first_twist.resize(configs.size());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < configs.size(); ++k) {
        const auto& c = configs[k];
        const bool lone_plain_active =
            is_active(c.name) && c.tiles.size() == 1 && p.first_twist[k].has_value() && *p.first_twist[k] == 0.0;
        if (c.tiles.empty() || lone_plain_active) continue;
        if (kept != k) configs[kept] = std::move(configs[k]);
        ++kept;
    }
    configs.resize(kept);
}

std::optional<ViewRead> read_view(const RecordView& t) {
    auto name = t.s(2);
    const auto height = t.f(40), width = t.f(41);
    const auto positive = [](const std::optional<double>& v) { return v && std::isfinite(*v) && *v > 0.0; };
    if (!name || name->empty() || !positive(height) || !positive(width)) return std::nullopt;
    ViewRead r;
    r.view.twist = twist_of(t, 50);
    r.view.center = t.view_center(10, 12, r.view.twist);
    if (!finite2(r.view.center.x, r.view.center.y)) return std::nullopt;
    r.view.name = std::move(*name);
    r.view.height = *height;
    r.view.width = *width;
    const Tags own = dxf_ext::xdata(t.tags(), dxf_ext::APP);
    if ((t.id(70, 0) & 1) != 0) r.layout = keyed(own, "LAYOUT");
    r.view.layout = r.layout;
    r.view.layer_state = keyed(own, "LAYERSTATE").value_or("");
    return r;
}

void view(Pass& p, const RecordView& t) {
    if (p.d.views.size() >= MAX_RECORDS) return;
    auto read = read_view(t);
    if (!read) return;
    put(p.d.views, p.views, std::move(read->view));
}

}  // namespace quorvane::io::dxf_read::tables
