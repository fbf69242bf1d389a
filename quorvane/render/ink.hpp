// The resolved colour of a primitive and how a colour with its layer and
// block colours becomes one. Colours that stay unresolved, and ACI 7, are
// drawn in the output's own foreground colour.
#pragma once

#include <cstdint>

#include "quorvane/color/color.hpp"

namespace quorvane::render {

struct Ink {
    bool foreground = true;
    color::Rgb rgb{255, 255, 255};
    // The ACI number the colour came from, 7 for an unresolved one, 0 for a true colour.
    std::uint8_t aci = 7;

    bool operator==(const Ink&) const = default;
};

// `c` with ByLayer taken from `layer` and ByBlock from `block`.
Ink ink(const color::Color& c, const color::Color& layer, const color::Color& block);

}  // namespace quorvane::render
