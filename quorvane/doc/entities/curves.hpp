// The records of the simple curve entities: lines, points, circles, arcs,
// ellipses, rays and construction lines.
#pragma once

#include "quorvane/doc/entities/arc.hpp"
#include "quorvane/doc/entities/circle.hpp"
#include "quorvane/doc/entities/ellipse.hpp"
#include "quorvane/doc/entities/line.hpp"
#include "quorvane/doc/entities/point.hpp"
#include "quorvane/doc/entities/ray_line.hpp"
