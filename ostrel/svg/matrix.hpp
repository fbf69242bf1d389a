// The affine transforms of SVG: six numbers [a, b, c, d, e, f] mapping (x, y)
// to (a·x + c·y + e, b·x + d·y + f).
#pragma once

namespace ostrel::svg {

struct Matrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    // This transform after t: (*this × t) applies t first.
    constexpr Matrix operator*(const Matrix& t) const {
        return {a * t.a + c * t.b, b * t.a + d * t.b, a * t.c + c * t.d,
                b * t.c + d * t.d, a * t.e + c * t.f + e, b * t.e + d * t.f + f};
    }
    constexpr double map_x(double x, double y) const { return a * x + c * y + e; }
    constexpr double map_y(double x, double y) const { return b * x + d * y + f; }

    bool operator==(const Matrix&) const = default;
};

}  // namespace ostrel::svg
