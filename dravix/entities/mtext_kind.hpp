// The multiline text entity: content with inline format codes, laid out in a
// reference rectangle at an insertion point, optionally in columns and over a
// background fill. The same record is the multiline content of attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dravix/entities/entity_common.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

struct MTextColumns {
    std::vector<double> heights;  // of single columns, for dynamic columns of manual height
    double width = 0;
    double gutter = 0;
    std::int32_t count = 0;
    std::uint16_t column_type = 0;  // 0 none, 1 static, 2 dynamic
    bool flow_reversed = false;
    bool auto_height = false;
    bool operator==(const MTextColumns&) const = default;
};

struct MText {
    EntityCommon common;
    Vector3 insertion_point{};
    std::string value;  // with format codes
    std::string style = "Standard";
    double height = 1;
    double rectangle_width = 10;
    std::optional<double> defined_height;
    double rotation = 0;  // radians
    std::optional<Vector3> x_axis_direction;
    Vector3 normal{0, 0, 1};
    std::uint8_t attachment_point = 1;   // 1 top left ... 9 bottom right
    std::uint8_t drawing_direction = 1;  // 1 left to right, 3 top to bottom, 5 by style
    std::uint16_t line_spacing_style = 1;  // 1 at least, 2 exactly
    double line_spacing_factor = 1;
    double measured_width = 0, measured_height = 0;
    std::uint32_t background_fill_flags = 0;  // 0: no fill
    Color background_color = Color::by_layer();
    double background_scale = 1.5;
    std::uint32_t background_transparency = 0;
    MTextColumns columns;
    bool is_annotative = false;

    static MText with_value(std::string text, const Vector3& at);
    // The reference rectangle to the right of and above the insertion point, its
    // height the defined height or else twice the text height. Content,
    // attachment, rotation and normal play no part.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d) { insertion_point = insertion_point + d; }
    bool operator==(const MText&) const = default;
};

}  // namespace dravix
