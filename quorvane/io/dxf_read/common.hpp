// The toolbox every DXF entity reader works with: a read-only view of one
// record's tags with its number and point readers, the reader of the groups
// every entity carries, and the object-coordinate-system helpers that bring
// an entity lying in another plane into the world XY plane (the drawing is
// kept in plan view).
//
// Readers never fail: a missing group gives its default, a value that is not
// a finite number reads as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_read {

using ostrel::dxf::Tag;
using Tags = std::span<const Tag>;

// One record's tags in file order (the tags after its group 0). Every accessor
// scans the whole view and takes the first tag of the group it asks for.
class T {
public:
    T() = default;
    T(Tags tags) : tags_(tags) {}  // NOLINT: a view of tags is a record view

    Tags tags() const { return tags_; }
    std::size_t size() const { return tags_.size(); }

    // The first tag of a group, or null.
    const Tag* first(std::int32_t code) const;
    bool has(std::int32_t code) const { return first(code) != nullptr; }
    // The real of the first tag of a group; none when the group is absent.
    std::optional<double> f(std::int32_t code) const;
    // The real of the first tag; the default only when the group is absent.
    double fd(std::int32_t code, double dflt) const;
    // The integer of the first tag; none when absent.
    std::optional<std::int64_t> i(std::int32_t code) const;
    std::int64_t id(std::int32_t code, std::int64_t dflt) const;
    // The text of the first tag; none when absent.
    std::optional<std::string> s(std::int32_t code) const;
    // The point of groups c, c + 10 and c + 20 (0 for each absent one).
    geom::Vec3 p(std::int32_t code) const;
    std::vector<double> all_f(std::int32_t code) const;
    // Points pairing every group c with every group c + 10, as many as the shorter list.
    std::vector<geom::Vec2> pts(std::int32_t code) const;
    // The world centre of a view from its centre and target groups and twist (radians).
    geom::Vec2 view_center(std::int32_t center, std::int32_t target, double twist) const;

private:
    Tags tags_;
};

// A group 370 value, taken as a signed 16-bit number as files store it: -3
// Default, -2 ByBlock, 0 to 211 hundredths of a millimetre, else ByLayer.
doc::Lineweight lineweight(std::int64_t group370);

// Layer, colour, linetype, lineweight, linetype scale, visibility, transparency,
// thickness and extrusion. The rest of `Common` keeps its defaults.
doc::Common common(const T& t);

// A point of the object coordinate system of an extrusion, in world coordinates.
geom::Vec3 ocs_n(geom::Vec3 extrusion, geom::Vec3 p);
// Whether the extrusion lies on the world z axis: such a plane is at most
// mirrored, never tilted, whatever its points, so they need not be made.
inline bool along_z(geom::Vec3 extrusion) { return extrusion.x == 0.0 && extrusion.y == 0.0; }
// Whether the extrusion moves points off their plan position beyond a plain
// mirror (extrusion z below 0).
bool tilted(geom::Vec3 extrusion, std::span<const geom::Vec3> points);
// The points along a bulged run at the elevation, arcs tessellated coarsely.
std::vector<geom::Vec3> run_points(std::span<const geom::PolyVertex> vertices, bool closed, double elevation);
// A tilted run mapped into the world XY plane with straight pieces only, and
// the mean world z as the new elevation.
std::pair<std::vector<geom::PolyVertex>, double> plan_of_tilted(geom::Vec3 extrusion,
                                                                std::span<const geom::PolyVertex> vertices,
                                                                bool closed, double elevation);

// The angle reduced into [0, 2π); a non-finite input, or a result of 2π, gives 0.
double reduced(double a);
// Degrees to radians.
inline constexpr double kDegToRad = 0.017453292519943295;

std::string handle_key(std::string_view s);

}  // namespace quorvane::io::dxf_read
