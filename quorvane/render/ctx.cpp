#include "quorvane/render/ctx.hpp"

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/render/props.hpp"

namespace quorvane::render {

Ctx Ctx::root(const doc::Drawing& drawing, std::uint64_t handle) {
    Ctx c;
    c.drawing = &drawing;
    c.handle = handle;
    c.header_ltscale = props::header_ltscale(drawing);
    c.default_lineweight = props::default_lineweight(drawing);
    return c;
}

const color::Color* Ctx::layer_color_override(std::string_view layer) const {
    for (const LayerColor& lc : layer_colors) {
        if (ostrel::base::equals_ascii_nocase(lc.first, layer)) return &lc.second;
    }
    return nullptr;
}

std::optional<color::Color> Ctx::layer_color(std::string_view layer) const {
    if (const color::Color* own = layer_color_override(layer)) return *own;
    if (drawing != nullptr) {
        if (const doc::Layer* l = drawing->layer(layer)) return l->color;
    }
    return std::nullopt;
}

bool Ctx::is_frozen(std::string_view layer) const {
    for (const std::string& f : frozen) {
        if (ostrel::base::equals_ascii_nocase(f, layer)) return true;
    }
    return false;
}

}  // namespace quorvane::render
