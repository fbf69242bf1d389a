// The operations every entity kind answers: transformation by a plane matrix,
// scaling of stored z values about a base, grip points and decomposition into
// plain primitives.
//
// Each kind implements them as free overloads in its own source file, with the
// signatures below; EntityKind dispatches over its alternatives to them. Kinds
// that share a record (Ray/XLine, Solid/Trace) share the overloads, except the
// primitives of rays and construction lines, which differ by a flag.
#pragma once

#include <variant>
#include <vector>

#include "quorvane/geom/angle.hpp"
#include "quorvane/geom/curve.hpp"
#include "quorvane/geom/mat.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/spline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// One plain geometric piece of an entity's plan shape.
struct Prim {
    // A bounded straight or circular piece.
    struct Seg {
        geom::Segment seg;
        bool operator==(const Seg&) const = default;
    };
    struct Circle {
        geom::Vec2 center;
        double radius = 0.0;
        bool operator==(const Circle&) const = default;
    };
    // A full ellipse or an elliptical arc.
    struct Ellipse {
        geom::Ellipse ellipse;
        bool operator==(const Ellipse&) const = default;
    };
    struct Spline {
        geom::Spline spline;
        bool operator==(const Spline&) const = default;
    };
    struct Point {
        geom::Vec2 p;
        bool operator==(const Point&) const = default;
    };
    // An infinite line through `base`, or a ray from it when `ray` is set;
    // `dir` is of unit length or zero.
    struct RayLine {
        geom::Vec2 base;
        geom::Vec2 dir;
        bool ray = false;
        bool operator==(const RayLine&) const = default;
    };
    // Closed: the last point joins the first.
    struct Polygon {
        std::vector<geom::Vec2> points;
        bool operator==(const Polygon&) const = default;
    };

    std::variant<Seg, Circle, Ellipse, Spline, Point, RayLine, Polygon> kind;

    static Prim line(geom::Vec2 a, geom::Vec2 b) { return {Seg{geom::Segment::line(a, b)}}; }
    static Prim point(geom::Vec2 p) { return {Point{p}}; }

    bool operator==(const Prim&) const = default;
};

// A plane matrix with the quantities every kind's transformation uses, derived
// once. Lengths scale by the single factor `s` whatever their direction, so a
// non-uniform matrix acts on lengths as the similarity of that scale.
struct Xform {
    geom::Mat3 m;
    double det = 1.0;      // a*d - b*c
    double s = 1.0;        // sqrt(|det|)
    double rot = 0.0;      // direction of the image of the x axis, in [0, 2*pi)
    bool mirror = false;   // det < 0; a singular matrix does not mirror

    explicit Xform(const geom::Mat3& matrix);

    geom::Vec2 point(geom::Vec2 p) const { return m.apply(p); }
    // x and y mapped, z kept.
    geom::Vec3 point(geom::Vec3 p) const;
    // The linear part only, no translation.
    geom::Vec2 vec(geom::Vec2 v) const { return m.apply_dir(v); }
};

// Moves stored z values about a base: z -> base + factor * (z - base).
struct ZScale {
    double base = 0.0;
    double factor = 1.0;

    double operator()(double z) const { return base + factor * (z - base); }
    void apply(geom::Vec3& p) const { p.z = (*this)(p.z); }
};

// Angles are normalised with geom::norm_angle (quorvane/geom/angle.hpp).
// The midpoint of two points, computed so that it cannot overflow.
geom::Vec2 midpoint(geom::Vec2 a, geom::Vec2 b);
// The mid angle of a counter-clockwise arc from `start` to `end` as grips take it:
// both normalised, start + sweep / 2, or start + pi when the ends coincide.
double arc_mid_angle(double start, double end);

// The records of the kinds (each in its own header).
struct Line;
struct Point;
struct Circle;
struct Arc;
struct Ellipse;
struct LwPolyline;
struct Polyline3d;
struct Helix;
struct RayLine;
struct Text;
struct MText;
struct Attrib;
struct Insert;
struct Dimension;
struct MLine;
struct Leader;
struct MLeader;
struct Hatch;
struct Solid;
struct Face3d;
struct PolyfaceMesh;
struct Region;
struct Viewport;
struct Image;
struct Wipeout;
struct Table;
struct Tolerance;
struct Unknown;

// Per-kind overloads. `grips` and `prims` append to `out` (they do not clear it).
// Attrib is the AttDef kind and also each attribute of an Insert; Solid serves
// both Solid and Trace, RayLine both Ray and XLine.
void transform(Line& k, const Xform& x);
void scale_heights(Line& k, const ZScale& z);
void grips(const Line& k, std::vector<geom::Vec2>& out);

void transform(Point& k, const Xform& x);
void scale_heights(Point& k, const ZScale& z);
void grips(const Point& k, std::vector<geom::Vec2>& out);

void transform(Circle& k, const Xform& x);
void scale_heights(Circle& k, const ZScale& z);
void grips(const Circle& k, std::vector<geom::Vec2>& out);

void transform(Arc& k, const Xform& x);
void scale_heights(Arc& k, const ZScale& z);
void grips(const Arc& k, std::vector<geom::Vec2>& out);

void transform(Ellipse& k, const Xform& x);
void scale_heights(Ellipse& k, const ZScale& z);
void grips(const Ellipse& k, std::vector<geom::Vec2>& out);

void transform(LwPolyline& k, const Xform& x);
void scale_heights(LwPolyline& k, const ZScale& z);
void grips(const LwPolyline& k, std::vector<geom::Vec2>& out);

void transform(Polyline3d& k, const Xform& x);
void scale_heights(Polyline3d& k, const ZScale& z);
void grips(const Polyline3d& k, std::vector<geom::Vec2>& out);

void transform(geom::Spline& k, const Xform& x);
void scale_heights(geom::Spline& k, const ZScale& z);
void grips(const geom::Spline& k, std::vector<geom::Vec2>& out);

void transform(Helix& k, const Xform& x);
void scale_heights(Helix& k, const ZScale& z);
void grips(const Helix& k, std::vector<geom::Vec2>& out);

void transform(RayLine& k, const Xform& x);
void scale_heights(RayLine& k, const ZScale& z);
void grips(const RayLine& k, std::vector<geom::Vec2>& out);

void transform(Text& k, const Xform& x);
void scale_heights(Text& k, const ZScale& z);
void grips(const Text& k, std::vector<geom::Vec2>& out);

void transform(MText& k, const Xform& x);
void scale_heights(MText& k, const ZScale& z);
void grips(const MText& k, std::vector<geom::Vec2>& out);

void transform(Attrib& k, const Xform& x);
void scale_heights(Attrib& k, const ZScale& z);
void grips(const Attrib& k, std::vector<geom::Vec2>& out);

void transform(Insert& k, const Xform& x);
void scale_heights(Insert& k, const ZScale& z);
void grips(const Insert& k, std::vector<geom::Vec2>& out);

void transform(Dimension& k, const Xform& x);
void scale_heights(Dimension& k, const ZScale& z);
void grips(const Dimension& k, std::vector<geom::Vec2>& out);

void transform(MLine& k, const Xform& x);
void scale_heights(MLine& k, const ZScale& z);
void grips(const MLine& k, std::vector<geom::Vec2>& out);

void transform(Leader& k, const Xform& x);
void scale_heights(Leader& k, const ZScale& z);
void grips(const Leader& k, std::vector<geom::Vec2>& out);

void transform(MLeader& k, const Xform& x);
void scale_heights(MLeader& k, const ZScale& z);
void grips(const MLeader& k, std::vector<geom::Vec2>& out);

void transform(Hatch& k, const Xform& x);
void scale_heights(Hatch& k, const ZScale& z);
void grips(const Hatch& k, std::vector<geom::Vec2>& out);

void transform(Solid& k, const Xform& x);
void scale_heights(Solid& k, const ZScale& z);
void grips(const Solid& k, std::vector<geom::Vec2>& out);

void transform(Face3d& k, const Xform& x);
void scale_heights(Face3d& k, const ZScale& z);
void grips(const Face3d& k, std::vector<geom::Vec2>& out);

void transform(PolyfaceMesh& k, const Xform& x);
void scale_heights(PolyfaceMesh& k, const ZScale& z);
void grips(const PolyfaceMesh& k, std::vector<geom::Vec2>& out);

void transform(Region& k, const Xform& x);
void scale_heights(Region& k, const ZScale& z);
void grips(const Region& k, std::vector<geom::Vec2>& out);

void transform(Viewport& k, const Xform& x);
void scale_heights(Viewport& k, const ZScale& z);
void grips(const Viewport& k, std::vector<geom::Vec2>& out);

void transform(Image& k, const Xform& x);
void scale_heights(Image& k, const ZScale& z);
void grips(const Image& k, std::vector<geom::Vec2>& out);

void transform(Wipeout& k, const Xform& x);
void scale_heights(Wipeout& k, const ZScale& z);
void grips(const Wipeout& k, std::vector<geom::Vec2>& out);

void transform(Table& k, const Xform& x);
void scale_heights(Table& k, const ZScale& z);
void grips(const Table& k, std::vector<geom::Vec2>& out);

void transform(Tolerance& k, const Xform& x);
void scale_heights(Tolerance& k, const ZScale& z);
void grips(const Tolerance& k, std::vector<geom::Vec2>& out);

void transform(Unknown& k, const Xform& x);
void scale_heights(Unknown& k, const ZScale& z);
void grips(const Unknown& k, std::vector<geom::Vec2>& out);


void prims(const Line& k, std::vector<Prim>& out);
void prims(const Point& k, std::vector<Prim>& out);
void prims(const Circle& k, std::vector<Prim>& out);
void prims(const Arc& k, std::vector<Prim>& out);
void prims(const Ellipse& k, std::vector<Prim>& out);
void prims(const LwPolyline& k, std::vector<Prim>& out);
void prims(const Polyline3d& k, std::vector<Prim>& out);
void prims(const geom::Spline& k, std::vector<Prim>& out);
void prims(const Helix& k, std::vector<Prim>& out);
// `ray` is true for the Ray kind and false for XLine.
void prims(const RayLine& k, bool ray, std::vector<Prim>& out);
void prims(const Text& k, std::vector<Prim>& out);
void prims(const MText& k, std::vector<Prim>& out);
void prims(const Attrib& k, std::vector<Prim>& out);
void prims(const Insert& k, std::vector<Prim>& out);
void prims(const Dimension& k, std::vector<Prim>& out);
void prims(const MLine& k, std::vector<Prim>& out);
void prims(const Leader& k, std::vector<Prim>& out);
void prims(const MLeader& k, std::vector<Prim>& out);
void prims(const Hatch& k, std::vector<Prim>& out);
void prims(const Solid& k, std::vector<Prim>& out);
void prims(const Face3d& k, std::vector<Prim>& out);
void prims(const PolyfaceMesh& k, std::vector<Prim>& out);
void prims(const Region& k, std::vector<Prim>& out);
void prims(const Viewport& k, std::vector<Prim>& out);
void prims(const Image& k, std::vector<Prim>& out);
void prims(const Wipeout& k, std::vector<Prim>& out);
void prims(const Table& k, std::vector<Prim>& out);
void prims(const Tolerance& k, std::vector<Prim>& out);
void prims(const Unknown& k, std::vector<Prim>& out);

}  // namespace quorvane::doc
