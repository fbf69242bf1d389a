// The unit rule the built-in libraries share: their values are inches, and a
// drawing whose MEASUREMENT header variable reads as the integer 1 is metric,
// so it receives every length multiplied by 25.4.
#pragma once

namespace quorvane::doc {
class Header;
}

namespace quorvane::doc::library {

inline constexpr double kMmPerInch = 25.4;

// True only when MEASUREMENT is present and reads as the integer 1.
bool is_metric(const Header& header);

}  // namespace quorvane::doc::library
