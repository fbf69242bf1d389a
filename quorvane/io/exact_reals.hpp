// Numbers written so that reading them back gives the drawing's own bits.
//
// Some values pass through a transform when they are written (a hatch's
// pattern lines are stored in the pattern's frame but written turned and
// scaled; a clip's corners are stored in block coordinates but written in
// world coordinates) and through its inverse when they are read. Rounding
// makes the value read back differ from the one stored in the last places,
// so every save of a file would change it again. Among the few neighbours of
// the computed value (a handful of units in the last place either way), these
// pick the nearest one whose reading back gives exactly the value stored.
// Where no neighbour does (the written form is coarser than the stored one),
// `settled` follows writing and reading until they agree, so that the first
// save already writes what every later save of the file writes.
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "quorvane/geom/vec.hpp"

namespace quorvane::io::exact {

// How far from the computed value the search goes, in units in the last place.
inline constexpr int REACH = 4;

// Where no neighbour reads back exactly, the value is snapped to a grid a
// little coarser than the rounding of the largest term it was computed from
// (`magnitude`), so that writing what is read back lands on the same number.
inline double snapped(double x, double magnitude) {
    const double m = std::abs(magnitude);
    if (!std::isfinite(x) || !std::isfinite(m) || m == 0.0) return x;
    const double grid = std::ldexp(1.0, std::ilogb(m) - 46);
    const double snapped = std::round(x / grid) * grid;
    return std::isfinite(snapped) ? snapped : x;
}

// `x` moved by `steps` units in the last place (negative: downward).
inline double stepped(double x, int steps) {
    const double toward = steps < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    for (int k = 0; k < std::abs(steps); ++k) x = std::nextafter(x, toward);
    return x;
}

// The neighbour of `x` nearest to it for which `back` gives `want` exactly;
// `x` snapped by the largest term's `magnitude` when none does, and `x`
// itself when it is not finite.
template <class Back>
double reading_back(double x, double want, double magnitude, Back back) {
    if (!std::isfinite(x) || back(x) == want) return x;
    for (int d = 1; d <= REACH; ++d) {
        for (const int s : {d, -d}) {
            const double c = stepped(x, s);
            if (std::isfinite(c) && back(c) == want) return c;
        }
    }
    return snapped(x, magnitude);
}

// The same for a point whose two coordinates are read back together: the
// nearest neighbour (by the sum of the steps on both axes) for which `back`
// gives `want` exactly; `p` snapped when none does.
template <class Back>
geom::Vec2 reading_back(geom::Vec2 p, geom::Vec2 want, double magnitude, Back back) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return p;
    const auto hits = [&](geom::Vec2 c) {
        const geom::Vec2 r = back(c);
        return r.x == want.x && r.y == want.y;
    };
    if (hits(p)) return p;
    for (int total = 1; total <= 2 * REACH; ++total) {
        for (int i = -REACH; i <= REACH; ++i) {
            const int rest = total - std::abs(i);
            if (rest < 0 || rest > REACH) continue;
            for (const int j : {rest, -rest}) {
                const geom::Vec2 c{stepped(p.x, i), stepped(p.y, j)};
                if (std::isfinite(c.x) && std::isfinite(c.y) && hits(c)) return c;
                if (rest == 0) break;
            }
        }
    }
    return {snapped(p.x, magnitude), snapped(p.y, magnitude)};
}

// How many times a value is written and read again before the last writing
// is taken as it is.
inline constexpr int SETTLE_ROUNDS = 4;

// `write(value)`, unless reading that back gives another value: then the
// writing of what is read back, until reading gives what was written from.
template <class Value, class Write, class Read>
auto settled(Value value, Write write, Read read) {
    auto written = write(value);
    for (int round = 0; round < SETTLE_ROUNDS; ++round) {
        Value back = read(written);
        if (back == value) break;
        value = std::move(back);
        written = write(value);
    }
    return written;
}

}  // namespace quorvane::io::exact
