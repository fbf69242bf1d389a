#include "quorvane/doc/entities/hatch_loop.hpp"

#include "quorvane/doc/entities/entity_ops.hpp"

namespace quorvane::doc {

void transform_loops(std::vector<HatchLoop>& loops, const Xform& x) {
    for (HatchLoop& loop : loops) {
        for (geom::PolyVertex& v : loop.vertices) {
            v.p = x.point(v.p);
            if (x.mirror) v.bulge = -v.bulge;
        }
    }
}

}  // namespace quorvane::doc
