// Object snap and polar tracking: alignment paths offered to the cursor while a
// command asks for a point. Polar rays leave the command's base point; rays run
// through points the user acquired by hovering over them (or typed as temporary
// tracking points); the ends of lines, arcs, elliptical arcs and splines extend;
// an acquired line gives rays parallel to it from the base point; and the whole
// line or circle of an object acquired for apparent intersections is a path too.
// When no object snap wins, the cursor goes to where two paths meet, where a path
// meets an object, or onto the nearest path.
//
// The session owns one `Tracker` and drives it once per pointer move; everything
// else here is a plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/snap/search.hpp"
#include "quorvane/engine/snap/snap_hit.hpp"

namespace quorvane::engine::snap::tracking {

// Most polar angles, acquisitions and near paths one move looks at.
inline constexpr std::size_t MAX_POLAR = 360;
inline constexpr std::size_t MAX_ACQUIRED = 7;
inline constexpr std::size_t MAX_NEAR_PATHS = 64;
// How long a point must be hovered before it is acquired or released, seconds.
inline constexpr double HOVER_SECONDS = 0.4;

// POLARMODE bits.
namespace polarmode {
inline constexpr std::uint32_t RELATIVE = 1;      // measure from the last segment
inline constexpr std::uint32_t ALL_ANGLES = 2;    // track acquired points along polar angles
inline constexpr std::uint32_t ADDITIONAL = 4;    // use POLARADDANG
inline constexpr std::uint32_t SHIFT = 8;         // acquire only with Shift
}  // namespace polarmode

using Span = std::pair<double, double>;  // start, end (angles or parameters)

struct PathShape {
    // The curve less its span: an arc's or elliptical arc's extension.
    struct Ellipse {
        std::optional<Span> span;
        Vec2 center;
        Vec2 major;
        double ratio = 1.0;
        bool operator==(const Ellipse&) const = default;
    };
    struct Ray {
        Vec2 origin;
        Vec2 dir;  // unit
        bool operator==(const Ray&) const = default;
    };
    struct Line {
        Vec2 origin;
        Vec2 dir;  // unit
        bool operator==(const Line&) const = default;
    };
    struct Circle {
        std::optional<Span> span;
        Vec2 center;
        double radius = 0.0;
        bool operator==(const Circle&) const = default;
    };
    std::variant<Ellipse, Ray, Line, Circle> shape;

    // The point of the path nearest q; none when it is not finite or not on the path.
    std::optional<Vec2> foot(Vec2 q) const;
    bool contains(Vec2 p) const;
    // The pieces intersections are taken on, always extended.
    std::vector<geom::Segment> segments() const;
    bool is_finite() const;
    // The origin and direction of a ray or line.
    std::optional<std::pair<Vec2, Vec2>> straight() const;
    bool operator==(const PathShape&) const = default;
};

enum class PathKind { Polar, Tracking, Extension, Parallel, Apparent };

struct Path {
    PathShape shape;
    std::string_view label;
    Vec2 anchor;
    PathKind kind = PathKind::Polar;
    bool operator==(const Path&) const = default;
};

struct Acquired {
    struct Object {
        std::optional<PathShape> extension;
        std::string_view label;
        Vec2 point;
    };
    struct Parallel {
        Vec2 point;
        Vec2 dir;  // unit
    };
    struct Apparent {
        PathShape shape;  // a Line or a Circle
        Vec2 point;
    };
    struct Temporary {
        Vec2 point;
    };
    std::variant<Object, Parallel, Apparent, Temporary> value;

    // The same acquisition within the drawing's point tolerance.
    static bool same(const Acquired& a, const Acquired& b);
};

struct Track {
    std::vector<Path> paths;  // one or two
    Vec2 point;
    std::optional<std::string_view> label;  // "Intersection", "Apparent Intersection" or none

    // The anchor and unit direction a typed distance is measured along.
    std::optional<std::pair<Vec2, Vec2>> along() const;
};

// The drafting settings tracking reads, angles in radians.
struct TrackSettings {
    std::vector<double> polar_add_angles;  // POLARADDANG
    double polar_angle = 0.0;              // POLARANG
    std::uint32_t osmode = 0;
    std::uint32_t polarmode = 0;
    bool ortho = false;
    bool polar_tracking = false;   // AUTOSNAP bit 8
    bool object_tracking = false;  // AUTOSNAP bit 16
    double ucs_rotation = 0.0;
};

struct TrackConfig {
    std::vector<double> polar;  // empty when polar tracking is off
    std::vector<double> track;  // the angles of rays through acquired points
    std::uint32_t osmode = 0;
    bool otrack = false;
    bool shift_acquire = false;

    static TrackConfig relative_to(const TrackSettings& s, bool relative_allowed, double angbase,
                                   double last_segment_angle);
};

// The polar angles from `base` in steps of `increment`, then the additional ones,
// normalised, without repeated directions, at most MAX_POLAR.
std::vector<double> polar_angles(std::span<const double> additional, double increment, double base);

// What the cursor would acquire, from the snap hit and the primitives near it.
std::optional<Acquired> candidate_from_prims(const std::optional<SnapHit>& hit, std::uint32_t osmode, bool otrack,
                                             bool has_base, std::span<const doc::Prim> prims, Vec2 cursor,
                                             double capture);
// The same, gathering the primitives itself.
std::optional<Acquired> candidate(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                                  const std::optional<SnapHit>& hit, const TrackConfig& config, bool has_base,
                                  Vec2 cursor, double capture);

struct Tracker {
    std::optional<Acquired> hovering;
    double hover_since = 0.0;
    std::optional<Acquired> last_toggled;
    std::vector<Acquired> acquired;  // oldest first
    std::optional<Track> last_track;

    // Feeds the hovered candidate; true while a hover is pending (ask for a
    // repaint so that it can complete).
    bool hover(const std::optional<Acquired>& candidate, bool shift_acquire, bool shift_held, double now);
    void toggle(const Acquired& value);
    void acquire_temporary(Vec2 point);
    std::vector<Path> paths(const TrackConfig& config, std::optional<Vec2> base) const;
    // `capture` is the aperture, `path_radius` the pull of a path alone.
    std::optional<Track> track(const doc::Drawing& drawing, const doc::Space& space, const IndexQuery* index,
                               const TrackConfig& config, std::optional<Vec2> base, Vec2 cursor, double capture,
                               double path_radius);
};

// The track with its distance along a polar or tracking ray snapped to whole steps.
std::optional<Track> polar_snap(const Track& track, double step);

}  // namespace quorvane::engine::snap::tracking
