// VIEWPORT, IMAGE, WIPEOUT, ACAD_TABLE and MLINE records: the kinds whose
// records point at objects the write plan has placed.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/entities/image.hpp"
#include "quorvane/doc/entities/mline.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/doc/entities/wipeout.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"
#include "quorvane/io/dxf_cplx/table.hpp"
#include "quorvane/io/dxf_write/common_groups.hpp"
#include "quorvane/io/dxf_write/entity.hpp"
#include "quorvane/io/dxf_write/entity_kinds.hpp"
#include "quorvane/io/dxf_write/vport.hpp"

namespace quorvane::io::dxf_write::entity {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
// DXF readers refuse larger tables and merge spans.
constexpr std::size_t MAX_TABLE_LINES = 10000;
constexpr std::int64_t MAX_SPAN = 32767;
constexpr std::int64_t MAX_STATUS = 32767;
constexpr std::size_t CELL_TEXT_CHUNK = 250;

double reduced_twist(double t) {
    if (!std::isfinite(t)) return 0.0;
    double r = std::fmod(t, TAU);
    if (r < 0.0) r += TAU;
    return r >= TAU ? 0.0 : r;
}

bool clip_found(const doc::Drawing& drawing, const doc::Entity& entity, const doc::Viewport& v) {
    if (!v.clip || *v.clip == entity.handle) return false;
    if (drawing.model.get(*v.clip) != nullptr) return true;
    return std::any_of(drawing.layouts.begin(), drawing.layouts.end(),
                       [&](const doc::Layout& l) { return l.paper.get(*v.clip) != nullptr; });
}

// Per axis: the extent when positive, 1 when flat, the largest real when the
// difference overflows.
double extent(double lo, double hi) {
    const double d = hi - lo;
    if (!std::isfinite(d)) return std::numeric_limits<double>::max();
    return d > 0.0 ? d : 1.0;
}

// Which positions of the written grid a merge starting elsewhere covers.
std::vector<std::vector<bool>> coverage(const doc::Table& t, std::size_t rows, std::size_t cols) {
    std::vector<std::vector<bool>> out(rows, std::vector<bool>(cols, false));
    for (std::size_t r = 0; r < std::min(rows, t.cells.size()); ++r) {
        for (std::size_t c = 0; c < std::min(cols, t.cells[r].size()); ++c) {
            const auto& m = t.cells[r][c].merged;
            if (!m) continue;
            const std::size_t r_end = std::min<std::size_t>(rows, r + (*m)[0]);
            const std::size_t c_end = std::min<std::size_t>(cols, c + (*m)[1]);
            for (std::size_t rr = r; rr < r_end; ++rr) {
                for (std::size_t cc = c; cc < c_end; ++cc) {
                    if (rr != r || cc != c) out[rr][cc] = true;
                }
            }
        }
    }
    return out;
}

bool is_anchor(const doc::TableCell& cell) {
    if (!cell.merged) return false;
    const auto [rows, cols] = *cell.merged;
    return rows != 0 && cols != 0 && !(rows == 1 && cols == 1);
}

void cell_text(TagWriter& w, std::string_view text) {
    const auto pieces = common::text_pieces(text, CELL_TEXT_CHUNK);
    if (pieces.empty()) {
        w.s(1, "");
        return;
    }
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) w.s(2, pieces[k]);
    w.s(1, pieces.back());
}

void cells(TagWriter& w, const doc::Table& t, std::size_t rows, std::size_t cols) {
    static const doc::TableCell empty{};
    const auto covered = coverage(t, rows, cols);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const doc::TableCell& cell = (r < t.cells.size() && c < t.cells[r].size()) ? t.cells[r][c] : empty;
            const bool anchor = is_anchor(cell);
            w.i(171, 1);
            w.i(172, 0);
            w.i(173, covered[r][c] || anchor ? 1 : 0);
            w.i(174, 0);
            if (covered[r][c]) {
                w.i(175, 0);
                w.i(176, 0);
            } else if (anchor) {
                w.i(175, std::min<std::int64_t>((*cell.merged)[1], MAX_SPAN));
                w.i(176, std::min<std::int64_t>((*cell.merged)[0], MAX_SPAN));
            } else {
                w.i(175, 1);
                w.i(176, 1);
            }
            w.i(91, 0);
            w.i(178, 0);
            w.r(145, 0.0);
            if (cell.text_height && std::isfinite(*cell.text_height) && *cell.text_height > 0.0) {
                w.r(140, *cell.text_height);
            }
            cell_text(w, cell.text);
        }
    }
}

}  // namespace

void write_viewport(TagWriter& w, const doc::Drawing& drawing, const doc::Entity& entity, std::string_view owner,
                    bool paper, const ctx::WriteContext& c) {
    const auto* v = doc::kind_if<doc::Viewport>(entity.kind);
    if (v == nullptr) return;
    // A layout whose viewports lack the sheet's own view gets one ahead of its
    // first viewport: other readers take viewport 1 as the sheet.
    layout::paper_view(w, drawing, entity, owner, c);
    w.s(0, "VIEWPORT");
    common::common_x(w, entity, owner, paper, "AcDbViewport");
    w.p(10, v->center);
    w.r(40, v->width);
    w.r(41, v->height);
    w.i(68, v->on ? std::min<std::int64_t>(v->id == 0 ? 1 : v->id, MAX_STATUS) : 0);
    w.i(69, v->id);
    const double t = reduced_twist(v->twist);
    const double x = v->view_center.x, y = v->view_center.y;
    double vx = x * std::cos(t) - y * std::sin(t);
    double vy = x * std::sin(t) + y * std::cos(t);
    if (!std::isfinite(vx) || !std::isfinite(vy)) {
        vx = x;
        vy = y;
    }
    w.r(12, vx);
    w.r(22, vy);
    w.r(45, v->view_height);
    if (t != 0.0) w.r(51, degrees(t));
    std::vector<std::string> unnamed;
    for (const std::string& name : v->frozen_layers) {
        if (const auto it = w.layers.find(ostrel::base::to_ascii_upper(name)); it != w.layers.end()) {
            w.s(c.frozen_341 ? 341 : 331, it->second);
        } else {
            unnamed.push_back(name);
        }
    }
    const bool clip = clip_found(drawing, entity, *v);
    std::int64_t status = 32768;
    if (v->locked) status += 16384;
    if (clip) status += 65536;
    if (!v->on) status += 131072;
    w.i(90, status);
    if (clip) w.s(340, v->clip->hex());
    if (!unnamed.empty() || !v->layer_colors.empty()) {
        w.s(1001, "QUORVANE");
        if (!unnamed.empty()) append(w.tags, dxf_ext::frozen_xdata(unnamed).tags());
        if (!v->layer_colors.empty()) append(w.tags, dxf_ext::layer_colors_xdata(v->layer_colors).tags());
    }
}

void write_image(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c) {
    const auto* img = doc::kind_if<doc::Image>(entity.kind);
    if (img == nullptr) return;
    const auto ref = c.images.refs.find(entity.handle);
    if (ref == c.images.refs.end()) return;
    w.s(0, "IMAGE");
    common::common_x(w, entity, owner, paper, "AcDbRasterImage");
    append(w.tags, dxf_image::entity_tags(*img, ref->second.def, ref->second.reactor).tags());
}

void write_wipeout(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                   const ctx::WriteContext&) {
    const auto* wo = std::get_if<doc::Wipeout>(&entity.kind);
    if (wo == nullptr) return;
    double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
    bool any = false;
    for (const auto& p : wo->boundary) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!any) {
            min_x = max_x = p.x;
            min_y = max_y = p.y;
            any = true;
            continue;
        }
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    const double sx = any ? extent(min_x, max_x) : 1.0;
    const double sy = any ? extent(min_y, max_y) : 1.0;
    w.s(0, "WIPEOUT");
    common::common_x(w, entity, owner, paper, "AcDbWipeout");
    w.i(90, 0);
    w.p(10, geom::Vec3{min_x, min_y, 0.0});
    w.p(11, geom::Vec3{sx, 0.0, 0.0});
    w.p(12, geom::Vec3{0.0, sy, 0.0});
    w.r(13, 1.0);
    w.r(23, 1.0);
    w.i(70, 7);
    w.i(280, 1);
    w.i(281, 50);
    w.i(282, 50);
    w.i(283, 0);
    w.i(71, 2);
    const auto pts = wo->closed_boundary();
    w.i(91, static_cast<std::int64_t>(pts.size()));
    for (const auto& p : pts) {
        w.r(14, (p.x - min_x) / sx - 0.5);
        w.r(24, 0.5 - (p.y - min_y) / sy);
    }
}

void write_table(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c) {
    const auto* t = doc::kind_if<doc::Table>(entity.kind);
    if (t == nullptr) return;
    const auto planned = c.table_blocks.find(entity.handle);
    if (planned == c.table_blocks.end()) return;
    w.s(0, "ACAD_TABLE");
    common::common_x(w, entity, owner, paper, "AcDbBlockReference");
    w.s(2, planned->second.name);
    w.p(10, t->insert);
    w.s(100, "AcDbTable");
    w.i(280, 0);
    w.s(342, ctx::WriteContext::named(c.table_styles, t->style));
    w.s(343, planned->second.record);
    w.p(11, geom::Vec3{1.0, 0.0, 0.0});
    w.i(90, 0);
    const std::size_t rows = std::min(t->row_heights.size(), MAX_TABLE_LINES);
    const std::size_t cols = std::min(t->col_widths.size(), MAX_TABLE_LINES);
    w.i(91, static_cast<std::int64_t>(rows));
    w.i(92, static_cast<std::int64_t>(cols));
    for (int code : {93, 94, 95, 96}) w.i(code, 0);
    for (std::size_t r = 0; r < rows; ++r) w.r(141, t->row_heights[r]);
    for (std::size_t k = 0; k < cols; ++k) w.r(142, t->col_widths[k]);
    cells(w, *t, rows, cols);
    w.s(1001, "QUORVANE");
    w.s(1000, "TABLE");
    w.i(1070, t->title ? 1 : 0);
    w.i(1070, t->header ? 1 : 0);
    w.r(1040, t->text_height);
    w.s(1000, t->style);
    for (const std::string& piece : dxf_table::table_xdata(*t)) w.s(1000, piece);
}

void write_mline(TagWriter& w, const doc::Drawing&, const doc::Entity& entity, std::string_view owner, bool paper,
                 const ctx::WriteContext& c) {
    const auto* m = doc::kind_if<doc::MLine>(entity.kind);
    if (m == nullptr) return;
    w.s(0, "MLINE");
    common::common_x(w, entity, owner, paper, "AcDbMline");
    const std::string style = c.mline.handle(m->style);
    append(w.tags, dxf_mline::entity_tags(*m, style).tags());
}

}  // namespace quorvane::io::dxf_write::entity
