#include "quorvane/io/dxf_write/header.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/codepage.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/styles/dimstyle_overrides.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"

namespace quorvane::io::dxf_write::header {

namespace {

// How a header variable's stored value becomes its groups.
enum class Form : std::uint8_t {
    Point3,
    Point2,
    Real,
    Degrees,  // kept in radians, carried in degrees
    Integer,
    Text,
    SnapUnit,
    GridUnit,
    UcsName,
    UcsOrigin,
    UcsXAxis,
    UcsYAxis,
};

struct Var {
    std::string_view name;
    std::int32_t code;
    Form form;
};

constexpr std::array<Var, 49> VARS{{
    {"INSBASE", 10, Form::Point3},
    {"LIMMIN", 10, Form::Point2},
    {"LIMMAX", 10, Form::Point2},
    {"SNAPUNIT", 10, Form::SnapUnit},
    {"GRIDUNIT", 10, Form::GridUnit},
    {"ORTHOMODE", 70, Form::Integer},
    {"FILLMODE", 70, Form::Integer},
    {"MIRRTEXT", 70, Form::Integer},
    {"LTSCALE", 40, Form::Real},
    {"ATTMODE", 70, Form::Integer},
    {"TEXTSIZE", 40, Form::Real},
    {"TRACEWID", 40, Form::Real},
    {"CMLSTYLE", 2, Form::Text},
    {"CMLJUST", 70, Form::Integer},
    {"CMLSCALE", 40, Form::Real},
    {"TEXTSTYLE", 7, Form::Text},
    {"CTABLESTYLE", 7, Form::Text},
    {"CLAYER", 8, Form::Text},
    {"CELTYPE", 6, Form::Text},
    {"CECOLOR", 62, Form::Integer},
    {"CELTSCALE", 40, Form::Real},
    {"DIMSCALE", 40, Form::Real},
    {"DIMSTYLE", 2, Form::Text},
    {"LUNITS", 70, Form::Integer},
    {"LUPREC", 70, Form::Integer},
    {"AUNITS", 70, Form::Integer},
    {"AUPREC", 70, Form::Integer},
    {"ELEVATION", 40, Form::Real},
    {"THICKNESS", 40, Form::Real},
    {"FILLETRAD", 40, Form::Real},
    {"CHAMFERA", 40, Form::Real},
    {"CHAMFERB", 40, Form::Real},
    {"ANGBASE", 50, Form::Degrees},
    {"ANGDIR", 70, Form::Integer},
    {"UCSNAME", 2, Form::UcsName},
    {"UCSORG", 10, Form::UcsOrigin},
    {"UCSXDIR", 10, Form::UcsXAxis},
    {"UCSYDIR", 10, Form::UcsYAxis},
    {"PDMODE", 70, Form::Integer},
    {"PDSIZE", 40, Form::Real},
    {"PLINEWID", 40, Form::Real},
    {"CELWEIGHT", 370, Form::Integer},
    {"LWDISPLAY", 290, Form::Integer},
    {"PSTYLEMODE", 290, Form::Integer},
    {"INSUNITS", 70, Form::Integer},
    {"MEASUREMENT", 70, Form::Integer},
    {"PSLTSCALE", 70, Form::Integer},
    {"VIEWCTR", 10, Form::Point2},
    {"VIEWSIZE", 40, Form::Real},
}};

using dxf_ext::DimVarKind;

// The dimension variables of the header, in file order, with the style field
// each comes from.
struct DimVar {
    std::string_view name;
    std::string_view field;
    DimVarKind kind;
};

constexpr std::array<DimVar, 68> DIM_VARS{{
    {"DIMASZ", "arrowSize", DimVarKind::Real},
    {"DIMEXO", "extOffset", DimVarKind::Real},
    {"DIMEXE", "extExtend", DimVarKind::Real},
    {"DIMTXT", "textHeight", DimVarKind::Real},
    {"DIMGAP", "textGap", DimVarKind::Real},
    {"DIMDEC", "decimals", DimVarKind::Integer},
    {"DIMADEC", "angularDecimals", DimVarKind::Integer},
    {"DIMLFAC", "linearFactor", DimVarKind::Real},
    {"DIMTAD", "textAbove", DimVarKind::Integer},
    {"DIMTIH", "textInsideHorizontal", DimVarKind::Flag},
    {"DIMTOH", "textOutsideHorizontal", DimVarKind::Flag},
    {"DIMBLK", "arrowBlock", DimVarKind::Block},
    {"DIMBLK1", "arrowBlock1", DimVarKind::Block},
    {"DIMBLK2", "arrowBlock2", DimVarKind::Block},
    {"DIMTSZ", "tickSize", DimVarKind::Real},
    {"DIMCLRD", "dimLineColor", DimVarKind::Colour},
    {"DIMCLRE", "extLineColor", DimVarKind::Colour},
    {"DIMCLRT", "textColor", DimVarKind::Colour},
    {"DIMTFILL", "textFill", DimVarKind::Integer},
    {"DIMTFILLCLR", "textFillColor", DimVarKind::Colour},
    {"DIMTXSTY", "textStyle", DimVarKind::TextStyle},
    {"DIMPOST", "post", DimVarKind::Text},
    {"DIMCEN", "centerMark", DimVarKind::Real},
    {"DIMZIN", "zeroSuppression", DimVarKind::Integer},
    {"DIMLUNIT", "linearUnit", DimVarKind::Integer},
    {"DIMTOL", "tolerance", DimVarKind::Flag},
    {"DIMTP", "tolPlus", DimVarKind::Real},
    {"DIMTM", "tolMinus", DimVarKind::Real},
    {"DIMDLI", "baselineSpacing", DimVarKind::Real},
    {"DIMDLE", "dimLineExtend", DimVarKind::Real},
    {"DIMJUST", "textJust", DimVarKind::Integer},
    {"DIMRND", "round", DimVarKind::Real},
    {"DIMDSEP", "decimalSeparator", DimVarKind::Character},
    {"DIMFRAC", "fractionFormat", DimVarKind::Integer},
    {"DIMLIM", "limits", DimVarKind::Flag},
    {"DIMTDEC", "tolDecimals", DimVarKind::Integer},
    {"DIMTFAC", "tolScale", DimVarKind::Real},
    {"DIMTZIN", "tolZeroSuppression", DimVarKind::Integer},
    {"DIMALT", "alt", DimVarKind::Flag},
    {"DIMALTF", "altFactor", DimVarKind::Real},
    {"DIMALTD", "altDecimals", DimVarKind::Integer},
    {"DIMAPOST", "altPost", DimVarKind::Text},
    {"DIMALTRND", "altRound", DimVarKind::Real},
    {"DIMALTU", "altUnit", DimVarKind::Integer},
    {"DIMALTZ", "altZeroSuppression", DimVarKind::Integer},
    {"DIMAUNIT", "angularUnit", DimVarKind::Integer},
    {"DIMSE1", "suppressExt1", DimVarKind::Flag},
    {"DIMSE2", "suppressExt2", DimVarKind::Flag},
    {"DIMSD1", "suppressDim1", DimVarKind::Flag},
    {"DIMSD2", "suppressDim2", DimVarKind::Flag},
    {"DIMATFIT", "fit", DimVarKind::Integer},
    {"DIMTIX", "textInside", DimVarKind::Flag},
    {"DIMSOXD", "suppressOutsideArrows", DimVarKind::Flag},
    {"DIMTOFL", "forceLineInside", DimVarKind::Flag},
    {"DIMTMOVE", "textMove", DimVarKind::Integer},
    {"DIMTVP", "textVerticalPos", DimVarKind::Real},
    {"DIMTOLJ", "tolJust", DimVarKind::Integer},
    {"DIMAZIN", "angularZeroSuppression", DimVarKind::Integer},
    {"DIMARCSYM", "arcSymbol", DimVarKind::Integer},
    {"DIMLDRBLK", "leaderArrowBlock", DimVarKind::Block},
    {"DIMLTYPE", "dimLinetype", DimVarKind::Linetype},
    {"DIMLTEX1", "extLinetype1", DimVarKind::Linetype},
    {"DIMLTEX2", "extLinetype2", DimVarKind::Linetype},
    {"DIMLWD", "dimLineweight", DimVarKind::Integer},
    {"DIMLWE", "extLineweight", DimVarKind::Integer},
    {"DIMFXLON", "fixedExt", DimVarKind::Flag},
    {"DIMFXL", "fixedExtLength", DimVarKind::Real},
    {"DIMJOGANG", "jogAngle", DimVarKind::Angle},
}};


bool finite(const geom::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void name(TagWriter& w, std::string_view var) {
    std::string text = "$";
    text += var;
    w.s(9, text);
}

void point2(TagWriter& w, double x, double y) {
    w.r(10, x);
    w.r(20, y);
}

// The stored 2D spacing when `usable` accepts both coordinates, else 0.5 each.
template <class Usable>
void spacing(TagWriter& w, const geom::Vec3& p, Usable usable) {
    const bool ok = std::isfinite(p.x) && std::isfinite(p.y) && usable(p.x) && usable(p.y);
    if (ok) {
        point2(w, p.x, p.y);
    } else {
        point2(w, 0.5, 0.5);
    }
}

void point_var(TagWriter& w, const Var& v, const geom::Vec3& p, const ModelUcs* ucs) {
    switch (v.form) {
        case Form::Point3: w.p(10, p); break;
        case Form::Point2: point2(w, p.x, p.y); break;
        case Form::SnapUnit: spacing(w, p, [](double c) { return c > 0.0; }); break;
        case Form::GridUnit: spacing(w, p, [](double c) { return c >= 0.0; }); break;
        case Form::UcsOrigin: w.p(10, ucs->origin); break;
        case Form::UcsXAxis: w.p(10, ucs->x_axis); break;
        case Form::UcsYAxis: w.p(10, ucs->y_axis); break;
        default: break;
    }
}

bool is_point_form(Form f) {
    switch (f) {
        case Form::Point3:
        case Form::Point2:
        case Form::SnapUnit:
        case Form::GridUnit:
        case Form::UcsOrigin:
        case Form::UcsXAxis:
        case Form::UcsYAxis: return true;
        default: return false;
    }
}

// Writes one variable; a value its group cannot carry writes nothing at all.
void one_var(TagWriter& w, const Var& v, const doc::HVal& value, const doc::Drawing& drawing) {
    if (is_point_form(v.form)) {
        const geom::Vec3* p = value.get_point();
        if (p == nullptr) return;
        const bool from_ucs = v.form == Form::UcsOrigin || v.form == Form::UcsXAxis || v.form == Form::UcsYAxis;
        const std::optional<ModelUcs> ucs = from_ucs ? std::optional{model_ucs(drawing)} : std::nullopt;
        name(w, v.name);
        point_var(w, v, *p, ucs ? &*ucs : nullptr);
        return;
    }
    switch (v.form) {
        case Form::Real:
        case Form::Degrees: {
            const std::optional<double> x = value.as_f64();
            if (!x) return;
            name(w, v.name);
            w.r(v.code, v.form == Form::Degrees ? degrees(*x) : *x);
            return;
        }
        case Form::Integer: {
            const std::optional<std::int64_t> n = value.as_i64();
            if (!n) return;
            name(w, v.name);
            w.i(v.code, *n);
            return;
        }
        case Form::Text: {
            const std::string* s = value.get_str();
            if (s == nullptr) return;
            name(w, v.name);
            w.s(v.code, *s);
            return;
        }
        case Form::UcsName:
            name(w, v.name);
            w.s(v.code, model_ucs(drawing).name);
            return;
        default: return;
    }
}

// Only the kinds that need no name lookup reach the encoder here.
void dim_var(TagWriter& w, const DimVar& v, const nlohmann::json& value) {
    switch (v.kind) {
        case DimVarKind::Linetype: return;
        case DimVarKind::TextStyle:
            if (!value.is_string() || ostrel::base::trim_unicode(value.get_ref<const std::string&>()).empty()) return;
            name(w, v.name);
            w.s(7, value.get_ref<const std::string&>());
            return;
        case DimVarKind::Block:
            if (!value.is_string()) return;
            name(w, v.name);
            w.s(1, value.get_ref<const std::string&>());
            return;
        default: break;
    }
    const std::optional<dxf_ext::DimValue> encoded = dxf_ext::encode(v.kind, value, dxf_ext::DimLookups{});
    if (!encoded) return;
    switch (encoded->kind) {
        case dxf_ext::DimValue::Kind::Real:
            name(w, v.name);
            w.r(40, encoded->real);
            return;
        case dxf_ext::DimValue::Kind::Integer:
            if (encoded->integer < -32768 || encoded->integer > 32767) return;
            name(w, v.name);
            w.i(70, encoded->integer);
            return;
        case dxf_ext::DimValue::Kind::Text:
            name(w, v.name);
            w.s(1, encoded->text);
            return;
        case dxf_ext::DimValue::Kind::Handle: return;
    }
}

bool plain_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    }
    return true;
}

}  // namespace

void header_vars(TagWriter& w, const doc::Drawing& drawing) {
    for (const Var& v : VARS) {
        if (const doc::HVal* value = drawing.header.get(v.name)) one_var(w, v, *value, drawing);
    }
    dim_header_vars(w, drawing);
}

void dim_header_vars(TagWriter& w, const doc::Drawing& drawing) {
    const doc::DimStyle* style = doc::current_dim_style(drawing);
    if (style == nullptr) return;
    nlohmann::json values = record::to_value(*style);
    for (const auto& [field, value] : doc::dim_overrides(drawing)) values[field] = value;
    for (const DimVar& v : DIM_VARS) {
        const auto it = values.find(v.field);
        if (it != values.end()) dim_var(w, v, *it);
    }
}

std::string code_page(const doc::Drawing& drawing, Version release) {
    constexpr std::string_view FALLBACK = "ANSI_1252";
    if (release != Version::R2000 && release != Version::R2004) return std::string{FALLBACK};
    const doc::HVal* var = drawing.header.get("DWGCODEPAGE");
    const std::string* stored = var != nullptr ? var->get_str() : nullptr;
    if (stored == nullptr) return std::string{FALLBACK};
    const std::string_view trimmed = ostrel::base::trim_unicode(*stored);
    const bool known = !trimmed.empty() && trimmed.size() <= 32 && plain_ascii(trimmed) &&
                       ostrel::dxf::codepage::decoder(trimmed).has_value();
    return std::string{known ? trimmed : FALLBACK};
}

ModelUcs model_ucs(const doc::Drawing& drawing) {
    const auto stored_point = [&](std::string_view var) -> std::optional<geom::Vec3> {
        const doc::HVal* v = drawing.header.get(var);
        const geom::Vec3* p = v != nullptr ? v->get_point() : nullptr;
        if (p == nullptr || !finite(*p)) return std::nullopt;
        return *p;
    };
    ModelUcs out;
    if (const auto origin = stored_point("UCSORG")) out.origin = *origin;
    const auto x_axis = stored_point("UCSXDIR");
    const auto y_axis = stored_point("UCSYDIR");
    if (!x_axis || !y_axis || !dxf_ext::usable_axes(*x_axis, *y_axis)) return out;
    out.x_axis = *x_axis;
    out.y_axis = *y_axis;
    const doc::HVal* name_var = drawing.header.get("UCSNAME");
    const std::string* stored_name = name_var != nullptr ? name_var->get_str() : nullptr;
    if (stored_name == nullptr) return out;
    const doc::Ucs* found = dxf_ext::named_ucs(drawing.ucs, *stored_name, out.origin, out.x_axis, out.y_axis);
    if (found != nullptr) out.name = found->name;
    return out;
}

}  // namespace quorvane::io::dxf_write::header
