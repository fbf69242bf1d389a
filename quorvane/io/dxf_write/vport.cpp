#include "quorvane/io/dxf_write/vport.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/tables.hpp"
#include "quorvane/io/dxf_write/tables_detail.hpp"
#include "quorvane/render/paper.hpp"

namespace quorvane::io::dxf_write::layout {

namespace {

constexpr std::string_view kActive = "*Active";
constexpr double kMax = std::numeric_limits<double>::max();

bool is_active(std::string_view name) { return ostrel::base::to_ascii_upper(name) == "*ACTIVE"; }

// A tile as the table writes it: the drawing's tile, or the current view
// made up for "*Active" when the drawing holds none.
struct Tile {
    geom::Vec2 lower_left;
    geom::Vec2 upper_right{1.0, 1.0};
    geom::Vec2 center;
    double height = 1.0;
    double aspect = 0.0;
    double twist = 0.0;
};

Tile tile_of(const doc::VportTile& t) {
    return Tile{t.lower_left, t.upper_right, t.center, t.height, t.aspect, t.twist};
}

bool finite2(geom::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// b - a, the largest finite real when it overflows.
double span(double a, double b) {
    const double d = b - a;
    return std::isfinite(d) ? d : kMax;
}

double middle(double a, double b) { return a / 2.0 + b / 2.0; }

geom::Vec2 turn(geom::Vec2 p, double t) {
    return {p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t)};
}

// Height of a view that shows a box of the given sides on a 1.6 screen.
double fit_height(double width, double height) {
    const double w = width >= kMax ? kMax / 1.6 : width / 1.6;
    const double fitted = std::max(std::max(height, w) * 1.1, 1e-6);
    return std::isfinite(fitted) ? fitted : 9.0;
}

// The extents are usable when the maximum is at least the minimum on both
// axes; a NaN fails the comparison.
bool usable(const geom::Bounds2& e) { return e.max.x >= e.min.x && e.max.y >= e.min.y; }

Tile fitted(const geom::Bounds2& e, double t) {
    Tile tile;
    tile.aspect = 1.6;
    tile.twist = t;
    if (t == 0.0) {
        tile.center = {middle(e.min.x, e.max.x), middle(e.min.y, e.max.y)};
        tile.height = fit_height(span(e.min.x, e.max.x), span(e.min.y, e.max.y));
        return tile;
    }
    geom::Bounds2 box;
    for (const geom::Vec2 corner : {e.min, geom::Vec2{e.max.x, e.min.y}, e.max, geom::Vec2{e.min.x, e.max.y}}) {
        box.extend(turn(corner, t));
    }
    tile.height = fit_height(span(box.min.x, box.max.x), span(box.min.y, box.max.y));
    tile.center = turn({middle(box.min.x, box.max.x), middle(box.min.y, box.max.y)}, -t);
    return tile;
}

const doc::VportConfig* active_config(const doc::Drawing& d, bool several) {
    for (const doc::VportConfig& c : d.vport_configs) {
        if (!is_active(c.name)) continue;
        if (several ? c.tiles.size() > 1 : c.tiles.size() == 1) return &c;
    }
    return nullptr;
}

Tile default_tile(const doc::Drawing& d, const geom::Bounds2& extents) {
    const doc::VportConfig* single = active_config(d, false);
    const double t = single ? tables_detail::reduce_angle(tile_of(single->tiles.front()).twist) : 0.0;
    if (const auto view = d.header.saved_view()) {
        return Tile{{0.0, 0.0}, {1.0, 1.0}, {view->x, view->y}, view->height, 1.6, t};
    }
    if (usable(extents)) return fitted(extents, t);
    return Tile{{0.0, 0.0}, {1.0, 1.0}, {6.0, 4.5}, 9.0, 1.6, t};
}

std::vector<std::pair<std::string, Tile>> records(const doc::Drawing& d, const geom::Bounds2& extents) {
    std::vector<std::pair<std::string, Tile>> out;
    if (const doc::VportConfig* several = active_config(d, true)) {
        for (const doc::VportTile& t : several->tiles) out.emplace_back(kActive, tile_of(t));
        if (const auto view = d.header.saved_view()) {
            out.front().second.center = {view->x, view->y};
            out.front().second.height = view->height;
        }
    } else {
        out.emplace_back(kActive, default_tile(d, extents));
    }
    for (const doc::VportConfig& c : d.vport_configs) {
        if (c.name.empty() || is_active(c.name)) continue;
        for (const doc::VportTile& t : c.tiles) out.emplace_back(c.name, tile_of(t));
    }
    return out;
}

std::optional<geom::Vec2> header_pair(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    const geom::Vec3* p = v ? v->get_point() : nullptr;
    if (p == nullptr || !std::isfinite(p->x) || !std::isfinite(p->y)) return std::nullopt;
    return geom::Vec2{p->x, p->y};
}

void header_groups(TagWriter& w, const doc::Drawing& d) {
    const geom::Vec2 base = header_pair(d, "SNAPBASE").value_or(geom::Vec2{0.0, 0.0});
    auto snap = header_pair(d, "SNAPUNIT");
    if (snap && !(snap->x > 0.0 && snap->y > 0.0)) snap.reset();
    auto grid = header_pair(d, "GRIDUNIT");
    if (grid && !(grid->x >= 0.0 && grid->y >= 0.0)) grid.reset();
    const geom::Vec2 half{0.5, 0.5};
    for (const auto& [code, v] : {std::pair{13, base}, std::pair{14, snap.value_or(half)},
                                  std::pair{15, grid.value_or(half)}}) {
        w.r(code, v.x);
        w.r(code + 10, v.y);
    }
}

double snap_angle(const doc::Drawing& d) {
    const doc::HVal* v = d.header.get("SNAPANG");
    const std::optional<double> a = v ? v->as_f64() : std::nullopt;
    return a && std::isfinite(*a) ? *a : 0.0;
}

void active_groups(TagWriter& w, const doc::Drawing& d) {
    w.i(74, std::clamp<std::int64_t>(d.header.integer("UCSICON").value_or(3), 0, 3));
    w.i(65, 1);
    const header::ModelUcs ucs = header::model_ucs(d);
    w.p(110, ucs.origin);
    w.p(111, ucs.x_axis);
    w.p(112, ucs.y_axis);
    w.i(79, 0);
    if (!ucs.name.empty()) {
        w.pending_ucs.emplace_back(w.tags.size(), ostrel::base::to_ascii_upper(ucs.name));
        w.s(345, "0");
    }
    w.r(146, 0.0);
}

void vport_record(TagWriter& w, const doc::Drawing& d, std::string_view table, const std::string& name, const Tile& tile) {
    record_head(w, "VPORT", table, "AcDbViewportTableRecord");
    const double t = tables_detail::reduce_angle(tile.twist);
    const geom::Vec2 ll = finite2(tile.lower_left) ? tile.lower_left : geom::Vec2{0.0, 0.0};
    const geom::Vec2 ur = finite2(tile.upper_right) ? tile.upper_right : geom::Vec2{1.0, 1.0};
    const geom::Vec2 c = finite2(tile.center) ? tile.center : geom::Vec2{0.0, 0.0};
    const geom::Vec2 turned = turn(c, t);
    const geom::Vec2 centre = finite2(turned) ? turned : c;
    const auto positive = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 1.0; };
    w.s(2, name);
    w.i(70, 0);
    for (const auto& [code, v] : {std::pair{10, ll}, std::pair{11, ur}, std::pair{12, centre}}) {
        w.r(code, v.x);
        w.r(code + 10, v.y);
    }
    header_groups(w, d);
    w.p(16, {0.0, 0.0, 1.0});
    w.p(17, {0.0, 0.0, 0.0});
    w.r(40, positive(tile.height));
    w.r(41, positive(tile.aspect));
    w.r(42, 50.0);
    w.r(50, snap_angle(d));
    w.r(51, degrees(t));
    if (name == kActive) active_groups(w, d);
}

}  // namespace

void vport_table(TagWriter& w, const doc::Drawing& drawing, const geom::Bounds2& extents) {
    const auto list = records(drawing, extents);
    const std::string table = table_head_x(w, "VPORT", list.size(), std::nullopt);
    for (const auto& [name, tile] : list) vport_record(w, drawing, table, name, tile);
    w.s(0, "ENDTAB");
}

std::unordered_map<doc::Handle, std::size_t> paper_views(const doc::Drawing& drawing) {
    std::unordered_map<doc::Handle, std::size_t> out;
    for (std::size_t k = 0; k < drawing.layouts.size(); ++k) {
        std::optional<doc::Handle> first;
        bool has_sheet_view = false;
        for (const doc::Entity& e : drawing.layouts[k].paper) {
            const auto* vp = doc::kind_if<doc::Viewport>(e.kind);
            if (vp == nullptr) continue;
            if (vp->id == 1) {
                has_sheet_view = true;
                break;
            }
            if (!first) first = e.handle;
        }
        if (!has_sheet_view && first) out.emplace(*first, k);
    }
    return out;
}

namespace {

// The sheet of a layout, in drawing units, as the renderer lays it out.
std::optional<geom::Vec2> sheet_size(const doc::Drawing& drawing, const doc::PageSetup& setup) {
    return render::paper::sheet_of(drawing, setup).size;
}

}  // namespace

void paper_view(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& viewport, std::string_view owner,
                const ctx::WriteContext& c) {
    const auto it = c.paper_views.find(viewport.handle);
    if (it == c.paper_views.end() || it->second >= drawing.layouts.size()) return;
    const doc::PageSetup& setup = drawing.layouts[it->second].page_setup;
    const geom::Vec2 sheet = sheet_size(drawing, setup).value_or(geom::Vec2{12.0, 9.0});
    const double s = setup.scale;
    const double scale = std::isfinite(s) && !setup.scale_to_fit && s >= 1e-6 && s <= 1e6 ? s : 1.0;
    const double width = sheet.x / scale;
    const double height = sheet.y / scale;
    const std::string handle = w.handles.issue_hex();
    w.s(0, "VIEWPORT");
    w.s(5, handle);
    w.s(330, owner);
    w.s(100, "AcDbEntity");
    w.i(67, 1);
    w.s(8, "0");
    w.s(100, "AcDbViewport");
    w.p(10, {width / 2.0, height / 2.0, 0.0});
    w.r(40, width);
    w.r(41, height);
    w.i(68, 1);
    w.i(69, 1);
    w.r(12, width / 2.0);
    w.r(22, height / 2.0);
    w.r(45, height);
    w.i(90, 32768);
    w.s(1001, "QUORVANE");
    w.s(1000, "PAPERVIEW");
}

}  // namespace quorvane::io::dxf_write::layout
