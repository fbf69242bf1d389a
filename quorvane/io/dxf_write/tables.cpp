#include "quorvane/io/dxf_write/tables.hpp"

#include <cmath>
#include <numbers>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "quorvane/io/dxf_write/dimstyle_table.hpp"
#include "quorvane/io/dxf_write/tables_detail.hpp"
#include "quorvane/io/dxf_write/vport.hpp"

namespace quorvane::io::dxf_write {

namespace layout {

std::string table_head_x(TagWriter& w, std::string_view name, std::size_t count, const std::optional<std::string>& xdict) {
    std::string handle = w.handles.issue_hex();
    w.s(0, "TABLE");
    w.s(2, name);
    w.s(5, handle);
    if (xdict) {
        const std::string items[] = {*xdict};
        w.group("ACAD_XDICTIONARY", 360, items);
    }
    w.s(330, "0");
    w.s(100, "AcDbSymbolTable");
    w.i(70, static_cast<std::int64_t>(count));
    return handle;
}

std::string record_head(TagWriter& w, std::string_view record, std::string_view owner, std::string_view subclass) {
    std::string handle = w.handles.issue_hex();
    w.s(0, record);
    w.s(record == "DIMSTYLE" ? 105 : 5, handle);
    w.s(330, owner);
    w.s(100, "AcDbSymbolTableRecord");
    w.s(100, subclass);
    return handle;
}

}  // namespace layout

namespace common {

void annotative_xdata(TagWriter& w) {
    w.s(1001, "AcadAnnotative");
    w.s(1000, "AnnotativeData");
    w.s(1002, "{");
    w.i(1070, 1);
    w.i(1070, 1);
    w.s(1002, "}");
}

}  // namespace common

namespace tables_detail {

double reduce_angle(double radians) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    if (!std::isfinite(radians)) return 0.0;
    double t = std::fmod(radians, kTurn);
    if (t < 0.0) t += kTurn;
    return t >= kTurn ? 0.0 : t;
}

std::string_view cut_1000(std::string_view text) { return ostrel::base::utf8_prefix_bytes(text, 255); }

namespace {


// The stored centre turned by the twist, as the file's view groups carry it.
geom::Vec2 turned_center(geom::Vec2 c, double t) {
    const geom::Vec2 turned{c.x * std::cos(t) - c.y * std::sin(t), c.x * std::sin(t) + c.y * std::cos(t)};
    return std::isfinite(turned.x) && std::isfinite(turned.y) ? turned : c;
}

void view_record(TagWriter& w, std::string_view table, const doc::NamedView& v) {
    layout::record_head(w, "VIEW", table, "AcDbViewTableRecord");
    const double t = reduce_angle(v.twist);
    const geom::Vec2 centre = turned_center(v.center, t);
    w.s(2, v.name);
    w.i(70, v.layout ? 1 : 0);
    w.r(40, v.height);
    w.r(10, centre.x);
    w.r(20, centre.y);
    w.r(41, v.width);
    w.p(11, {0.0, 0.0, 1.0});
    w.p(12, {0.0, 0.0, 0.0});
    w.r(42, 50.0);
    w.r(43, 0.0);
    w.r(44, 0.0);
    w.r(50, degrees(t));
    w.i(71, 0);
    w.i(281, 0);
    w.i(72, 0);
    if (v.layer_state.empty() && !v.layout) return;
    w.s(1001, "QUORVANE");
    if (!v.layer_state.empty()) {
        w.s(1000, "LAYERSTATE");
        w.s(1000, cut_1000(v.layer_state));
    }
    if (v.layout) {
        w.s(1000, "LAYOUT");
        w.s(1000, cut_1000(*v.layout));
    }
}

}  // namespace

void view_table(TagWriter& w, const doc::Drawing& d) {
    const std::string table = layout::table_head_x(w, "VIEW", d.views.size(), std::nullopt);
    for (const doc::NamedView& v : d.views) view_record(w, table, v);
    w.s(0, "ENDTAB");
}

void ucs_table(TagWriter& w, const doc::Drawing& d) {
    const std::string table = layout::table_head_x(w, "UCS", d.ucs.size(), std::nullopt);
    for (const doc::Ucs& u : d.ucs) {
        const std::string handle = layout::record_head(w, "UCS", table, "AcDbUCSTableRecord");
        w.ucs[ostrel::base::to_ascii_upper(u.name)] = handle;
        w.s(2, u.name);
        w.i(70, 0);
        w.p(10, u.origin);
        w.p(11, u.x_axis);
        w.p(12, u.y_axis);
        w.i(79, 0);
        w.r(146, 0.0);
    }
    w.s(0, "ENDTAB");
    auto pending = std::move(w.pending_ucs);
    w.pending_ucs.clear();
    for (const auto& [pos, name] : pending) {
        const auto it = w.ucs.find(name);
        if (it != w.ucs.end() && pos < w.tags.size()) w.set_s(pos, 345, it->second);
    }
}

void appid_table(TagWriter& w) {
    static constexpr std::string_view kApps[] = {"ACAD", "QUORVANE", "AcadAnnotative", "AcCmTransparency",
                                                 "AcAecLayerStandard"};
    const std::string table = layout::table_head_x(w, "APPID", std::size(kApps), std::nullopt);
    for (const std::string_view app : kApps) {
        layout::record_head(w, "APPID", table, "AcDbRegAppTableRecord");
        w.s(2, app);
        w.i(70, 0);
    }
    w.s(0, "ENDTAB");
}

}  // namespace tables_detail

namespace sections {

NameHandles write_tables(TagWriter& w, const doc::Drawing& drawing, ctx::WriteContext& c, const geom::Bounds2& extents,
                         Version header_release) {
    using namespace tables_detail;
    w.s(0, "SECTION");
    w.s(2, "TABLES");
    layout::vport_table(w, drawing, extents);
    std::vector<StyleFixup> fixups;
    NameHandles linetypes = ltype_table(w, drawing, c, fixups);
    layer_table(w, drawing, c);
    const std::vector<std::string> shapes = shape_files(drawing, fixups);
    const NameHandles shape_styles = style_table(w, drawing, c, shapes);
    fix_styles(w, drawing, c, fixups, shape_styles);
    view_table(w, drawing);
    ucs_table(w, drawing);
    appid_table(w);
    dimstyle::write_dimstyle_table(w, c, drawing, header_release);
    return linetypes;
}

}  // namespace sections

}  // namespace quorvane::io::dxf_write
