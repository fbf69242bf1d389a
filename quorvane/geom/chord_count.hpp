// How many chords a circular or elliptical curve needs so that no chord strays
// more than a tolerance from the curve. Shared by every tessellation of round
// curves so that circles, arcs, ellipses and polyline arcs look alike.
#pragma once

#include <cstddef>

namespace quorvane::geom {

// Upper bound of chords for one curve.
inline constexpr std::size_t MAX_CHORDS = 4096;

// Chords for a circle or arc of radius R over `sweep` radians: 1 to 4096, and 1
// when the radius is degenerate or anything is not finite.
std::size_t arc_chord_count(double radius, double tolerance, double sweep);
// Chords for an ellipse of major length R: 8 to 4096, 8 when degenerate.
std::size_t ellipse_chord_count(double major_len, double tolerance, double sweep);

}  // namespace quorvane::geom
