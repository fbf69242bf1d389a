#include "quorvane/doc/gdt/gdt_layout.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/gdt/gdt_frame.hpp"
#include "quorvane/doc/gdt/gdt_symbol_data.hpp"

namespace quorvane::doc::gdt {

namespace {

constexpr double DEFAULT_HEIGHT = 0.18;
constexpr double MAX_HEIGHT = 1e12;
// A text run is never wider than this many text heights.
constexpr double MAX_TEXT_WIDTHS = 4096.0;

geom::Vec2 to_vec(data::Point p) { return {p.x, p.y}; }

GdtPrim arrowhead(geom::Vec2 s, geom::Vec2 e) {
    const geom::Vec2 v = e - s;
    const double len = std::hypot(v.x, v.y);
    const geom::Vec2 d = len > 1e-9 ? v / len : geom::Vec2{0.0, 0.0};
    const geom::Vec2 n{-d.y, d.x};
    const geom::Vec2 c = e - d * 0.3;
    return GdtPrim::Triangle{{e, c + n * 0.1, c - n * 0.1}};
}

bool has_content(const GdtCell& cell) {
    return std::any_of(cell.begin(), cell.end(), [](const GdtRun& r) {
        const auto* t = std::get_if<GdtRun::Text>(&r.value);
        return t == nullptr || !ostrel::base::trim_unicode(t->text).empty();
    });
}

std::vector<GdtRow> drawn_rows(std::string_view text) {
    std::vector<GdtRow> rows;
    for (GdtRow& row : parse_frame(text)) {
        std::erase_if(row, [](const GdtCell& c) { return !has_content(c); });
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

struct FrameLayout {
    const MeasureText& measure;
    geom::Vec2 base;
    double a, h, pad;
    GdtLayout out;

    // Frame (u along the rows, v across) to drawing.
    geom::Vec2 at(double u, double v) const {
        const double c = std::cos(a), s = std::sin(a);
        return {base.x + u * c - v * s, base.y + u * s + v * c};
    }

    void line(double u0, double v0, double u1, double v1) {
        out.lines.push_back(GdtPrim::Polyline{{at(u0, v0), at(u1, v1)}});
    }

    double run_width(const GdtRun& run) const {
        const auto* t = std::get_if<GdtRun::Text>(&run.value);
        if (t == nullptr) return h;
        const double w = measure(t->text, h);
        return std::isfinite(w) ? std::clamp(w, 0.0, MAX_TEXT_WIDTHS * h) : 0.0;
    }

    void place(const GdtRun& run, double r, double baseline) {
        if (const auto* t = std::get_if<GdtRun::Text>(&run.value)) {
            out.texts.push_back(GdtText{t->text, at(r, baseline), h, a});
            return;
        }
        const GdtSymbol s = std::get<GdtRun::Symbol>(run.value).symbol;
        const auto map = [&](geom::Vec2 p) { return at(r + h * p.x, baseline + h * p.y); };
        for (const GdtPrim& p : symbol_prims(s)) out.symbols.push_back(map_prim(p, map, h, a));
    }

    // Returns the row's end.
    double row(const GdtRow& cells, double top, double mid, double bottom) {
        double u = 0.0;
        for (const GdtCell& cell : cells) {
            std::vector<double> widths;
            double content = 0.0;
            for (const GdtRun& run : cell) content += widths.emplace_back(run_width(run));
            content += h / 4.0 * static_cast<double>(cell.size() - 1);
            const double width = std::max(2.0 * pad + content, 2.0 * h);
            line(u, top, u, bottom);
            double r = u + (width - content) / 2.0;
            for (std::size_t k = 0; k < cell.size(); ++k) {
                place(cell[k], r, mid - h / 2.0);
                r += widths[k] + h / 4.0;
            }
            u += width;
        }
        return u;
    }

    void frame(const std::vector<GdtRow>& rows) {
        double previous_end = 0.0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double mid = -2.0 * h * static_cast<double>(i);
            const double top = h + mid, bottom = mid - h;
            const double e = row(rows[i], top, mid, bottom);
            line(e, top, e, bottom);
            // A later row's top is the previous row's bottom as far as that reaches.
            if (i == 0) {
                line(0.0, top, e, top);
            } else if (previous_end < e) {
                line(previous_end, top, e, top);
            }
            line(0.0, bottom, e, bottom);
            for (geom::Vec2 p : {at(0.0, top), at(e, top), at(0.0, bottom), at(e, bottom)}) out.bounds.extend(p);
            previous_end = e;
        }
    }
};

}  // namespace

std::vector<GdtPrim> symbol_prims(GdtSymbol s) {
    const auto i = static_cast<std::size_t>(s);
    std::vector<GdtPrim> out;
    std::vector<std::span<const data::Point>> polylines;
    for (const data::DrawStep& step : data::DRAWINGS[i].steps) {
        switch (step.kind) {
            case data::Step::Polyline: {
                std::vector<geom::Vec2> pts;
                for (data::Point p : step.points) pts.push_back(to_vec(p));
                out.push_back(GdtPrim::Polyline{std::move(pts)});
                polylines.push_back(step.points);
                break;
            }
            case data::Step::Circle:
                out.push_back(GdtPrim::Circle{step.radius, to_vec(step.centre)});
                break;
            case data::Step::Arc:
                out.push_back(GdtPrim::Arc{step.radius, step.start, step.end, to_vec(step.centre)});
                break;
            case data::Step::Arrowhead: {
                const std::span<const data::Point> pl = polylines.at(step.polyline);
                out.push_back(arrowhead(to_vec(pl.front()), to_vec(pl.back())));
                break;
            }
        }
    }
    return out;
}

GdtPrim map_prim(const GdtPrim& p, const std::function<geom::Vec2(geom::Vec2)>& map, double scale, double angle) {
    return std::visit(
        [&](const auto& v) -> GdtPrim {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, GdtPrim::Polyline>) {
                GdtPrim::Polyline out;
                out.points.reserve(v.points.size());
                for (geom::Vec2 q : v.points) out.points.push_back(map(q));
                return out;
            } else if constexpr (std::is_same_v<T, GdtPrim::Circle>) {
                return GdtPrim::Circle{v.radius * scale, map(v.centre)};
            } else if constexpr (std::is_same_v<T, GdtPrim::Arc>) {
                return GdtPrim::Arc{v.radius * scale, v.start + angle, v.end + angle, map(v.centre)};
            } else {
                return GdtPrim::Triangle{{map(v.corners[0]), map(v.corners[1]), map(v.corners[2])}};
            }
        },
        static_cast<const GdtPrim::variant&>(p));
}

GdtLayout layout_frame(std::string_view frame_text, const MeasureText& measure, double x, double y, double angle,
                       double height, double gap) {
    const double h = std::isfinite(height) && height > 0.0 ? std::min(height, MAX_HEIGHT) : DEFAULT_HEIGHT;
    const double pad = std::isfinite(gap) ? std::clamp(std::fabs(gap), h / 4.0, 2.0 * h) : h / 2.0;
    const double a = std::isfinite(angle) ? angle : 0.0;
    const geom::Vec2 base = std::isfinite(x) && std::isfinite(y) ? geom::Vec2{x, y} : geom::Vec2{0.0, 0.0};
    FrameLayout f{measure, base, a, h, pad, {}};
    f.out.bounds = geom::Bounds2::empty();
    const std::vector<GdtRow> rows = drawn_rows(frame_text);
    if (rows.empty()) {
        f.out.bounds = geom::Bounds2::from_points({base});
        return std::move(f.out);
    }
    f.frame(rows);
    return std::move(f.out);
}

}  // namespace quorvane::doc::gdt
