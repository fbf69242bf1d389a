// Reading of numbers typed or stored as text (header variables, override
// values). Only a plain decimal form is accepted, so that text such as "0x10",
// "1,5" or "nan(abc)" never turns into a number by accident.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvane::doc {

// Unicode white space trimmed, then: optional sign; digits with an optional
// point and digits, or a point and digits; optional exponent. "inf",
// "infinity" and "nan" in any case are accepted too. Out-of-range values give
// infinity or zero as their magnitude says.
std::optional<double> parse_decimal(std::string_view text);

// Unicode white space trimmed, then an optional sign and one or more ASCII
// digits whose value fits in 64 bits.
std::optional<std::int64_t> parse_integer(std::string_view text);

}  // namespace quorvane::doc
