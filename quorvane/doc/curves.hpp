// The records of the simple curve entities: lines, points, circles, arcs,
// ellipses, rays and construction lines.
#pragma once

#include "quorvane/doc/arc.hpp"
#include "quorvane/doc/circle.hpp"
#include "quorvane/doc/ellipse.hpp"
#include "quorvane/doc/line.hpp"
#include "quorvane/doc/point.hpp"
#include "quorvane/doc/ray_line.hpp"
