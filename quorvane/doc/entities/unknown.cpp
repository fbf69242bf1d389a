#include "quorvane/doc/entities/unknown.hpp"

#include <nlohmann/json.hpp>

#include "quorvane/doc/names.hpp"
#include "quorvane/doc/entities/ole_frame.hpp"

namespace quorvane::doc {

bool Unknown::is_ole_frame() const { return names_equal(dxf_type, "OLE2FRAME"); }

std::optional<record::Error> Unknown::check_tags() const {
    for (const RawTag& t : tags)
        if (t.code == 0)
            return record::err::invalid_value(nlohmann::json(0),
                                              "a group code other than 0 in the tags of an unknown entity");
    return std::nullopt;
}

// Other unknown entities hold nothing the model can move.
void transform(Unknown& k, const Xform& x) {
    if (k.is_ole_frame()) ole_frame_transform(k.tags, x.m);
}

void scale_heights(Unknown&, const ZScale&) {}

void grips(const Unknown&, std::vector<geom::Vec2>&) {}

void prims(const Unknown&, std::vector<Prim>&) {}

}  // namespace quorvane::doc
