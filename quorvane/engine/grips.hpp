// The geometry of grip editing: how dragging one grip of an object reshapes it,
// the transform of a hot-grip mode from its base point and the cursor, and the
// actions a grip's hover menu offers with their effect. Everything takes an
// entity kind's data and gives new data, or none when the edit is refused; the
// drawing itself is changed by the commands that call these.
//
// Grip numbers are positions in the kind's own grip list (`EntityKind::grips`).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::engine::grips {

using geom::Vec2;

enum class GripAction { AddVertex, RemoveVertex, ToArc, ToLine, Lengthen, Radius };

// The JSON name of an action, and the action a JSON value names: the name as a
// string, or an object with the name as its only key and a null value.
std::string_view action_name(GripAction a);
std::optional<GripAction> action_from_json(const nlohmann::json& j);

// Hot-grip modes, in the order the user cycles through them.
enum class HotMode { Stretch, Move, Rotate, Scale, Mirror };

struct PolyVertexGrip {
    std::size_t index;
    bool operator==(const PolyVertexGrip&) const = default;
};
struct PolySegmentGrip {
    std::size_t index;
    bool operator==(const PolySegmentGrip&) const = default;
};
using PolyGrip = std::variant<std::monostate, PolyVertexGrip, PolySegmentGrip>;

// What a grip number of a polyline stands for: vertex 0, the middle of the first
// segment that is not degenerate, vertex 1, and so on.
PolyGrip poly_grip(const doc::LwPolyline& pl, std::size_t grip);

// The object with grip `grip` dragged to `to`.
std::optional<doc::EntityKind> stretch_grip(const doc::EntityKind& kind, std::size_t grip, Vec2 to);
doc::EntityKind translated(const doc::EntityKind& kind, Vec2 offset);
// The transform of a hot-grip mode; none for stretch and for degenerate input.
std::optional<geom::Mat3> mode_matrix(HotMode mode, Vec2 base, Vec2 cursor);

std::vector<GripAction> grip_actions(const doc::EntityKind& kind, std::size_t grip);
std::optional<doc::EntityKind> grip_action(const doc::EntityKind& kind, std::size_t grip, GripAction action,
                                           std::optional<Vec2> point, std::optional<double> value);

}  // namespace quorvane::engine::grips
