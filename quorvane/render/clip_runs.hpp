// Joins the clipped pieces of consecutive segments into connected runs.
#pragma once

#include <vector>

#include "quorvane/geom/vec.hpp"

namespace quorvane::render::clip {

class RunAssembly {
public:
    // A piece starting where the current run ends extends it; any other starts a new run.
    void piece(geom::Vec2 a, geom::Vec2 b);
    // Ends the current run; runs of fewer than two points are dropped.
    void close();
    std::vector<std::vector<geom::Vec2>> finish();

private:
    std::vector<geom::Vec2> current_;
    std::vector<std::vector<geom::Vec2>> runs_;
};

}  // namespace quorvane::render::clip
