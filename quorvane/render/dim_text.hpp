// The texts of a dimension: the measured value as the style formats it, the
// decoding of control codes into plain characters and back, and a size
// estimate for frames and backgrounds.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"

namespace quorvane::render::dim::text {

// The value with the style's decimals, separator, prefix and suffix, inside
// the user's text when it has one ("<>" stands for the value; " " shows nothing).
std::string measured_text(const doc::Dimension& dimension, const doc::DimStyle& style, double value);
// Control codes %%c, %%d, %%p and %%% as the characters they stand for.
std::string decode_controls(std::string_view contents);
// A diameter sign becomes "%%c"; a percent sign before another or before a
// diameter sign becomes "%%%".
std::string encode_mtext(std::string_view text);
// Width and height of the contents at `height`: 0.6 height per character of
// the longest line, one height per line; (0, 0) for empty contents.
std::pair<double, double> estimate_size(std::string_view contents, double height, double width_factor);

}  // namespace quorvane::render::dim::text
