// The polyline family: lightweight, two-dimensional, three-dimensional and plain
// polylines. Each holds its vertices in place; in a file a classic polyline is a
// POLYLINE record followed by VERTEX records and a SEQEND, which the readers fold
// into the vertex list and the writers unfold again. The planar kinds keep object
// coordinates of their normal's plane; the others keep world coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dravix/entities/entity_common.hpp"
#include "dravix/types/geometry.hpp"

namespace dravix {

// Curve and surface fit types with their file values; any other file value is None.
enum class SmoothSurfaceType : std::uint8_t { None = 0, QuadraticBSpline = 5, CubicBSpline = 6, Bezier = 8 };
SmoothSurfaceType smooth_surface_type_from(std::int32_t file_value);

struct LwVertex {
    Vector2 location{};
    double bulge = 0;  // of the segment starting here; 0 is straight
    double start_width = 0, end_width = 0;
    std::int32_t vertex_id = 0;
    bool operator==(const LwVertex&) const = default;
};

struct LwPolyline {
    EntityCommon common;
    std::vector<LwVertex> vertices;
    double constant_width = 0;
    double elevation = 0;  // along the normal, object coordinates
    double thickness = 0;
    Vector3 normal{0, 0, 1};
    bool is_closed = false;
    bool plinegen = false;  // the linetype pattern runs on through the vertices

    // Only the vertices count: a bulge's arc, widths and thickness do not widen the box.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const LwPolyline&) const = default;
};

// Moves a lightweight polyline by a world displacement: the vertices by its
// components on the object axes, the elevation by its component on the normal
// (even when there are no vertices).
void translate_lwpolyline(LwPolyline& p, const Vector3& d);

struct Vertex2D {
    Vector3 location{};  // object coordinates; z used as stored
    double start_width = 0, end_width = 0;
    double bulge = 0;
    double curve_tangent = 0;  // radians
    std::int32_t vertex_id = 0;
    std::uint8_t flags = 0;
    bool operator==(const Vertex2D&) const = default;
};

struct Polyline2D {
    EntityCommon common;
    std::vector<Vertex2D> vertices;
    double start_width = 0, end_width = 0;
    double thickness = 0;
    double elevation = 0;
    Vector3 normal{0, 0, 1};
    std::uint16_t flags = 0;  // bit value 1: closed
    SmoothSurfaceType smooth_type = SmoothSurfaceType::None;

    static Polyline2D make() { return {}; }
    // The elevation is not part of the box: the vertices carry their own z.
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Polyline2D&) const = default;
};

// The flags of a three-dimensional polyline, each one bit of the DXF flag word.
// Bit value 2 (curve-fit vertices added) has no member and is never produced.
struct Polyline3DFlags {
    bool closed = false;               // 1
    bool spline_fit = false;           // 4
    bool is_3d = false;                // 8
    bool polygon_mesh = false;         // 16
    bool closed_n = false;             // 32
    bool polyface_mesh = false;        // 64
    bool continuous_linetype = false;  // 128

    std::uint32_t to_bits() const;
    bool operator==(const Polyline3DFlags&) const = default;
};

struct Vertex3DPolyline {
    std::string layer;  // of the VERTEX record; empty when none is known
    Handle handle{};    // of the VERTEX record; 0 when none
    Vector3 location{};
    std::uint16_t flags = 0;
    bool operator==(const Vertex3DPolyline&) const = default;
};

struct Polyline3D {
    EntityCommon common;
    std::vector<Vertex3DPolyline> vertices;
    double start_width = 0, end_width = 0;
    double elevation = 0;
    Vector3 normal{0, 0, 1};
    Polyline3DFlags flags{};
    SmoothSurfaceType smooth_type = SmoothSurfaceType::None;

    // A new record has only `is_3d` set.
    static Polyline3D make();
    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Polyline3D&) const = default;
};

struct Vertex3D {
    Vector3 location{};
    std::uint8_t flags = 0;
    bool operator==(const Vertex3D&) const = default;
};

// A plain three-dimensional polyline of world points. No reader makes one; code
// that builds a drawing may, and the writers store it as a 3D polyline.
struct Polyline {
    EntityCommon common;
    std::vector<Vertex3D> vertices;
    std::uint16_t flags = 0;  // bit value 1: closed; the others unused

    BoundingBox3D bounding_box() const;
    void translate(const Vector3& d);
    bool operator==(const Polyline&) const = default;
};

}  // namespace dravix
