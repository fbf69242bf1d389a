#include "quorvane/io/dxf_write/layout_objects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/check.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_shared/plot_settings.hpp"

namespace quorvane::io::dxf_write::sections {

namespace plot_settings = dxf_shared::plot_settings;


namespace {

struct Paper {
    double width;
    double height;
    std::int64_t rotation;
};

Paper paper_groups(const doc::PageSetup& ps, const std::optional<StoredPaper>& stored) {
    if (stored) {
        const double lo = std::min(stored->width, stored->height);
        const double hi = std::max(stored->width, stored->height);
        const bool rotated = stored->rotation == 1 || stored->rotation == 3;
        if (std::abs(lo - ps.width_mm) < 0.000001 && std::abs(hi - ps.height_mm) < 0.000001 &&
            ps.landscape == ((stored->width > stored->height) != rotated))
            return {stored->width, stored->height, stored->rotation};
    }
    if (plot_settings::media_is_landscape(ps.paper)) {
        return {std::max(ps.width_mm, ps.height_mm), std::min(ps.width_mm, ps.height_mm), ps.landscape ? 0 : 1};
    }
    return {ps.width_mm, ps.height_mm, ps.landscape ? 1 : 0};
}

std::int64_t plot_flags(const doc::PageSetup& ps, double s) {
    std::int64_t f = 32 + 512;
    if (s == 1.0 || ps.scale_to_fit) f += 16;
    if (ps.center) f += 4;
    if (ps.show_plot_styles) f += 2;
    if (ps.lineweights) f += 128;
    return f;
}

bool metric(const doc::Drawing& drawing) {
    return drawing.header.is_metric();
}

struct Units {
    std::int64_t group72;
    std::optional<std::int64_t> psunits;
};

Units paper_units(const doc::PageSetup& ps, bool is_metric) {
    if (ps.paper_mm) return {*ps.paper_mm ? 1 : 0, *ps.paper_mm ? 1 : 0};
    if (is_metric) return {1, 2};
    return {0, std::nullopt};
}

bool finite(double v) { return std::isfinite(v); }

void plot_settings_groups(TagWriter& w, const doc::PageSetup& ps, const Units& units, const std::optional<StoredPaper>& stored) {
    w.s(100, "AcDbPlotSettings");
    w.s(1, "");
    w.s(2, plot_settings::device_text(ps.device));
    w.s(4, plot_settings::media_text(ps.paper));
    w.s(6, "");
    w.r(40, ps.margins_mm[0]);
    w.r(41, ps.margins_mm[1]);
    w.r(42, ps.margins_mm[2]);
    w.r(43, ps.margins_mm[3]);
    const Paper paper = paper_groups(ps, stored);
    w.r(44, paper.width);
    w.r(45, paper.height);
    w.r(46, 0.0);
    w.r(47, 0.0);
    w.r(48, ps.plot_window[0]);
    w.r(49, ps.plot_window[1]);
    w.r(140, ps.plot_window[2]);
    w.r(141, ps.plot_window[3]);
    const double s = finite(ps.scale) && ps.scale > 0.0 ? ps.scale : 1.0;
    w.r(142, s);
    w.r(143, 1.0);
    w.i(70, plot_flags(ps, s));
    w.i(72, units.group72);
    w.i(73, paper.rotation);
    w.i(74, plot_settings::plot_type(ps.plot_area));
    w.s(7, ps.plot_style_table);
    w.i(75, ps.scale_to_fit ? 0 : 16);
    w.r(147, s);
    const bool origin = ps.image_origin && finite(ps.image_origin->x) && finite(ps.image_origin->y);
    w.r(148, origin ? ps.image_origin->x : 0.0);
    w.r(149, origin ? ps.image_origin->y : 0.0);
}

bool usable_ucs(const std::optional<doc::Ucs>& ucs) {
    return ucs && finite(ucs->origin.x) && finite(ucs->origin.y) && finite(ucs->origin.z) &&
           dxf_ext::usable_axes(ucs->x_axis, ucs->y_axis);
}

void layout_part(TagWriter& w, const doc::Drawing& drawing, const LayoutEntry& e) {
    w.s(100, "AcDbLayout");
    w.s(1, e.name);
    w.i(70, e.flags);
    w.i(71, e.tab_order);
    geom::Vec2 lo{0.0, 0.0};
    geom::Vec2 hi{12.0, 9.0};
    if (e.limits && finite(e.limits->min.x) && finite(e.limits->min.y) && finite(e.limits->max.x) &&
        finite(e.limits->max.y)) {
        lo = e.limits->min;
        hi = e.limits->max;
    }
    w.r(10, lo.x);
    w.r(20, lo.y);
    w.r(11, hi.x);
    w.r(21, hi.y);
    w.p(12, {});
    w.p(14, {});
    w.p(15, {});
    w.r(146, 0.0);
    const bool ucs = usable_ucs(e.ucs);
    w.p(13, ucs ? e.ucs->origin : geom::Vec3{});
    w.p(16, ucs ? e.ucs->x_axis : geom::Vec3{1.0, 0.0, 0.0});
    w.p(17, ucs ? e.ucs->y_axis : geom::Vec3{0.0, 1.0, 0.0});
    w.i(76, 0);
    w.s(330, e.block_record);
    if (!ucs) return;
    const doc::Ucs* named = dxf_ext::named_ucs(drawing.ucs, e.ucs->name, e.ucs->origin, e.ucs->x_axis, e.ucs->y_axis);
    if (named == nullptr) return;
    const auto it = w.ucs.find(ostrel::base::to_ascii_upper(named->name));
    if (it != w.ucs.end()) w.s(345, it->second);
}

void own_xdata(TagWriter& w, const LayoutEntry& e, const Units& units) {
    const bool view = e.paper_view && finite(e.paper_view->center.x) && finite(e.paper_view->center.y) &&
                      finite(e.paper_view->height);
    if (!view && !units.psunits) return;
    w.s(1001, "QUORVANE");
    if (view) {
        w.s(1000, "PSVIEW");
        w.s(1002, "{");
        w.r(1010, e.paper_view->center.x);
        w.r(1020, e.paper_view->center.y);
        w.r(1030, 0.0);
        w.r(1040, e.paper_view->height);
        w.s(1002, "}");
    }
    if (units.psunits) {
        w.s(1000, "PSUNITS");
        w.s(1002, "{");
        w.i(1070, *units.psunits);
        w.s(1002, "}");
    }
}

}  // namespace

void layout_obj(TagWriter& w, const doc::Drawing& drawing, std::string_view owner, const LayoutEntry& entry) {
    QV_CHECK(entry.page_setup != nullptr, "layout entry without its page setup");
    const doc::PageSetup& ps = *entry.page_setup;
    const Units units = paper_units(ps, metric(drawing));
    w.s(0, "LAYOUT");
    w.s(5, entry.handle);
    w.s(330, owner);
    plot_settings_groups(w, ps, units, entry.stored_paper);
    layout_part(w, drawing, entry);
    own_xdata(w, entry, units);
}

}  // namespace quorvane::io::dxf_write::sections
