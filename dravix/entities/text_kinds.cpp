#include "dravix/entities/text_kinds.hpp"


#include "ostrel/base/utf8.hpp"

namespace dravix {
namespace {

bool is_wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// The estimated text box from the insertion point, carried to world coordinates.
BoundingBox3D text_box(std::string_view text, const Vector3& at, double height, double width_factor,
                       const Vector3& normal) {
    const double w = estimated_text_width(text) * height * width_factor;
    return BoundingBox3D::ocs_to_wcs({at, at + Vector3{w, height, 0}}, normal);
}

template <class Attribute>
void translate_attribute(Attribute& a, const Vector3& d) {
    const Vector3 o = object_components(a.normal, d);
    a.insertion_point = a.insertion_point + o;
    a.alignment_point = a.alignment_point + o;
}

std::size_t count_rows(std::string_view text) {
    std::size_t rows = 1;
    for (std::size_t at = text.find("^J"); at != std::string_view::npos; at = text.find("^J", at + 2)) ++rows;
    return rows;
}

}  // namespace

double estimated_text_width(std::string_view text) {
    double width = 0;
    for (std::size_t k = 0; k < text.size();) {
        const auto c = ostrel::base::utf8_at(text, k);
        width += is_wide(c.cp) ? 1.0 : 0.6;
        k += c.len;
    }
    return width;
}

BoundingBox3D Text::bounding_box() const { return text_box(value, insertion_point, height, width_factor, normal); }

void Text::translate(const Vector3& d) { translate_text(*this, d); }

void translate_text(Text& t, const Vector3& d) {
    const Vector3 o = object_components(t.normal, d);
    t.insertion_point = t.insertion_point + o;
    if (t.alignment_point) *t.alignment_point = *t.alignment_point + o;
}

AttributeFlags AttributeFlags::from_bits(std::uint8_t bits) {
    return {.invisible = (bits & 1) != 0, .constant = (bits & 2) != 0, .verify = (bits & 4) != 0,
            .preset = (bits & 8) != 0, .flag_16 = (bits & 16) != 0, .flag_128 = (bits & 128) != 0};
}

std::uint8_t AttributeFlags::to_bits() const {
    return static_cast<std::uint8_t>((invisible ? 1 : 0) | (constant ? 2 : 0) | (verify ? 4 : 0) | (preset ? 8 : 0) |
                                     (flag_16 ? 16 : 0) | (flag_128 ? 128 : 0));
}

AttributeEntity AttributeEntity::make(std::string tag, std::string value) {
    AttributeEntity a;
    a.tag = std::move(tag);
    a.value = std::move(value);
    return a;
}

BoundingBox3D AttributeEntity::bounding_box() const {
    return text_box(value, insertion_point, height, width_factor, normal);
}

void AttributeEntity::translate(const Vector3& d) { translate_attribute_entity(*this, d); }

AttributeDefinition AttributeDefinition::make(std::string tag, std::string prompt, std::string default_value) {
    AttributeDefinition a;
    a.tag = std::move(tag);
    a.prompt = std::move(prompt);
    a.default_value = std::move(default_value);
    return a;
}

BoundingBox3D AttributeDefinition::bounding_box() const {
    return text_box(default_value, insertion_point, height, width_factor, normal);
}

void AttributeDefinition::translate(const Vector3& d) { translate_attribute_definition(*this, d); }

void translate_attribute_entity(AttributeEntity& a, const Vector3& d) { translate_attribute(a, d); }
void translate_attribute_definition(AttributeDefinition& a, const Vector3& d) { translate_attribute(a, d); }

BoundingBox3D Shape::bounding_box() const {
    const double hx = size * width_factor * 0.5, hy = size * 0.5;
    const Vector3& p = insertion_point;
    return BoundingBox3D::ocs_to_wcs({{p.x - hx, p.y - hy, p.z}, {p.x + hx, p.y + hy, p.z + thickness}}, normal);
}

void Shape::translate(const Vector3& d) { insertion_point = insertion_point + object_components(normal, d); }

BoundingBox3D Tolerance::bounding_box() const {
    const double rows = static_cast<double>(count_rows(text));
    const double w = static_cast<double>(text.size()) * text_height * 0.6;
    const double hh = rows * text_height * 0.5;
    const Vector3& p = insertion_point;
    return {{p.x - 0.1 * w, p.y - hh, p.z}, {p.x + w, p.y + hh, p.z}};
}

}  // namespace dravix
