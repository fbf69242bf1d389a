// Small builders shared by the spline tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "quorvane/geom/spline.hpp"

namespace quorvane::geom::fixtures {

inline Spline make(std::size_t degree, std::vector<double> knots, std::vector<Vec2> control,
                   std::vector<double> weights = {}) {
    Spline s;
    s.degree = degree;
    s.knots = std::move(knots);
    s.control = std::move(control);
    s.weights = std::move(weights);
    return s;
}

inline void expect_near(Vec2 got, Vec2 want, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace quorvane::geom::fixtures
