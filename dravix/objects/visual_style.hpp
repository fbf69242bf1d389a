// Visual styles: a handful of dedicated fields and a numbered property list that
// exists in a legacy, a core and an extended form depending on the release.
#pragma once

#include <array>
#include <cstddef>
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
    std::vector<VisualStyleProperty> properties;  // as read: 24, 28, 58 or any other length
    bool operator==(const VisualStyle&) const = default;

    // The 28 properties of the release 2010 form; the six dedicated fields always win.
    std::vector<VisualStyleProperty> core_properties() const;
    // The 24 values that releases 2007 and earlier write after the dedicated fields.
    std::vector<VisualStyleProperty> legacy_properties() const;
    // Properties 28 to 57 of the 2013-and-later forms.
    std::vector<VisualStyleProperty> extended_properties() const;
};

inline constexpr std::size_t VISUAL_STYLE_CORE_COUNT = 28;
inline constexpr std::size_t VISUAL_STYLE_LEGACY_COUNT = 24;
inline constexpr std::size_t VISUAL_STYLE_FULL_COUNT = 58;

// The DXF group of each core property in the release 2010 form.
extern const std::array<std::int16_t, VISUAL_STYLE_CORE_COUNT> VISUAL_STYLE_CORE_GROUPS;
// The DXF group of each legacy property.
extern const std::array<std::int16_t, VISUAL_STYLE_LEGACY_COUNT> VISUAL_STYLE_LEGACY_GROUPS;

}  // namespace dravix
