#include "quorvane/render/ink.hpp"

namespace quorvane::render {

Ink ink(const color::Color& c, const color::Color& layer, const color::Color& block) {
    const color::Color& effective = c.is_by_layer() ? layer : c.is_by_block() ? block : c;
    Ink out;
    out.rgb = c.resolve(layer, block);
    if (const auto n = effective.as_index()) {
        out.aci = *n;
        out.foreground = *n == 7;
    } else if (effective.as_true()) {
        out.aci = 0;
        out.foreground = false;
    } else {
        out.aci = 7;
        out.foreground = true;
    }
    return out;
}

}  // namespace quorvane::render
