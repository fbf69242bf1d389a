// Comparison of record names. Names of layers, linetypes, styles, layouts and
// blocks match ignoring ASCII letter case only: other bytes, those of non-ASCII
// characters included, must be equal as they are.
#pragma once

#include <string_view>

#include "ostrel/base/ascii.hpp"

namespace quorvane::doc {

constexpr bool names_equal(std::string_view a, std::string_view b) { return ostrel::base::equals_ascii_nocase(a, b); }

}  // namespace quorvane::doc
