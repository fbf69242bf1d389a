// Reading the attributes of one SVG element: lengths with their units, the
// transform list, the outermost viewport, the hiding rules and the names of
// layer groups.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ostrel/svg/matrix.hpp"
#include "ostrel/xml/reader.hpp"

namespace ostrel::svg::attributes {

// Millimetres of one CSS pixel.
inline constexpr double PX_MM = 0.26458333333333334;

struct Length {
    double value = 0.0;  // the number times its unit's factor
    std::string_view unit;
};

// A length with its unit; none for text that is no finite number.
std::optional<Length> length_with_unit(std::string_view text);
std::optional<double> length(std::string_view text);
// A numeric attribute as a length; 0 when absent or unreadable.
double num(xml::Attributes attrs, std::string_view name);

// The transform list of an attribute value; none when it is invalid. An empty
// value is the identity.
std::optional<Matrix> transform(std::string_view text);
// The element's own transform, or the identity.
Matrix own_transform(xml::Attributes attrs);

// The matrix that takes the outermost `svg` element's user units to
// millimetres with y up.
Matrix viewport(xml::Attributes attrs);

// Hidden by `display` or by the `style` attribute's display declaration.
bool hidden(xml::Attributes attrs);

// A label turned into a layer name the drawing can hold.
std::string layer_name(std::string_view label);

}  // namespace ostrel::svg::attributes
