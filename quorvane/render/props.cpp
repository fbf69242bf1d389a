#include "quorvane/render/props.hpp"

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::render::props {

std::optional<double> header_f64(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    if (v == nullptr || v->is_point()) return std::nullopt;
    return v->is_str() ? doc::HVal::str(std::string(ostrel::base::trim_ascii(*v->get_str()))).as_f64() : v->as_f64();
}

std::optional<std::int64_t> header_i64(const doc::Drawing& d, std::string_view name) {
    const doc::HVal* v = d.header.get(name);
    return v != nullptr ? v->as_i64() : std::nullopt;
}

double header_ltscale(const doc::Drawing& d) {
    const std::optional<double> f = header_f64(d, "LTSCALE");
    return f && std::isfinite(*f) ? *f : 1.0;
}

namespace {

// The keywords are compared with ASCII case folded and nothing trimmed.
std::string_view linetype_name(const Ctx& ctx, const doc::Common& common, const doc::Layer* layer) {
    if (ostrel::base::equals_ascii_nocase(common.linetype, "bylayer"))
        return layer != nullptr ? std::string_view(layer->linetype) : std::string_view("Continuous");
    if (ostrel::base::equals_ascii_nocase(common.linetype, "byblock")) return ctx.block_linetype;
    return common.linetype;
}

float lineweight_of(const Ctx& ctx, const doc::Common& common, const doc::Layer* layer) {
    doc::Lineweight lw = common.lineweight;
    if (lw.kind() == doc::Lineweight::Kind::ByLayer) lw = layer != nullptr ? layer->lineweight : doc::Lineweight::ByLayer;
    else if (lw.kind() == doc::Lineweight::Kind::ByBlock) lw = ctx.block_lineweight;
    if (lw.kind() == doc::Lineweight::Kind::Mm100) return static_cast<float>(lw.hundredths() / 100.0);
    return ctx.default_lineweight;
}

}  // namespace

float default_lineweight(const doc::Drawing& drawing) {
    if (const doc::HVal* v = drawing.header.get("LWDEFAULT")) {
        const auto n = v->is_str() ? doc::HVal::str(std::string(ostrel::base::trim_ascii(*v->get_str()))).as_i64()
                                   : v->as_i64();
        if (n && *n >= 0 && *n < 212) return static_cast<float>(*n / 100.0);
    }
    return 0.25f;
}

ResolvedProps resolve_common(const Ctx& ctx, const doc::Common& common, bool plotting) {
    const doc::Drawing& d = *ctx.drawing;
    const std::string_view layer_name = common.layer == "0" && ctx.block_layer ? std::string_view(*ctx.block_layer)
                                                                               : std::string_view(common.layer);
    const doc::Layer* layer = d.layer(layer_name);
    ResolvedProps r;
    r.visible = common.visible && !ctx.is_frozen(layer_name) &&
                (layer == nullptr || (layer->on && !layer->frozen && (!plotting || layer->plot)));
    const color::Color* own = ctx.layer_color_override(layer_name);
    const color::Color layer_color = own != nullptr ? *own : layer != nullptr ? layer->color : color::Color::index(7);
    r.ink = ink(common.color, layer_color, ctx.block_color);
    r.lineweight = lineweight_of(ctx, common, layer);
    const doc::Linetype* lt = d.linetype(linetype_name(ctx, common, layer));
    if (lt != nullptr && !lt->pattern.empty()) r.linetype = *lt;
    r.lt_scale = ctx.header_ltscale * common.ltscale * ctx.lt_scale;
    r.layer_transparency = layer != nullptr ? layer->transparency : 0;
    return r;
}

}  // namespace quorvane::render::props
