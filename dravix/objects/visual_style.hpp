// Visual styles: a handful of dedicated fields and a numbered property list that
// exists in a legacy, a core and an extended form depending on the release.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "dravix/objects/object_base.hpp"
#include "dravix/types/color.hpp"

namespace dravix {

struct VisualStyleProperty {
    std::variant<std::int16_t, std::int32_t, double, bool, Color, std::string> value;
    std::int16_t operation = 1;
    bool operator==(const VisualStyleProperty&) const = default;
};

struct VisualStyle : ObjectBaseX {
    std::string description;
    std::int16_t type = 0;
    std::int16_t face_lighting_model = 0, face_lighting_quality = 0, face_color_mode = 0;
    std::int32_t face_modifiers = 0, edge_model = 0, edge_style = 0;
    std::int16_t value_177 = 0;
    bool internal_only = false;
    std::vector<VisualStyleProperty> properties;
    bool operator==(const VisualStyle&) const = default;
};

}  // namespace dravix
