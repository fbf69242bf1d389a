#include "quorvane/geom/angle.hpp"
#include "quorvane/engine/sysvars/table.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_patterns.hpp"
#include "quorvane/engine/session.hpp"
#include "quorvane/engine/sysvars.hpp"
#include "quorvane/engine/ucs.hpp"
#include "quorvane/engine/units.hpp"

namespace quorvane::engine::sysvars::table {
namespace {

using nlohmann::json;

constexpr double DEG_PER_RAD = 57.29577951308232;
constexpr double RAD_PER_DEG = 0.017453292519943295;

struct SettingsRow {
    std::string_view name;
    bool Settings::* field;
};
constexpr std::array<SettingsRow, 3> SETTINGS = {{
    {"AUDITCTL", &Settings::auditctl},
    {"ATTREQ", &Settings::attreq},
    {"TRANSPARENCYDISPLAY", &Settings::transparency_display},
}};

enum class Kind : std::uint8_t { Choice, Range, Bounded, Number, Angle, Pattern, Name, ReadOnly };

struct Pair {
    double imperial, metric;
};
using Default = std::variant<std::int64_t, double, Pair, std::string_view>;

struct VarRow {
    Kind kind;
    bool strict = false;
    std::vector<std::int64_t> allowed;  // Choice; Range holds {lowest, highest}
    std::string_view name;
    Default dflt;
};

const std::vector<VarRow>& vars() {
    using K = Kind;
    static const std::vector<VarRow> rows = {
        {K::Bounded, false, {}, "CENTEREXE", Pair{0.12, 3.5}},
        {K::Bounded, false, {}, "CHAMFERA", 0.0},
        {K::Bounded, false, {}, "CHAMFERB", 0.0},
        {K::Bounded, false, {}, "CHAMFERC", 0.0},
        {K::Angle, false, {}, "CHAMFERD", 0.0},
        {K::Choice, false, {0, 1}, "CHAMMODE", std::int64_t{0}},
        {K::Bounded, false, {}, "CIRCLERAD", 0.0},
        {K::Choice, false, {0, 1, 2}, "CMLJUST", std::int64_t{0}},
        {K::Number, false, {}, "CMLSCALE", Pair{1.0, 20.0}},
        {K::ReadOnly, false, {}, "CPLOTSTYLE", std::string_view("ByLayer")},
        {K::Choice, false, {0, 1, 2}, "DIMASSOC", std::int64_t{2}},
        {K::Bounded, false, {}, "DONUTID", 0.5},
        {K::Bounded, true, {}, "DONUTOD", 1.0},
        {K::Choice, false, {0, 1}, "EDGEMODE", std::int64_t{0}},
        {K::Angle, false, {}, "HPANG", 0.0},
        {K::Choice, false, {0, 1}, "HPDLGMODE", std::int64_t{1}},
        {K::Pattern, false, {}, "HPNAME", std::string_view("ANSI31")},
        {K::Bounded, true, {}, "HPSCALE", 1.0},
        {K::Name, false, {}, "INSNAME", std::string_view("")},
        {K::Choice, false, {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211},
         "LWDEFAULT", std::int64_t{25}},
        {K::Number, false, {}, "OFFSETDIST", -1.0},
        {K::Choice, false, {0, 1}, "OFFSETERASE", std::int64_t{0}},
        {K::Choice, false, {0, 1}, "OFFSETLAYER", std::int64_t{0}},
        {K::Range, false, {3, 1024}, "POLYSIDES", std::int64_t{4}},
        {K::Choice, false, {0, 1, 2}, "PROJMODE", std::int64_t{1}},
        {K::Bounded, true, {}, "REVCLOUDARCLEN", Pair{0.5, 15.0}},
        {K::Range, false, {-32768, 32767}, "SPLINESEGS", std::int64_t{8}},
        {K::Choice, false, {0, 1, 2}, "SPLKNOTS", std::int64_t{0}},
        {K::Choice, false, {0, 1}, "TEXTFILL", std::int64_t{1}},
        {K::Choice, false, {0, 1}, "TRIMEXTENDMODE", std::int64_t{1}},
        {K::Choice, false, {0, 1}, "TRIMMODE", std::int64_t{1}},
        {K::Choice, false, {5, 10, 15, 18, 22, 30, 45, 90, 180}, "UCSAXISANG", std::int64_t{90}},
        {K::Range, false, {0, 3}, "UCSICON", std::int64_t{3}},
        {K::Choice, false, {0, 1, 2}, "WIPEOUTFRAME", std::int64_t{1}},
        {K::Choice, false, {0, 1, 2}, "XCLIPFRAME", std::int64_t{2}},
    };
    return rows;
}

constexpr std::array<DimRow, 69> DIM = {{
    {"DIMSCALE", "scale"}, {"DIMASZ", "arrowSize"}, {"DIMEXO", "extOffset"}, {"DIMEXE", "extExtend"},
    {"DIMTXT", "textHeight"}, {"DIMGAP", "textGap"}, {"DIMDEC", "decimals"}, {"DIMADEC", "angularDecimals"},
    {"DIMLFAC", "linearFactor"}, {"DIMTAD", "textAbove"}, {"DIMTIH", "textInsideHorizontal"},
    {"DIMTOH", "textOutsideHorizontal"}, {"DIMBLK", "arrowBlock"}, {"DIMBLK1", "arrowBlock1"},
    {"DIMBLK2", "arrowBlock2"}, {"DIMTSZ", "tickSize"}, {"DIMCLRD", "dimLineColor"}, {"DIMCLRE", "extLineColor"},
    {"DIMCLRT", "textColor"}, {"DIMTFILL", "textFill"}, {"DIMTFILLCLR", "textFillColor"}, {"DIMTXSTY", "textStyle"},
    {"DIMPOST", "post"}, {"DIMCEN", "centerMark"}, {"DIMZIN", "zeroSuppression"}, {"DIMLUNIT", "linearUnit"},
    {"DIMTOL", "tolerance"}, {"DIMTP", "tolPlus"}, {"DIMTM", "tolMinus"}, {"DIMDLI", "baselineSpacing"},
    {"DIMDLE", "dimLineExtend"}, {"DIMJUST", "textJust"}, {"DIMRND", "round"}, {"DIMDSEP", "decimalSeparator"},
    {"DIMFRAC", "fractionFormat"}, {"DIMLIM", "limits"}, {"DIMTDEC", "tolDecimals"}, {"DIMTFAC", "tolScale"},
    {"DIMTZIN", "tolZeroSuppression"}, {"DIMALT", "alt"}, {"DIMALTF", "altFactor"}, {"DIMALTD", "altDecimals"},
    {"DIMAPOST", "altPost"}, {"DIMALTRND", "altRound"}, {"DIMALTU", "altUnit"}, {"DIMALTZ", "altZeroSuppression"},
    {"DIMAUNIT", "angularUnit"}, {"DIMSE1", "suppressExt1"}, {"DIMSE2", "suppressExt2"}, {"DIMSD1", "suppressDim1"},
    {"DIMSD2", "suppressDim2"}, {"DIMATFIT", "fit"}, {"DIMTIX", "textInside"}, {"DIMSOXD", "suppressOutsideArrows"},
    {"DIMTOFL", "forceLineInside"}, {"DIMTMOVE", "textMove"}, {"DIMTVP", "textVerticalPos"}, {"DIMTOLJ", "tolJust"},
    {"DIMAZIN", "angularZeroSuppression"}, {"DIMARCSYM", "arcSymbol"}, {"DIMLDRBLK", "leaderArrowBlock"},
    {"DIMLTYPE", "dimLinetype"}, {"DIMLTEX1", "extLinetype1"}, {"DIMLTEX2", "extLinetype2"},
    {"DIMLWD", "dimLineweight"}, {"DIMLWE", "extLineweight"}, {"DIMFXLON", "fixedExt"},
    {"DIMFXL", "fixedExtLength"}, {"DIMJOGANG", "jogAngle"},
}};

const SettingsRow* settings_row(std::string_view name) {
    for (const auto& r : SETTINGS)
        if (r.name == name) return &r;
    return nullptr;
}

const VarRow* var_row(std::string_view name) {
    for (const auto& r : vars())
        if (r.name == name) return &r;
    return nullptr;
}

EngineError refused(std::string_view name, std::string_view expected) {
    return EngineError::invalid_params("setvar", fmt::format("invalid value for {} ({})", name, expected));
}

double number_default(const VarRow& row, const doc::Header& h) {
    if (const auto* p = std::get_if<Pair>(&row.dflt)) return h.is_metric() ? p->metric : p->imperial;
    if (const auto* d = std::get_if<double>(&row.dflt)) return *d;
    return 0.0;
}

double header_number(const doc::Header& h, std::string_view name, double dflt) {
    const doc::HVal* v = h.get(name);
    if (v == nullptr) return dflt;
    std::optional<double> out;
    if (const auto* i = v->get_int()) out = static_cast<double>(*i);
    else if (const auto* r = v->get_real()) out = *r;
    else if (const auto* t = v->get_str()) out = ostrel::base::parse_real(ostrel::base::trim_unicode(*t));
    if (!out || !std::isfinite(*out)) return dflt;
    return *out;
}

json read_row(const VarRow& row, const doc::Header& h) {
    switch (row.kind) {
        case Kind::Choice:
        case Kind::Range: return h.i64(row.name, std::get<std::int64_t>(row.dflt));
        case Kind::Bounded:
        case Kind::Number: return header_number(h, row.name, number_default(row, h));
        case Kind::Angle: return header_number(h, row.name, number_default(row, h)) * DEG_PER_RAD;
        default: return h.str(row.name, std::get<std::string_view>(row.dflt));
    }
}

std::string joined(const std::vector<std::int64_t>& values) {
    std::string out;
    for (const auto v : values) out += (out.empty() ? "" : ", ") + std::to_string(v);
    return out;
}

std::optional<double> number_or_distance(const json& v) {
    std::optional<double> d;
    if (v.is_number()) d = v.get<double>();
    else if (v.is_string()) d = units::parse_distance(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
    if (!d || !std::isfinite(*d)) return std::nullopt;
    return d;
}

std::optional<double> angle_value(const Session& s, const json& v) {
    std::optional<double> rad;
    if (v.is_number()) rad = v.get<double>() * RAD_PER_DEG;
    else if (v.is_string()) {
        const DocState* d = s.active();
        const AngleSettings a = ucs::angle_settings(d != nullptr ? d->drawing.get() : nullptr, s.space());
        if (const auto p = units::parse_units(ostrel::base::trim_unicode(v.get_ref<const std::string&>()), a.units))
            rad = p->radians;
    }
    if (!rad || !std::isfinite(*rad)) return std::nullopt;
    return geom::norm_angle(*rad);
}

// The header value a row accepts, or the refusal.
std::expected<doc::HVal, EngineError> checked(const Session& s, const VarRow& row, const json& v) {
    switch (row.kind) {
        case Kind::Choice: {
            const auto i = int_value(v);
            if (i && std::find(row.allowed.begin(), row.allowed.end(), *i) != row.allowed.end())
                return doc::HVal::integer(*i);
            return std::unexpected(refused(row.name, joined(row.allowed)));
        }
        case Kind::Range: {
            const auto i = int_value(v);
            if (i && *i >= row.allowed[0] && *i <= row.allowed[1]) return doc::HVal::integer(*i);
            return std::unexpected(refused(row.name, fmt::format("{} to {}", row.allowed[0], row.allowed[1])));
        }
        case Kind::Bounded: {
            const auto d = number_or_distance(v);
            if (d && (row.strict ? *d > 0.0 : *d >= 0.0)) return doc::HVal::real(*d);
            return std::unexpected(refused(row.name, row.strict ? "a number above 0" : "a number of at least 0"));
        }
        case Kind::Number: {
            if (const auto d = number_or_distance(v)) return doc::HVal::real(*d);
            return std::unexpected(refused(row.name, "a number"));
        }
        case Kind::Angle: {
            if (const auto r = angle_value(s, v)) return doc::HVal::real(*r);
            return std::unexpected(refused(row.name, "an angle"));
        }
        case Kind::Pattern: {
            if (v.is_string()) {
                const std::string upper =
                    ostrel::base::to_ascii_upper(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
                if (doc::library::pattern(upper)) return doc::HVal::str(upper);
            }
            return std::unexpected(refused(row.name, "a hatch pattern name"));
        }
        case Kind::Name: {
            if (v.is_string()) {
                const std::string_view t = ostrel::base::trim_unicode(v.get_ref<const std::string&>());
                if (ostrel::base::utf8_length(t) < 256)
                    return doc::HVal::str(t == "." ? std::string() : std::string(t));
            }
            return std::unexpected(refused(row.name, "a name, or . for none"));
        }
        case Kind::ReadOnly: break;
    }
    return std::unexpected(EngineError::invalid_params("setvar", fmt::format("{} is read-only", row.name)));
}

}  // namespace

std::span<const DimRow> dim_rows() { return DIM; }

std::optional<std::string_view> dim_key(std::string_view name) {
    for (const auto& r : DIM)
        if (r.name == name) return r.key;
    return std::nullopt;
}

bool read_only_row(std::string_view name) {
    const VarRow* r = var_row(name);
    return r != nullptr && r->kind == Kind::ReadOnly;
}

std::optional<std::int64_t> int_value(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) return ostrel::base::parse_i64(ostrel::base::trim_unicode(v.get_ref<const std::string&>()));
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e15) return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<json> get(const Session& s, std::string_view name) {
    if (const SettingsRow* r = settings_row(name)) return (s.settings.*(r->field)) ? 1 : 0;
    const VarRow* row = var_row(name);
    const DocState* d = s.active();
    if (row == nullptr || d == nullptr) return std::nullopt;
    return read_row(*row, d->drawing->header);
}

std::optional<std::expected<void, EngineError>> set(Session& s, std::string_view name, const json& value) {
    if (const SettingsRow* r = settings_row(name)) {
        const auto i = int_value(value);
        if (!i || (*i != 0 && *i != 1)) return std::unexpected(refused(name, "0 or 1"));
        s.settings.*(r->field) = *i == 1;
        return std::expected<void, EngineError>{};
    }
    const VarRow* row = var_row(name);
    if (row == nullptr) return std::nullopt;
    auto v = checked(s, *row, value);
    if (!v) return std::unexpected(v.error());
    auto d = s.doc_mut();
    if (!d) return std::unexpected(d.error());
    (*d)->header.set(row->name, std::move(*v));
    return std::expected<void, EngineError>{};
}

void list(const Session& s, std::map<std::string, json>& out) {
    auto add = [&](std::string_view name) {
        if (out.contains(std::string(name))) return;
        if (auto v = sysvars::get(s, name)) out.emplace(std::string(name), std::move(*v));
    };
    for (const auto& r : SETTINGS) add(r.name);
    for (const auto& r : vars()) add(r.name);
    for (const auto& r : DIM) add(r.name);
}

}  // namespace quorvane::engine::sysvars::table
