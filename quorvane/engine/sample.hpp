// The built-in sample drawing: a mounting bracket in imperial units with a front
// view, a hatched section, dimensions, notes and a title block. It is built in
// memory, the same every time, so a user (or a test) always has a drawing of
// every common kind to try things on.
#pragma once

#include <cstdint>
#include <string_view>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine::sample {

// The whole bracket drawing.
doc::Drawing bracket();
// A default layer under a name, with its colour index, linetype and lineweight (hundredths of a mm).
doc::Layer layer(std::string_view name, std::uint8_t color, std::string_view linetype, std::uint16_t lineweight);
// Default entity properties on a layer.
doc::Common on(std::string_view layer);

}  // namespace quorvane::engine::sample
