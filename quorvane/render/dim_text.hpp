// The text of a dimension as MText contents: the measured value in the
// style's units with limits or tolerances stacked beside it, alternate units
// in brackets, the style's prefix and suffix (DIMPOST), the user's own text
// around "<>" and the inspection label and rate. Also the conversions of
// those contents into plain characters and back. Every text is capped at
// 64 KiB so a hostile style or override cannot grow it without bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quorvane/doc/entities/dimension.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/render/dim_format.hpp"

namespace quorvane::render::dim::text {

inline constexpr std::size_t MAX_TEXT = 65536;

// The primary number format of a style.
units::LinearFormat primary_format(const doc::DimStyle& style);

// The whole dimension text for a measured value in drawing units; `prefix`
// goes in front of the primary value ("R", "%%c", the arc symbol).
std::string linear_text(const doc::Dimension& dimension, const doc::DimStyle& style, std::string_view prefix,
                        double value);
// The user's text for an already composed value: empty keeps the value, only
// white space suppresses it, otherwise "<>" stands for it; then `inspected`.
std::string user_text(const doc::Dimension& dimension, std::string_view composed);
// DIMPOST applied to a value text: "<>" stands for the value, else it is a suffix.
std::string post(std::string_view post_text, std::string_view value);
std::string bounded_replace(std::string_view templ, std::string_view replacement);
// The inspection label, the text and the rate, the empty ones left out, joined
// by two spaces; the text itself without an inspection.
std::string inspected(std::string_view text, const doc::Dimension& dimension);
// The plain text of a value as the style's primary units show it.
std::string format_linear_value(const doc::DimStyle& style, double value);

// Control codes %%c, %%d, %%p and %%% as the characters they stand for.
std::string decode_controls(std::string_view contents);
// A diameter sign becomes "%%c"; a percent sign before another or before a
// diameter sign becomes "%%%".
std::string encode_mtext(std::string_view text);

}  // namespace quorvane::render::dim::text
