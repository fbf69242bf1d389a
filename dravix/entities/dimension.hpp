// Dimensions: nine records that share one base (text, style, block, text
// placement, stored measurement) after the common entity data, each with the
// points of its kind. The records measure themselves: lengths, angles in
// degrees between lines or about a vertex, ordinates along the datum axes and
// arc lengths; ordinate dimensions also give the leader they are drawn with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "dravix/entities/entity_common.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

struct DimensionBase {
    EntityCommon common;
    std::string text;                          // empty: the measured value
    std::optional<std::string> text_override;  // written in place of text, even when empty
    std::string style_name = "Standard";
    std::string block_name;
    Vector3 definition_point{}, text_middle_point{}, insertion_point{};
    Vector3 normal{0, 0, 1};
    double text_rotation = 0, horizontal_direction = 0;
    double actual_measurement = 0;
    double line_spacing_factor = 1.0;
    std::array<double, 3> insertion_scale{1, 1, 1};
    double insertion_rotation = 0;
    std::int16_t line_spacing_style = 1;
    bool reserved_flag = false, flip_first_arrow = false, flip_second_arrow = false;
    bool user_text_position = false;
    std::uint8_t attachment_point = 5;
    std::uint8_t dimension_type = 0;
    std::uint8_t version = 0;
    std::uint8_t dwg_flags = 1;

    static DimensionBase make(std::uint8_t dimension_type);
    bool operator==(const DimensionBase&) const = default;
};

struct DimensionAligned {
    DimensionBase base = DimensionBase::make(1);
    Vector3 first_point{}, second_point{}, dimension_line_point{};
    double oblique_angle = 0;
    static DimensionAligned make(const Vector3& first, const Vector3& second);
    bool operator==(const DimensionAligned&) const = default;
};

struct DimensionLinear {
    DimensionBase base = DimensionBase::make(0);
    Vector3 first_point{}, second_point{}, dimension_line_point{};
    double rotation = 0, oblique_angle = 0;
    static DimensionLinear make(const Vector3& first, const Vector3& second);
    bool operator==(const DimensionLinear&) const = default;
};

struct DimensionRadius {
    DimensionBase base = DimensionBase::make(4);
    Vector3 chord_point{}, center{};
    double leader_length = 0;
    static DimensionRadius make(const Vector3& center, const Vector3& chord_point);
    bool operator==(const DimensionRadius&) const = default;
};

struct DimensionDiameter {
    DimensionBase base = DimensionBase::make(3);
    Vector3 definition_point{}, chord_point{};
    double leader_length = 0;
    static DimensionDiameter make(const Vector3& chord_point, const Vector3& definition_point);
    bool operator==(const DimensionDiameter&) const = default;
};

// The two lines run 13-14 and 15-10; the arc point picks the measured sector.
struct DimensionAngular2Ln {
    DimensionBase base = DimensionBase::make(2);
    Vector3 arc_point{}, first_line_start{}, first_line_end{}, second_line_start{}, second_line_end{};
    double measurement_radians() const;
    bool operator==(const DimensionAngular2Ln&) const = default;
};

struct DimensionAngular3Pt {
    DimensionBase base = DimensionBase::make(5);
    Vector3 arc_point{}, first_point{}, second_point{}, angle_vertex{};
    double measurement_radians() const;
    bool operator==(const DimensionAngular3Pt&) const = default;
};

struct DimensionOrdinate {
    DimensionBase base = DimensionBase::make(6);
    Vector3 origin{}, feature_point{}, leader_end_point{};
    bool is_x_type = false;

    static DimensionOrdinate make(const Vector3& feature_point, const Vector3& leader_end_point, bool is_x_type);
    // The ordinate along the datum axis, never negative.
    double measurement() const;
    // Start, kink, jog end and end point of the leader.
    std::array<Vector3, 4> leader_polyline(double gap, double start_offset,
                                           std::optional<double> start_before_kink) const;
    bool operator==(const DimensionOrdinate&) const = default;
};

struct DimensionArc {
    DimensionBase base = DimensionBase::make(8);
    Vector3 definition_point{}, first_point{}, second_point{}, arc_center{};
    double start_angle = 0, end_angle = 0;
    Vector3 first_leader_point{}, second_leader_point{};
    bool is_partial = false, has_leader = false;
    bool operator==(const DimensionArc&) const = default;
};

struct DimensionLargeRadial {
    DimensionBase base = DimensionBase::make(9);
    Vector3 center{}, chord_point{};
    double leader_length = 0;
    Vector3 jog_point{}, override_center{};
    bool operator==(const DimensionLargeRadial&) const = default;
};

class Dimension {
public:
    using Kind = std::variant<DimensionAligned, DimensionLinear, DimensionRadius, DimensionDiameter,
                              DimensionAngular2Ln, DimensionAngular3Pt, DimensionOrdinate, DimensionArc,
                              DimensionLargeRadial>;

    Dimension() = default;
    template <class T>
        requires std::is_constructible_v<Kind, T&&>
    Dimension(T&& record) : kind_(std::forward<T>(record)) {}  // NOLINT: implicit on purpose

    Kind& kind() { return kind_; }
    const Kind& kind() const { return kind_; }
    const DimensionBase& base() const;
    DimensionBase& base_mut();
    EntityCommon& common() { return base_mut().common; }

    // A length, an angle in degrees, an ordinate or an arc length, by kind.
    double measurement() const;
    std::string_view type_name() const;
    // Around the kind's stored points; text, arrowheads and block geometry stay out.
    BoundingBox3D bounding_box() const;
    // Adds the offset to every point of the record and to the base's definition
    // point copy, text middle point and insertion point.
    void translate(const Vector3& offset);
    bool operator==(const Dimension&) const = default;

private:
    Kind kind_;
};

// The angle of the sector, of the four that two lines through the vertex make,
// that holds the point; none for degenerate or parallel input.
std::optional<double> selected_line_sector_radians(const Vector3& vertex, const Vector3& d1, const Vector3& d2,
                                                   const Vector3& point, const Vector3& normal);

}  // namespace dravix
