#include "quorvane/exporter/svg_export.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "quorvane/exporter/sheet.hpp"
#include "quorvane/exporter/space_list.hpp"
#include "quorvane/exporter/xml_write.hpp"

namespace quorvane::exporter::svg {

namespace {

using render::DPrim;
using render::PrimKind;

struct View {
    double left = 0.0, top = 1.0, width = 1.04, height = 1.04;
    double unit = 0.0;
    int decimals = 6;
    geom::Vec2 centre;
    bool windowed = false;
};

View view_of(const render::DisplayList& list, const std::optional<geom::Bounds2>& window) {
    View v;
    const bool use_window = window && window->min.x <= window->max.x && window->min.y <= window->max.y;
    const geom::Bounds2 r = use_window ? *window : list.bounds;
    v.windowed = use_window;
    const bool empty = !(r.min.x <= r.max.x && r.min.y <= r.max.y);
    if (!empty) {
        double dx = span_of(r.min.x, r.max.x), dy = span_of(r.min.y, r.max.y);
        if (std::max(dx, dy) <= 1e-9) {
            v.left = r.min.x - 0.5;
            v.top = r.max.y + 0.5;
            v.width = v.height = 1.0;
        } else {
            dx = std::max(dx, 1e-9);
            dy = std::max(dy, 1e-9);
            const double margin = use_window ? 0.0 : 0.02 * std::max(dx, dy);
            v.left = r.min.x - margin;
            v.top = r.max.y + margin;
            v.width = dx + 2.0 * margin;
            v.height = dy + 2.0 * margin;
        }
        v.centre = centre_of(r);
    }
    v.unit = std::max(v.width, v.height) / 1500.0;
    const double lg = std::floor(std::log10(v.unit));
    const double d = std::isfinite(lg) ? 3.0 - lg : 6.0;
    v.decimals = static_cast<int>(std::clamp(d, 6.0, 15.0));
    return v;
}

class Emitter {
public:
    Emitter(const render::DisplayList& list, const View& view, xml::Writer& w) : list_(list), v_(view), w_(w) {}

    void primitive(const DPrim& p) {
        const bool tri = p.uses_tri_points();
        const std::vector<geom::Vec2>& pts = tri ? list_.tri_points : list_.points;
        std::span<const geom::Vec2> range;
        const std::uint64_t end = std::uint64_t{p.start} + p.count;
        if (end <= pts.size()) range = std::span(pts).subspan(p.start, p.count);
        switch (p.kind) {
            case PrimKind::Stroke: stroke(p, range); break;
            case PrimKind::Fill: fill(p, range, false); break;
            case PrimKind::Mask: fill(p, range, true); break;
            case PrimKind::Dot: dot(p, range); break;
            case PrimKind::Infinite: infinite(p, range); break;
            case PrimKind::Picture: break;
        }
    }

private:
    std::string colour(const DPrim& p) const {
        if (p.foreground) return "#000000";
        return fmt::format("#{:02x}{:02x}{:02x}", p.rgb[0], p.rgb[1], p.rgb[2]);
    }
    void opacity(xml::Tag& t, const DPrim& p) const {
        if (p.transparency == 0) return;
        const unsigned a = (255u * (100u - std::min<unsigned>(p.transparency, 90u)) + 50u) / 100u;
        t.attr("opacity", fmt::format("{:.2f}", a / 255.0));
    }
    void num(double value) { append_fixed(w_.out(), value, v_.decimals); }
    void num_attr(xml::Tag& t, const char* name, double value) {
        t.raw_attr(name);
        num(value);
        t.end_attr();
    }
    double x(double px) const { return px - v_.left; }
    double y(double py) const { return v_.top - py; }
    void point(geom::Vec2 p) {
        num(x(p.x));
        w_.out() += ',';
        num(y(p.y));
        w_.out() += ' ';
    }

    void stroke(const DPrim& p, std::span<const geom::Vec2> pts) {
        xml::Tag t = w_.tag("polyline");
        t.attr("fill", "none").attr("stroke", colour(p));
        opacity(t, p);
        num_attr(t, "stroke-width", v_.unit);
        t.attr("stroke-linecap", "round").attr("stroke-linejoin", "round");
        t.raw_attr("points");
        for (geom::Vec2 q : pts) point(q);
        t.end_attr();
        t.empty();
    }

    void fill(const DPrim& p, std::span<const geom::Vec2> pts, bool mask) {
        xml::Tag t = w_.tag("path");
        if (mask) {
            t.attr("fill", "#ffffff");
        } else {
            t.attr("fill", colour(p));
            opacity(t, p);
        }
        t.raw_attr("d");
        for (std::size_t i = 0; i + 3 <= pts.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                w_.out() += k == 0 ? 'M' : 'L';
                num(x(pts[i + k].x));
                w_.out() += ' ';
                num(y(pts[i + k].y));
            }
            w_.out() += 'Z';
        }
        t.end_attr();
        t.empty();
    }

    void dot(const DPrim& p, std::span<const geom::Vec2> pts) {
        if (pts.empty()) return;
        xml::Tag t = w_.tag("circle");
        num_attr(t, "cx", x(pts[0].x));
        num_attr(t, "cy", y(pts[0].y));
        num_attr(t, "r", v_.unit);
        t.attr("fill", colour(p));
        opacity(t, p);
        t.empty();
    }

    void infinite(const DPrim& p, std::span<const geom::Vec2> pts) {
        if (pts.size() < 2) return;
        const geom::Vec2 base = pts[0], dir = pts[1];
        double reach = 2.0 * (v_.width + v_.height);
        if (v_.windowed) reach += std::hypot(v_.centre.x - base.x, v_.centre.y - base.y);
        const geom::Vec2 from = p.ray ? base : geom::Vec2{base.x - reach * dir.x, base.y - reach * dir.y};
        const geom::Vec2 to{base.x + reach * dir.x, base.y + reach * dir.y};
        xml::Tag t = w_.tag("line");
        num_attr(t, "x1", x(from.x));
        num_attr(t, "y1", y(from.y));
        num_attr(t, "x2", x(to.x));
        num_attr(t, "y2", y(to.y));
        t.attr("stroke", colour(p));
        opacity(t, p);
        num_attr(t, "stroke-width", v_.unit);
        t.empty();
    }

    const render::DisplayList& list_;
    const View& v_;
    xml::Writer& w_;
};

}  // namespace

void append_fixed(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    fmt::format_to(std::back_inserter(out), "{:.{}f}", value, decimals);
}

std::string export_list(const render::DisplayList& list, const std::optional<geom::Bounds2>& window) {
    const View v = view_of(list, window);
    xml::Writer w;
    xml::Tag svg = w.tag("svg");
    svg.attr("xmlns", "http://www.w3.org/2000/svg");
    std::string& out = svg.raw_attr("viewBox");
    out += "0 0 ";
    append_fixed(out, v.width, v.decimals);
    out += ' ';
    append_fixed(out, v.height, v.decimals);
    svg.end_attr();
    svg.attr("width", "1600");
    svg.attr("height", fmt::format("{:.0f}", std::nearbyint(1600.0 * v.height / v.width)));
    svg.open();
    w.tag("rect").attr("width", "100%").attr("height", "100%").attr("fill", "white").empty();
    Emitter e(list, v, w);
    for (const DPrim& p : list.prims) e.primitive(p);
    return std::move(w).finish();
}

Exported export_window_with(const doc::Drawing& drawing, const doc::Space& space,
                            const std::optional<geom::Bounds2>& window, bool transparency) {
    BuildSettings s;
    s.tolerance = 0.001;
    s.transparency = transparency;
    const render::DisplayList list = build_space(drawing, space, s);
    return {export_list(list, window), list.truncated};
}

}  // namespace quorvane::exporter::svg
