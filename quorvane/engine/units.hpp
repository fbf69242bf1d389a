// Reading and writing lengths and angles the way the drawing's unit settings
// say. Inside the program a length is in drawing units and an angle in radians;
// what the user types and reads follows LUNITS/LUPREC (scientific, decimal,
// engineering, architectural, fractional) and AUNITS/AUPREC (degrees, DMS,
// grads, radians, surveyor's bearings), with ANGBASE and ANGDIR deciding where
// angle zero lies and which way angles turn. Feet and inches are read as
// inches: one foot is 12 units.
//
// A "plain number" below is the decimal floating-point grammar (sign, digits,
// point, exponent; "inf" and "nan" included, then refused where a finite value
// is needed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::doc {
class Header;
}

namespace quorvane::engine {

// How a typed direction becomes a world angle.
struct AngleSettings {
    std::int64_t units = 0;  // AUNITS
    double base = 0.0;       // ANGBASE, radians
    double rotation = 0.0;   // the current UCS's X axis, radians in [0, 2π)
    bool clockwise = false;  // ANGDIR

    // AUNITS, ANGBASE and ANGDIR of a header; rotation 0.
    static AngleSettings from_header(const doc::Header& header);

    // The world direction a typed angle gives: "<<<" reads in the drawing's
    // units and "<<" in decimal degrees, both bypassing base and direction.
    std::optional<double> direction(std::string_view text) const;

    bool operator==(const AngleSettings&) const = default;
};

namespace units {

// Linear unit styles (LUNITS); any other value formats as decimal.
inline constexpr std::int64_t SCIENTIFIC = 1;
inline constexpr std::int64_t DECIMAL = 2;
inline constexpr std::int64_t ENGINEERING = 3;
inline constexpr std::int64_t ARCHITECTURAL = 4;
inline constexpr std::int64_t FRACTIONAL = 5;

// Angular unit styles (AUNITS); any other value is decimal degrees.
inline constexpr std::int64_t DEGREES = 0;
inline constexpr std::int64_t DMS = 1;
inline constexpr std::int64_t GRADS = 2;
inline constexpr std::int64_t RADIANS = 3;
inline constexpr std::int64_t SURVEYOR = 4;

// A typed distance: a plain number, or feet and inches ("1'6 1/2", "3/4\"").
std::optional<double> parse_distance(std::string_view text);

// The value in plain decimal notation, rounded half away from zero on its
// shortest decimal digits (2.675 gives 2.68 at two decimals), not on its
// binary value.
std::string fixed(std::int64_t decimals, double value);

std::string format_distance(double value, std::int64_t style, std::int64_t precision);
std::string format_angle(double radians, std::int64_t style, std::int64_t precision);
std::string format_dms(std::int64_t precision, double degrees);

// The value, or 0 when at this precision it would be written as the full turn.
double wrap_full_turn(std::int64_t precision, double value, double full_turn);

struct ParsedAngle {
    double radians = 0.0;
    bool absolute = false;  // a compass letter or bearing: not turned by base or direction
    bool operator==(const ParsedAngle&) const = default;
};

// A typed angle in the given angular style; "g" and "r" suffixes, compass
// letters and bearings ("n45d30'e") are read in every style.
std::optional<ParsedAngle> parse_units(std::string_view text, std::int64_t style);

// Degrees, minutes and seconds ("45d30'15\""), in degrees.
std::optional<double> parse_dms(std::string_view text);

}  // namespace units
}  // namespace quorvane::engine
