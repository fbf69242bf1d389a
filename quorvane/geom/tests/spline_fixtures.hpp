// Small builders shared by the spline tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "ostrel/base/testing/expect_near.hpp"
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

using ostrel::base::testing::expect_near;

}  // namespace quorvane::geom::fixtures
