// Setting system variables: per variable, the value forms it accepts, whether
// an out-of-range value is clamped or refused, and which home it goes to.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/autosave.hpp"
#include "quorvane/engine/file_access.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/sysvars.hpp"
#include "quorvane/engine/sysvars/homes.hpp"
#include "quorvane/engine/sysvars/table.hpp"
#include "quorvane/engine/ucs.hpp"
#include "quorvane/engine/units.hpp"
#include "quorvane/fonts/fallback.hpp"

namespace quorvane::engine::sysvars {
namespace {

using nlohmann::json;
using Result = std::expected<void, EngineError>;

constexpr double RAD_PER_DEG = 0.017453292519943295;

EngineError refused(std::string_view k) {
    return EngineError::invalid_params("setvar", fmt::format("invalid value for {}", k));
}
EngineError read_only_error(std::string_view k) {
    return EngineError::invalid_params("setvar", fmt::format("{} is read-only", k));
}

// An integer within [lo, hi], as `as_i` reads it.
std::optional<std::int64_t> in_range(const json& v, std::int64_t lo, std::int64_t hi) {
    const auto i = as_i(v);
    if (!i || *i < lo || *i > hi) return std::nullopt;
    return i;
}

// OSMODE takes only unsigned forms: a non-negative JSON integer or digits with an optional "+".
std::optional<std::int64_t> unsigned_value(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() > 32767 ? std::optional<std::int64_t>(32768)
                                                                        : std::optional<std::int64_t>(v.get<std::uint64_t>());
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i < 0 ? std::nullopt : std::optional(i);
    }
    if (!v.is_string()) return std::nullopt;
    const auto u = ostrel::base::parse_u64(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
    if (!u) return std::nullopt;
    return *u > 32767 ? 32768 : static_cast<std::int64_t>(*u);
}

// A number, or a distance text, without a fractional part and below 10^15 (unit variables).
std::optional<std::int64_t> whole(const json& v) {
    if (const auto i = as_i(v)) return i;
    const auto d = as_f64(v);
    if (!d || std::trunc(*d) != *d || std::fabs(*d) >= 1e15) return std::nullopt;
    return static_cast<std::int64_t>(*d);
}

double reduced_angle(double rad) { return geom::norm_angle(rad); }

struct SwitchRow {
    std::string_view name;
    bool Settings::* field;
};
constexpr SwitchRow SWITCHES[] = {
    {"DYNMODE", &Settings::dynmode},       {"PICKADD", &Settings::pickadd},
    {"GRIDMODE", &Settings::gridmode},     {"SNAPMODE", &Settings::snapmode},
    {"ORTHOMODE", &Settings::orthomode},   {"DYNPROMPT", &Settings::dynprompt},
    {"LWDISPLAY", &Settings::lwdisplay},   {"HIGHLIGHT", &Settings::highlight},
    {"PICKFIRST", &Settings::pickfirst},   {"OSNAPHATCH", &Settings::osnaphatch},
    {"DYNPIFORMAT", &Settings::dynpi_cartesian}, {"DYNPICOORDS", &Settings::dynpi_absolute},
    {"ACADLSPASDOC", &Settings::acadlspasdoc},   {"SELECTIONAREA", &Settings::selectionarea},
};
constexpr SwitchRow ZERO_ONE[] = {
    {"CMDECHO", &Settings::cmdecho}, {"FILEDIA", &Settings::filedia}, {"MEASUREINIT", &Settings::measureinit}};

template <class T>
void store(T& field, std::int64_t v) {
    field = static_cast<T>(v);
}

// Integers stored unchanged within an inclusive range.
std::optional<Result> settings_integer(Settings& st, std::string_view k, const json& v) {
    struct Row {
        std::string_view name;
        std::int64_t lo, hi;
        std::function<void(Settings&, std::int64_t)> put;
    };
    static const Row rows[] = {
        {"GRIPS", 0, 2, [](Settings& s, std::int64_t i) { store(s.grips, i); }},
        {"DYNDIVIS", 0, 2, [](Settings& s, std::int64_t i) { store(s.dyndivis, i); }},
        {"PLOTTRANSPARENCYOVERRIDE", 0, 2, [](Settings& s, std::int64_t i) { store(s.plot_transparency_override, i); }},
        {"SNAPISOPAIR", 0, 2, [](Settings& s, std::int64_t i) { s.isoplane = i == 1 ? "top" : i == 2 ? "right" : "left"; }},
        {"PREVIEWEFFECT", 0, 2, [](Settings& s, std::int64_t i) { store(s.previeweffect, i); }},
        {"SELECTIONPREVIEW", 0, 3, [](Settings& s, std::int64_t i) { store(s.selectionpreview, i); }},
        {"PICKSTYLE", 0, 3, [](Settings& s, std::int64_t i) { store(s.pickstyle, i); }},
        {"SELECTIONEFFECT", 0, 1, [](Settings& s, std::int64_t i) { store(s.selectioneffect, i); }},
        {"POLARMODE", 0, 15, [](Settings& s, std::int64_t i) { store(s.polar_flags, i); }},
        {"DYNDIGRIP", 0, 31, [](Settings& s, std::int64_t i) { store(s.dyndigrip, i); }},
        {"PREVIEWFILTER", 0, 63, [](Settings& s, std::int64_t i) { store(s.previewfilter, i); }},
        {"SELECTIONAREAOPACITY", 0, 100, [](Settings& s, std::int64_t i) { store(s.selectionareaopacity, i); }},
        {"ZOOMFACTOR", 3, 100, [](Settings& s, std::int64_t i) { store(s.zoomfactor, i); }},
        {"SELECTSIMILARMODE", 0, 255, [](Settings& s, std::int64_t i) { store(s.selectsimilarmode, i); }},
        {"WINDOWAREACOLOR", 1, 255, [](Settings& s, std::int64_t i) { store(s.windowareacolor, i); }},
        {"CROSSINGAREACOLOR", 1, 255, [](Settings& s, std::int64_t i) { store(s.crossingareacolor, i); }},
        {"GRIPOBJLIMIT", 0, 32767, [](Settings& s, std::int64_t i) { store(s.gripobjlimit, i); }},
    };
    for (const auto& r : rows) {
        if (r.name != k) continue;
        const auto i = in_range(v, r.lo, r.hi);
        if (!i) return std::unexpected(refused(k));
        r.put(st, *i);
        return Result{};
    }
    return std::nullopt;
}

// Numbers clamped into a range, never refused for size.
std::optional<Result> settings_clamped(Settings& st, std::string_view k, const json& v) {
    struct Row {
        std::string_view name;
        double lo, hi;
        bool whole;
    };
    static constexpr Row rows[] = {{"PICKBOX", 0, 50, false},     {"APERTURE", 1, 50, false},
                                   {"CURSORSIZE", 1, 100, false}, {"GRIPSIZE", 1, 255, false},
                                   {"GRIDMAJOR", 1, 100, true},   {"MAXARRAY", 100, 10'000'000, true}};
    for (const auto& r : rows) {
        if (r.name != k) continue;
        const auto d = as_f64(v);
        if (!d) return std::unexpected(refused(k));
        double c = std::clamp(*d, r.lo, r.hi);
        if (r.whole) c = std::trunc(c);
        if (k == "PICKBOX") st.pickbox = c;
        else if (k == "APERTURE") st.aperture = c;
        else if (k == "CURSORSIZE") st.cursorsize = c;
        else if (k == "GRIPSIZE") st.gripsize = c;
        else if (k == "GRIDMAJOR") st.gridmajor = static_cast<std::uint32_t>(c);
        else st.maxarray = static_cast<std::size_t>(c);
        return Result{};
    }
    return std::nullopt;
}

std::optional<Result> settings_mapped(Settings& st, std::string_view k, const json& v) {
    auto fail = [&] { return std::optional<Result>(std::unexpected(refused(k))); };
    if (k == "SNAPTYPE" || k == "SNAPSTYL") {
        const auto i = in_range(v, 0, 1);
        if (!i) return fail();
        (k == "SNAPTYPE" ? st.polarsnap : st.isodraft) = *i == 1;
    } else if (k == "PICKDRAG") {
        const auto i = as_i(v);
        if (!i || (*i != 0 && *i != 2)) return fail();
        st.pickdrag = *i == 2;
    } else if (k == "AUTOSNAP") {
        const auto i = in_range(v, 0, 63);
        if (!i) return fail();
        st.polarmode = (*i & 8) != 0;
        st.otrack = (*i & 16) != 0;
    } else if (k == "QPMODE") {
        const auto i = as_i(v);
        if (!i) return fail();
        st.qpmode = *i >= 1;
    } else if (k == "ANNOAUTOSCALE") {
        const auto i = in_range(v, -4, 4);
        if (!i) return fail();
        st.annoautoscale = *i >= 1;
    } else if (k == "SELECTIONCYCLING") {
        const auto i = in_range(v, -2, 2);
        if (!i) return fail();
        st.selection_cycling = *i >= 1;
        st.selection_cycling_display = static_cast<std::uint8_t>(std::abs(*i));
    } else if (k == "OSMODE") {
        const auto i = unsigned_value(v);
        if (!i || *i > 32767) return fail();
        st.osmode = static_cast<std::uint32_t>(*i);
    } else if (k == "POLARANG") {
        const auto d = as_f64(v);
        if (!d || !(*d > 0)) return fail();
        st.polarang = *d * RAD_PER_DEG;
    } else if (k == "POLARDIST") {
        const auto d = as_f64(v);
        if (!d || *d < 0 || *d >= 1e12) return fail();
        st.polardist = *d;
    } else if (k == "POLARADDANG") {
        std::optional<std::vector<double>> list;
        if (v.is_string()) list = parse_angle_list(v.get_ref<const std::string&>());
        else if (v.is_number() && std::isfinite(v.get<double>())) list = parse_angle_list(shortest(v.get<double>()));
        if (!list) return fail();
        st.polaraddang = std::move(*list);
    } else {
        return std::nullopt;
    }
    return Result{};
}

std::optional<Result> settings_rule(Settings& st, std::string_view k, const json& v) {
    for (const auto& r : SWITCHES) {
        if (r.name != k) continue;
        const auto b = as_bool(v);
        if (!b) return std::unexpected(refused(k));
        st.*(r.field) = *b;
        return Result{};
    }
    for (const auto& r : ZERO_ONE) {
        if (r.name != k) continue;
        const auto i = small(v, 1);
        if (!i) return std::unexpected(refused(k));
        st.*(r.field) = *i == 1;
        return Result{};
    }
    if (auto r = settings_integer(st, k, v)) return r;
    if (auto r = settings_clamped(st, k, v)) return r;
    return settings_mapped(st, k, v);
}

std::optional<Result> process_rule(std::string_view k, const json& v) {
    auto fail = [&] { return std::optional<Result>(std::unexpected(refused(k))); };
    if (k == "SAVETIME") {
        const auto d = as_f64(v);
        if (!d || *d < 0 || *d > 600) return fail();
        autosave::set_savetime(static_cast<std::uint32_t>(std::round(*d)));
    } else if (k == "ISAVEBAK") {
        const auto b = as_bool(v);
        if (!b) return fail();
        process_home::set_isavebak(*b);
    } else if (k == "SAVEFILEPATH") {
        if (file_access::current() != nullptr)
            return std::unexpected(EngineError::text("SAVEFILEPATH cannot be changed under the automation roots"));
        if (!v.is_string()) return fail();
        autosave::set_savefilepath(v.get_ref<const std::string&>());
    } else if (k == "FONTALT" || k == "FONTFALLBACK" || k == "QNEWTEMPLATE") {
        if (!v.is_string()) return fail();
        const std::string& t = v.get_ref<const std::string&>();
        if (k == "FONTALT") fonts::ttf::set_font_alt(t);
        else if (k == "FONTFALLBACK") fonts::ttf::set_fallback_fonts(t);
        else process_home::set_qnewtemplate(t);
    } else {
        return std::nullopt;
    }
    return Result{};
}

// Writes into the active drawing once the value has been checked.
template <class F>
Result with_drawing(Session& s, F&& write) {
    auto d = s.doc_mut();
    if (!d) return std::unexpected(d.error());
    write(**d);
    return {};
}

std::optional<Result> drawing_rule(Session& s, std::string_view k, const json& v) {
    if (k == "ANGBASE") {
        std::optional<double> rad;
        if (v.is_string()) {
            const DocState* d = s.active();
            const AngleSettings a = ucs::angle_settings(d != nullptr ? d->drawing.get() : nullptr, s.space());
            if (auto p = units::parse_units(ostrel::base::trim_unicode(v.get_ref<const std::string&>()), a.units))
                rad = p->radians;
        } else if (const auto deg = as_f64(v)) {
            rad = *deg * RAD_PER_DEG;
        }
        if (!rad || !std::isfinite(*rad)) return std::unexpected(refused(k));
        const double r = reduced_angle(*rad);
        return with_drawing(s, [&](doc::Drawing& d) { d.header.set("ANGBASE", doc::HVal::real(r)); });
    }
    if (k == "SNAPUNIT" || k == "GRIDUNIT") {
        const auto p = as_pt(v);
        const bool ok = p && (k == "SNAPUNIT" ? (p->x > 0 && p->y > 0) : (p->x >= 0 && p->y >= 0));
        if (!ok) return std::unexpected(refused(k));
        return with_drawing(s, [&](doc::Drawing& d) { d.header.set(k, doc::HVal::point({p->x, p->y, 0.0})); });
    }
    struct UnitRow {
        std::string_view name;
        std::int64_t lo, hi;
    };
    static constexpr UnitRow units_rows[] = {{"LUNITS", 1, 5}, {"LUPREC", 0, 8}, {"AUNITS", 0, 4}, {"AUPREC", 0, 8}};
    for (const auto& r : units_rows) {
        if (r.name != k) continue;
        const auto i = whole(v);
        if (!i || *i < r.lo || *i > r.hi) return std::unexpected(refused(k));
        return with_drawing(s, [&](doc::Drawing& d) { d.header.set(k, doc::HVal::integer(*i)); });
    }
    if (k == "CONSTRAINTINFER") {
        const auto b = as_bool(v);
        if (!b) return std::unexpected(refused(k));
        return with_drawing(s, [&](doc::Drawing& d) { d.header.set(k, doc::HVal::integer(*b ? 1 : 0)); });
    }
    if (k == "CANNOSCALE") {
        if (!v.is_string()) return std::unexpected(refused(k));
        const std::string& name = v.get_ref<const std::string&>();
        const DocState* st = s.active();
        if (st == nullptr) return std::unexpected(EngineError::no_active_document());
        const doc::AnnoScale* a = doc::anno_scale(*st->drawing, name);
        if (a == nullptr) return std::unexpected(EngineError::text(fmt::format("`{}` is not in the scale list", name)));
        const std::string stored = a->name;
        return with_drawing(s, [&](doc::Drawing& d) { d.header.set_str("CANNOSCALE", stored); });
    }
    if (k == "CECOLOR") {
        if (s.active() == nullptr) return std::unexpected(refused(k));
        doc::Drawing probe = doc::Drawing::bare();
        if (!set_current_color(probe, v)) return std::unexpected(refused(k));
        return with_drawing(s, [&](doc::Drawing& d) { (void)set_current_color(d, v); });
    }
    return std::nullopt;
}

// A JSON value as the header value it would become, before the existing kind is looked at.
std::optional<doc::HVal> candidate(const json& v) {
    if (v.is_boolean()) return doc::HVal::integer(v.get<bool>() ? 1 : 0);
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return doc::HVal::real(static_cast<double>(u));
        return doc::HVal::integer(static_cast<std::int64_t>(u));
    }
    if (v.is_number_integer()) return doc::HVal::integer(v.get<std::int64_t>());
    if (v.is_number_float()) return doc::HVal::real(v.get<double>());
    if (v.is_string()) {
        const std::string& raw = v.get_ref<const std::string&>();
        const std::string_view t = ostrel::base::trim_unicode(raw);
        if (const auto i = ostrel::base::parse_i64(t)) return doc::HVal::integer(*i);
        if (const auto d = ostrel::base::parse_real(t); d && std::isfinite(*d)) return doc::HVal::real(*d);
        return doc::HVal::str(raw);
    }
    if (v.is_array() || v.is_object()) {
        if (const auto p = as_pt(v)) return doc::HVal::point({p->x, p->y, 0.0});
    }
    return std::nullopt;
}

std::optional<doc::HVal> fitted(const doc::HVal& old, const doc::HVal& c, const json& v) {
    if (old.is_int()) {
        if (c.is_int()) return c;
        if (const auto* r = c.get_real(); r && std::isfinite(*r) && std::trunc(*r) == *r && std::fabs(*r) < 1e15)
            return doc::HVal::integer(static_cast<std::int64_t>(*r));
        return std::nullopt;
    }
    if (old.is_real()) {
        if (const auto* i = c.get_int()) return doc::HVal::real(static_cast<double>(*i));
        if (const auto* r = c.get_real(); r && std::isfinite(*r)) return c;
        return std::nullopt;
    }
    if (old.is_str()) {
        if (v.is_number()) return doc::HVal::str(v.dump());
        if (v.is_string()) return doc::HVal::str(v.get<std::string>());
        return std::nullopt;
    }
    if (const auto p = as_pt(v)) return doc::HVal::point({p->x, p->y, 0.0});
    return std::nullopt;
}

std::expected<doc::HVal, EngineError> header_value(const doc::Drawing& d, std::string_view k, const json& v) {
    const auto c = candidate(v);
    if (!c) return std::unexpected(refused(k));
    if (const doc::HVal* old = d.header.get(k)) {
        auto f = fitted(*old, *c, v);
        if (!f) return std::unexpected(refused(k));
        return *f;
    }
    return *c;
}

// A dimension variable checked against the current style (or the default one):
// the number to write, none to hand the value to the header rule.
std::expected<std::optional<doc::HVal>, EngineError> dimension_value(const doc::Drawing& d, std::string_view k,
                                                                     std::string_view field, const json& v) {
    const doc::DimStyle* current = d.dim_style(d.header.str("DIMSTYLE", "Standard"));
    doc::DimStyle copy = current != nullptr ? *current : doc::DimStyle{};
    if (!copy.apply_fields({{std::string(field), v}}).empty()) return std::unexpected(refused(k));
    const json j = record::to_value(copy);
    const auto it = j.find(std::string(field));
    if (it == j.end() || !it->is_number_float()) return std::nullopt;
    return doc::HVal::real(it->get<double>());
}

}  // namespace

std::expected<void, EngineError> set(Session& s, std::string_view name, const json& value) {
    // Every check sees the name as reading does: trimmed, upper-cased, without "$".
    const std::string k = key(name);
    if (is_read_only(k) || k == "CANNOSCALEVALUE") return std::unexpected(read_only_error(k));
    if (k == "OBJECTISOLATIONMODE") {
        const auto i = as_i(value);
        if (i == 0) return {};
        if (i == 1)
            return std::unexpected(
                EngineError::text("OBJECTISOLATIONMODE 1 (isolation saved with the drawing) is not available yet"));
        return std::unexpected(refused(k));
    }
    if (auto r = settings_rule(s.settings, k, value)) return *r;
    if (auto r = process_rule(k, value)) return *r;
    if (auto r = drawing_rule(s, k, value)) return *r;
    if (auto r = table::set(s, k, value)) return *r;
    const DocState* doc = s.active();
    if (doc == nullptr) return std::unexpected(EngineError::no_active_document());
    // The value is checked against the drawing as it is, so that a refusal copies nothing.
    std::optional<doc::HVal> out;
    if (const auto field = table::dim_key(k)) {
        auto dim = dimension_value(*doc->drawing, k, *field, value);
        if (!dim) return std::unexpected(dim.error());
        out = std::move(*dim);
    }
    if (!out) {
        auto h = header_value(*doc->drawing, k, value);
        if (!h) return std::unexpected(h.error());
        out = std::move(*h);
    }
    return with_drawing(s, [&](doc::Drawing& d) { d.header.set(k, std::move(*out)); });
}

std::expected<void, EngineError> set_text(Session& s, std::string_view name, std::string_view text) {
    return set(s, name, json(std::string(text)));
}

}  // namespace quorvane::engine::sysvars
