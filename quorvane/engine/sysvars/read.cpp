// Reading system variables from their homes, and the listing for SETVAR ?.
#include <cmath>
#include <map>
#include <numbers>

#include <fmt/format.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/engine/autosave.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/sysvars.hpp"
#include "quorvane/engine/sysvars/homes.hpp"
#include "quorvane/engine/sysvars/table.hpp"
#include "quorvane/engine/ucs.hpp"
#include "quorvane/fonts/fallback.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::engine::sysvars {
namespace {

using nlohmann::json;

constexpr double DEG_PER_RAD = 57.29577951308232;

constexpr std::string_view READ_ONLY[] = {
    "CMDNAMES", "DWGNAME", "DWGPREFIX", "DWGTITLED", "CMDACTIVE", "TILEMODE", "PLATFORM", "DBMOD", "HANDSEED",
    "BLOCKEDITOR", "CTAB", "LASTPOINT", "AREA", "PERIMETER", "DISTANCE", "VIEWCTR", "VIEWSIZE", "VIEWTWIST",
    "EXTMIN", "EXTMAX", "UNDOCTL", "UNDOMARKS", "UCSNAME", "UCSORG", "UCSXDIR", "UCSYDIR", "WORLDUCS"};

constexpr std::string_view LISTED[] = {
    "AUDITCTL", "ATTREQ", "OSMODE", "OSNAPHATCH", "ANNOAUTOSCALE", "ORTHOMODE", "POLARMODE", "POLARANG",
    "POLARADDANG", "POLARDIST", "SNAPTYPE", "AUTOSNAP", "QNEWTEMPLATE", "GRIDMODE", "SNAPMODE", "SNAPSTYL",
    "SNAPISOPAIR", "SNAPUNIT", "GRIDUNIT", "UNDOCTL", "UNDOMARKS", "GRIDMAJOR", "DYNDIGRIP", "DYNDIVIS", "DYNMODE",
    "DYNPIFORMAT", "DYNPICOORDS", "DYNPROMPT", "LWDISPLAY", "PLOTTRANSPARENCYOVERRIDE", "SELECTIONCYCLING",
    "SELECTSIMILARMODE", "OBJECTISOLATIONMODE", "QPMODE", "HIGHLIGHT", "SELECTIONEFFECT", "SELECTIONPREVIEW",
    "PREVIEWEFFECT", "PREVIEWFILTER", "GRIPS", "GRIPOBJLIMIT", "SELECTIONAREA", "WINDOWAREACOLOR",
    "CROSSINGAREACOLOR", "SELECTIONAREAOPACITY", "PICKBOX", "APERTURE", "PICKFIRST", "ACADLSPASDOC", "CMDECHO",
    "FILEDIA", "PICKADD", "PICKDRAG", "PICKSTYLE", "GRIPSIZE", "CURSORSIZE", "MAXARRAY", "ZOOMFACTOR",
    "MEASUREINIT", "LASTPOINT", "AREA", "PERIMETER", "DISTANCE", "FONTALT", "FONTFALLBACK", "SAVETIME",
    "SAVEFILEPATH", "ISAVEBAK"};

json num(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
json point3(geom::Vec2 p) { return json::array({num(p.x), num(p.y), 0.0}); }
json vec3(geom::Vec3 p) { return json::array({num(p.x), num(p.y), num(p.z)}); }

std::optional<json> from_settings(const Settings& st, std::string_view k) {
    if (auto v = settings_home::get(st, k)) return v;
    if (k == "POLARANG") return num(st.polarang * DEG_PER_RAD);
    if (k == "POLARADDANG") return format_angle_list(st.polaraddang);
    if (k == "AUTOSNAP") return 37 + (st.polarmode ? 8 : 0) + (st.otrack ? 16 : 0);
    if (k == "PICKDRAG") return st.pickdrag ? 2 : 0;
    if (k == "ANNOAUTOSCALE") return st.annoautoscale ? 4 : -4;
    if (k == "SELECTIONCYCLING") {
        const int d = st.selection_cycling_display;
        return st.selection_cycling ? d : -d;
    }
    return std::nullopt;
}

std::optional<json> from_session(const Session& s, std::string_view k) {
    if (k == "LASTPOINT") return point3(s.last_point);
    if (k == "AREA") return num(s.last_area);
    if (k == "PERIMETER") return num(s.last_perimeter);
    if (k == "DISTANCE") return num(s.last_distance);
    if (k == "CMDNAMES") return s.running().value_or("");
    if (k == "CMDACTIVE") return s.prompting() ? 1 : 0;
    return std::nullopt;
}

std::string ctab(const doc::Drawing& d, const doc::Space& space) {
    if (space == doc::Space::model()) return "Model";
    for (const auto& l : d.layouts)
        if (space.layout == l.name) return l.name;
    return {};
}

std::size_t undo_marks(const DocState& d) {
    std::size_t n = 0;
    for (const auto m : d.undo_ctl.marks)
        if (m <= d.undo.size()) ++n;
    return n;
}

std::optional<json> from_document(const Session& s, std::string_view k) {
    const DocState* d = s.active();
    if (d == nullptr) {
        if (k == "DWGNAME" || k == "DWGPREFIX" || k == "CTAB") return std::string();
        if (k == "DWGTITLED" || k == "TILEMODE" || k == "BLOCKEDITOR" || k == "DBMOD") return 0;
        return std::nullopt;
    }
    const doc::Drawing& dr = *d->drawing;
    if (k == "DWGNAME") return d->title;
    if (k == "DWGPREFIX") return d->path ? dwg_prefix(*d->path) : std::string();
    if (k == "DWGTITLED") return d->path ? 1 : 0;
    if (k == "TILEMODE") return d->space == doc::Space::model() ? 1 : 0;
    if (k == "CTAB") return ctab(dr, d->space);
    if (k == "BLOCKEDITOR") return 0;
    if (k == "DBMOD") return d->dirty() ? 1 : 0;
    if (k == "UNDOCTL") return d->undo_ctl.bits();
    if (k == "UNDOMARKS") return undo_marks(*d);
    if (k == "VIEWCTR") return point3(d->view().centre);
    if (k == "VIEWSIZE") return num(d->view().height);
    if (k == "VIEWTWIST") return num(d->view().twist * DEG_PER_RAD);
    if (k == "EXTMIN" || k == "EXTMAX") {
        const geom::Bounds2 b = dr.extents(d->edit_space());
        return point3(k == "EXTMIN" ? b.min : b.max);
    }
    if (k == "ANGBASE") return num(dr.header.f64("ANGBASE", 0.0) * DEG_PER_RAD);
    if (k == "CECOLOR") return current_color_text(dr);
    if (k == "HANDSEED") {
        const auto h = dr.next_handle();
        return h ? fmt::format("{:X}", h->value) : std::string();
    }
    if (k == "CANNOSCALEVALUE") {
        const doc::AnnoScale a = doc::current_anno_scale(dr);
        const double q = a.paper_units / a.drawing_units;
        if (!std::isnormal(a.paper_units) || a.paper_units <= 0 || !std::isnormal(a.drawing_units) ||
            a.drawing_units <= 0 || !std::isfinite(q) || q <= 0)
            return 1.0;
        return q;
    }
    if (k == "CONSTRAINTINFER") return dr.header.integer("CONSTRAINTINFER").value_or(0) != 0 ? 1 : 0;
    return std::nullopt;
}

json spacing(const Session& s, std::string_view k) {
    const DocState* d = s.active();
    const bool snap = k == "SNAPUNIT";
    geom::Vec2 v = snap ? s.settings.snapunit : s.settings.gridunit;
    if (d != nullptr) {
        v = {0.5, 0.5};
        if (const doc::HVal* h = d->drawing->header.get(k); h != nullptr && h->is_point()) {
            const geom::Vec3 p = *h->get_point();
            const bool ok = snap ? (p.x > 0 && p.y > 0) : (p.x >= 0 && p.y >= 0);
            if (std::isfinite(p.x) && std::isfinite(p.y) && ok) v = {p.x, p.y};
        }
    }
    return json::array({v.x, v.y});
}

std::optional<json> without_document(const Session& s, std::string_view k) {
    if (k == "UCSNAME" || k == "UCSORG" || k == "UCSXDIR" || k == "UCSYDIR" || k == "WORLDUCS") {
        const DocState* d = s.active();
        const ucs::Named n = d != nullptr ? ucs::current(*d->drawing, d->edit_space()) : ucs::Named{};
        if (k == "UCSNAME") return n.name;
        if (k == "UCSORG") return vec3(n.frame.origin);
        if (k == "UCSXDIR") return vec3(n.frame.x_axis);
        if (k == "UCSYDIR") return vec3(n.frame.y_axis);
        return n.frame.is_world() ? 1 : 0;
    }
    if (k == "SNAPUNIT" || k == "GRIDUNIT") return spacing(s, k);
    if (k == "SAVETIME") return autosave::savetime();
    if (k == "ISAVEBAK") return process_home::isavebak() ? 1 : 0;
    if (k == "SAVEFILEPATH") return autosave::savefilepath();
    if (k == "FONTALT") return fonts::ttf::font_alt();
    if (k == "FONTFALLBACK") return fonts::ttf::fallback_fonts();
    if (k == "QNEWTEMPLATE") return process_home::qnewtemplate();
    if (k == "PLATFORM") return "linux";
    if (k == "OBJECTISOLATIONMODE") return 0;
    return std::nullopt;
}

std::optional<json> dimension_variable(const doc::Drawing& d, std::string_view k) {
    const auto key = table::dim_key(k);
    if (!key) return std::nullopt;
    const doc::DimStyle* style = d.dim_style(d.header.str("DIMSTYLE", "Standard"));
    if (style == nullptr) return std::nullopt;
    const json j = record::to_value(*style);
    const auto it = j.find(std::string(*key));
    if (it == j.end()) return std::nullopt;
    return *it;
}

}  // namespace

bool is_read_only(std::string_view name) {
    const std::string k = key(name);
    for (const auto r : READ_ONLY)
        if (r == k) return true;
    return table::read_only_row(k);
}

bool read_only(std::string_view name) { return is_read_only(name); }

std::optional<json> get(const Session& s, std::string_view name) {
    const std::string k = key(name);
    if (auto v = from_settings(s.settings, k)) return v;
    if (auto v = from_session(s, k)) return v;
    if (auto v = from_document(s, k)) return v;
    if (auto v = without_document(s, k)) return v;
    if (auto v = table::get(s, k)) return v;
    const DocState* d = s.active();
    if (d == nullptr) return std::nullopt;
    if (const doc::HVal* h = d->drawing->header.get(k)) return record::to_value(*h);
    return dimension_variable(*d->drawing, k);
}

json list(const Session& s) {
    std::map<std::string, json> out;
    if (const DocState* d = s.active()) {
        for (const auto& [name, value] : d->drawing->header.vars) {
            if (name.starts_with("QUORVANE_")) continue;
            if (name == "ANGBASE" || name == "CECOLOR" || name == "SNAPUNIT" || name == "GRIDUNIT")
                out[name] = get(s, name).value_or(json(nullptr));
            else
                out[name] = record::to_value(value);
        }
    }
    for (const auto name : LISTED)
        if (auto v = get(s, name)) out[std::string(name)] = std::move(*v);
    table::list(s, out);
    json j = json::object();
    for (auto& [name, value] : out) j[name] = std::move(value);
    return j;
}

}  // namespace quorvane::engine::sysvars
