// The path geometry the PDF library draws with: 2D affine transforms of 32-bit floats,
// rectangles, and paths of move, line, quadratic, cubic and close segments.
#pragma once

#include <cmath>
#include <optional>
#include <vector>

namespace ostrel::varnic {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Maps (x, y) to (sx x + kx y + tx, ky x + sy y + ty). Written to PDF as sx ky kx sy tx ty.
struct Transform {
    float sx = 1, ky = 0, kx = 0, sy = 1, tx = 0, ty = 0;
    bool operator==(const Transform&) const = default;

    static Transform translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Transform scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    static Transform row(float sx, float ky, float kx, float sy, float tx, float ty) {
        return {sx, ky, kx, sy, tx, ty};
    }
    bool is_identity() const { return *this == Transform{}; }
    // this × t: t applies first.
    Transform pre_concat(const Transform& t) const;
    Point apply(Point p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }
    std::optional<Transform> invert() const;
};

// left, top, right, bottom; y may grow downwards (surface space) or upwards (PDF space).
struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool is_valid() const;
    Rect transformed(const Transform& t) const;
    static Rect from_points(Point a, Point b);
};

class Path {
public:
    enum class Verb : unsigned char { Move, Line, Quad, Cubic, Close };
    struct Segment {
        Verb verb;
        Point p[3];
    };

    Path& move_to(float x, float y);
    Path& line_to(float x, float y);
    Path& quad_to(float cx, float cy, float x, float y);
    Path& cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    Path& close();
    static Path rect(float x, float y, float w, float h);

    const std::vector<Segment>& segments() const { return segs_; }
    bool empty() const { return segs_.empty(); }
    // Bounds of every point, control points included; none for an empty path.
    std::optional<Rect> bounds() const;
    Path transformed(const Transform& t) const;
    bool is_finite() const;

private:
    std::vector<Segment> segs_;
};

enum class FillRule : unsigned char { NonZero, EvenOdd };
enum class LineCap : unsigned char { Butt, Round, Square };
enum class LineJoin : unsigned char { Miter, Round, Bevel };

}  // namespace ostrel::varnic
