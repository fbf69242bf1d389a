// Kinds that place text or a symbol at a point: single-line text, attribute
// definitions and attributes, shapes of a shape font and feature control
// frames. Their boxes are estimates from the text's length, good enough for
// culling and zoom-to-extents without laying out glyphs. Points of all but the
// frame are object coordinates of the kind's normal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dravix/entities/apart.hpp"
#include "dravix/entities/entity_common.hpp"
#include "dravix/entities/mtext_kind.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

// Estimated width of a text in units of its height: 1 for a wide East Asian
// character, 0.6 for any other (format codes included).
double estimated_text_width(std::string_view text);

struct Text {
    EntityCommon common;
    std::optional<Vector3> alignment_point;
    std::string value;
    std::string style = "Standard";
    Vector3 insertion_point{};
    double height = 1;
    double rotation = 0;  // radians
    double width_factor = 1;
    double oblique_angle = 0;  // radians
    Vector3 normal{0, 0, 1};
    double thickness = 0;
    std::uint16_t text_generation_flags = 0;  // 2 backward, 4 upside down
    std::uint8_t vertical_alignment = 0;      // 0 baseline, 1 bottom, 2 middle, 3 top
    std::uint8_t horizontal_alignment = 0;    // 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Text&) const = default;
};

struct AttributeFlags {
    bool invisible = false, constant = false, verify = false, preset = false;
    bool flag_16 = false, flag_128 = false;

    // Bits 32 and 64 are ignored.
    static AttributeFlags from_bits(std::uint8_t bits);
    std::uint8_t to_bits() const;
    bool operator==(const AttributeFlags&) const = default;
};

// The fields an attribute and its definition share, after the texts that differ.
struct AttributeBody {
    std::string style = "Standard";
    Vector3 insertion_point{};
    Vector3 alignment_point{};
    double height = 2.5;
    double rotation = 0;
    double width_factor = 1;
    double oblique_angle = 0;
    Vector3 normal{0, 0, 1};
    std::optional<Apart<MText>> mtext;  // the content of a multiline attribute
    AttributeFlags flags;
    std::uint16_t text_generation_flags = 0;
    std::uint16_t field_length = 0;
    std::uint16_t line_count = 1;  // one more than the "\P" sequences of the value
    bool is_multiline = false;
    bool lock_position = false;
    std::uint8_t vertical_alignment = 0;
    std::uint8_t multiline_kind = 0;  // 2 attribute, 4 definition, 0 single line
    std::uint8_t horizontal_alignment = 0;
    bool operator==(const AttributeBody&) const = default;
};

struct AttributeEntity : AttributeBody {
    EntityCommon common;
    std::string tag, value;

    static AttributeEntity make(std::string tag, std::string value);
    // Measured by the value; the multiline content plays no part.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const AttributeEntity&) const = default;
};

struct AttributeDefinition : AttributeBody {
    EntityCommon common;
    std::string tag, prompt, default_value;

    static AttributeDefinition make(std::string tag, std::string prompt, std::string default_value);
    // Measured by the default value, never by the tag or prompt.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const AttributeDefinition&) const = default;
};

// The Part-0.59 moves: a world displacement in the normal's object coordinates,
// added to the insertion point and to the alignment point.
void translate_text(Text& t, const Vector3& d);
void translate_attribute_entity(AttributeEntity& a, const Vector3& d);
void translate_attribute_definition(AttributeDefinition& a, const Vector3& d);

struct Shape {
    EntityCommon common;
    std::optional<Handle> style_handle;
    std::string shape_name;
    Vector3 insertion_point{};
    double size = 1;
    double rotation = 0;
    double width_factor = 1;
    double oblique_angle = 0;
    Vector3 normal{0, 0, 1};
    double thickness = 0;
    std::int32_t shape_number = 0;

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Shape&) const = default;
};

// A feature control frame; its points are world coordinates. "^J" separates rows.
struct Tolerance {
    EntityCommon common;
    std::optional<Handle> dimension_style_handle;
    std::string text;
    std::string dimension_style_name = "Standard";
    Vector3 insertion_point{};
    Vector3 direction{1, 0, 0};
    Vector3 normal{0, 0, 1};
    double text_height = 0.18;
    double dimension_gap = 0.09;
    std::uint16_t legacy_value = 0;

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d) { insertion_point = insertion_point + d; }
    bool operator==(const Tolerance&) const = default;
};

}  // namespace dravix
