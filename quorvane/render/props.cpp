#include "quorvane/render/props.hpp"

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::render::props {

namespace {

double header_ltscale(const doc::Drawing& d) {
    const doc::HVal* v = d.header.get("LTSCALE");
    if (v == nullptr || v->is_point()) return 1.0;
    const std::optional<double> f =
        v->is_str() ? doc::HVal::str(std::string(ostrel::base::trim_ascii(*v->get_str()))).as_f64() : v->as_f64();
    return f && std::isfinite(*f) ? *f : 1.0;
}

std::string linetype_name(const Ctx& ctx, const doc::Common& common, const doc::Layer* layer) {
    const std::string lower = ostrel::base::to_ascii_lower(common.linetype);
    if (lower == "bylayer") return layer != nullptr ? layer->linetype : std::string("Continuous");
    if (lower == "byblock") return ctx.block_linetype;
    return common.linetype;
}

float lineweight_of(const Ctx& ctx, const doc::Common& common, const doc::Layer* layer) {
    doc::Lineweight lw = common.lineweight;
    if (lw.kind() == doc::Lineweight::Kind::ByLayer) lw = layer != nullptr ? layer->lineweight : doc::Lineweight::ByLayer;
    else if (lw.kind() == doc::Lineweight::Kind::ByBlock) lw = ctx.block_lineweight;
    if (lw.kind() == doc::Lineweight::Kind::Mm100) return static_cast<float>(lw.hundredths() / 100.0);
    return default_lineweight(*ctx.drawing);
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
    r.ink = ink(common.color, ctx.layer_color(layer_name).value_or(color::Color::index(7)), ctx.block_color);
    r.lineweight = lineweight_of(ctx, common, layer);
    const doc::Linetype* lt = d.linetype(linetype_name(ctx, common, layer));
    if (lt != nullptr && !lt->pattern.empty()) r.linetype = *lt;
    r.lt_scale = header_ltscale(d) * common.ltscale * ctx.lt_scale;
    r.layer_transparency = layer != nullptr ? layer->transparency : 0;
    return r;
}

}  // namespace quorvane::render::props
