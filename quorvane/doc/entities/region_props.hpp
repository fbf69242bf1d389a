// Mass properties of a region, as the mass-properties inquiry reports them.
#pragma once

#include <utility>

#include "quorvane/geom/bounds.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct RegionProps {
    geom::Bounds2 bounds;
    double area = 0.0;
    double perimeter = 0.0;
    geom::Vec2 centroid;
    // Second moments about the drawing's X axis (of y squared) and Y axis (of x squared).
    std::pair<double, double> inertia{0.0, 0.0};
    // Of x times y.
    double product = 0.0;
    // The same moments about the axes through the centroid.
    std::pair<double, double> centroid_inertia{0.0, 0.0};
    double centroid_product = 0.0;

    bool operator==(const RegionProps&) const = default;
};

}  // namespace quorvane::doc
