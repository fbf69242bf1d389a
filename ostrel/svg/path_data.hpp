// SVG's compact notations: the number lists of attributes and path data, the
// path data of a `path` element, and the centre form of an elliptical arc.
//
// Path data comes from outside, so the reader works in one pass, without
// recursion, and refuses a path past a fixed number of segments; quadratic
// curves are kept as the cubics they equal, so that readers of the result see
// only three kinds of segment.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrel::svg::path_data {

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

// Every point is absolute, in the path's own user units.
struct Segment {
    struct Line {
        Point to;
        bool operator==(const Line&) const = default;
    };
    struct Cubic {
        Point c1, c2, to;
        bool operator==(const Cubic&) const = default;
    };
    struct Arc {
        bool large_arc = false;
        bool sweep = false;
        double rx = 0.0;  // never negative
        double ry = 0.0;
        double x_axis_rotation = 0.0;  // degrees
        Point to;
        bool operator==(const Arc&) const = default;
    };
    std::variant<Line, Cubic, Arc> kind;

    bool operator==(const Segment&) const = default;
};

// Recorded only when it has at least one segment.
struct Subpath {
    std::vector<Segment> segments;
    Point start;
    bool closed = false;

    bool operator==(const Subpath&) const = default;
};

// The segments and moves one path may hold.
inline constexpr std::size_t MAX_PATH_SEGMENTS = 100'000;

// A reader of numbers over a text, as path data and the number lists of
// attributes write them: separated by blanks or commas, or by nothing where a
// sign or a second point starts the next number ("10-5", "0.5.5").
class Numbers {
public:
    explicit Numbers(std::string_view text) : text_(text) {}

    // The next number; none at the end of the text, before text that is not a
    // number (the position then stays before it), or for a number that cannot
    // be read or is not finite (the position then moves past it).
    std::optional<double> next_num();
    // Moves past blanks and commas.
    void skip_separators();

    std::size_t pos() const { return pos_; }
    void set_pos(std::size_t pos) { pos_ = pos; }
    std::string_view text() const { return text_; }
    bool at_end() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The subpaths of path data, or the error's text.
std::expected<std::vector<Subpath>, std::string> parse_path(std::string_view d);

// An arc in centre form: the radii actually used (scaled up when the ends lie
// too far apart for the given ones), the start angle and the signed sweep.
struct ArcCentre {
    double cx = 0.0;
    double cy = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    double theta1 = 0.0;
    double delta = 0.0;
};

// The centre form of the arc from (x1, y1) to (x2, y2) whose axes are turned by
// phi radians; none when rx or ry is not positive.
std::optional<ArcCentre> elliptical_params(bool large_arc, bool sweep, double x1, double y1, double x2,
                                           double y2, double rx, double ry, double phi);

}  // namespace ostrel::svg::path_data
