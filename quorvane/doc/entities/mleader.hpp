// Multileader entities: leader lines that end at one landing point, a short
// horizontal landing line (the dogleg) and a content, a multiline text or a
// block reference.
//
// The content records are those of the MText and Insert kinds, held here
// without common properties. Text, block, both or neither may be set. The
// style is referenced by name only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/insert.hpp"
#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

struct MLeader {
    // Each begins at its arrow tip; the landing follows its last vertex.
    std::vector<std::vector<geom::Vec3>> leaders;
    // Where every leader line ends and the dogleg begins.
    geom::Vec3 landing;
    // Length of the horizontal line from the landing toward the content.
    double dogleg = 0.0;
    std::optional<MText> text;
    // The multileader style's name.
    std::string style{standard()};
    // In drawing units.
    double arrow_size = 1.0;
    // The leader lines are smooth curves through their points.
    bool spline = false;
    std::optional<Insert> block;

    // The drawn path of each leader line, in order: its vertices and then the
    // landing; with `spline` set and three points or more, the tessellation
    // of a curve fitted through them.
    std::vector<std::vector<geom::Vec2>> leader_paths() const;

    bool operator==(const MLeader&) const = default;

    static constexpr std::string_view record_name = "MLeader";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("leaders", &MLeader::leaders),
                              record::field("landing", &MLeader::landing),
                              record::field("dogleg", &MLeader::dogleg),
                              record::field("text", &MLeader::text, dflt),
                              record::field("style", &MLeader::style, dflt),
                              record::field("arrowSize", &MLeader::arrow_size, dflt),
                              record::field("spline", &MLeader::spline, dflt),
                              record::field("block", &MLeader::block, dflt));
    }
};

}  // namespace quorvane::doc
