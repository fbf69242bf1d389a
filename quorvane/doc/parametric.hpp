// Stored geometric and dimensional constraints, user parameters and the
// drawing's constraint settings.
//
// These are plain records; the solver rebuilds its model from them whenever it
// needs one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/handle.hpp"

namespace quorvane::doc {

enum class DistAxis : std::uint8_t { Aligned, Horizontal, Vertical };

class ConstraintKind {
public:
    enum class Kind : std::uint8_t {
        Coincident, Collinear, Concentric, Fix, Parallel, Perpendicular, Horizontal, Vertical, Tangent, Smooth,
        Symmetric, Equal, Distance, Angular, Radius, Diameter
    };

    static constexpr ConstraintKind plain(Kind k) { return ConstraintKind{k, DistAxis::Aligned}; }
    static constexpr ConstraintKind distance(DistAxis a) { return ConstraintKind{Kind::Distance, a}; }

    constexpr ConstraintKind() = default;
    constexpr Kind kind() const { return kind_; }
    constexpr DistAxis axis() const { return axis_; }  // Aligned unless Distance

    constexpr bool operator==(const ConstraintKind&) const = default;

private:
    constexpr ConstraintKind(Kind k, DistAxis a) : kind_(k), axis_(a) {}
    Kind kind_ = Kind::Coincident;
    DistAxis axis_ = DistAxis::Aligned;
};

// The part of an entity a reference means; `index` counts only for Vertex and Segment.
struct Sub {
    enum class Kind : std::uint8_t { Whole, Start, End, Mid, Center, Vertex, Segment };
    Kind kind = Kind::Whole;
    std::uint32_t index = 0;

    bool operator==(const Sub&) const = default;
};

struct GeomRef {
    Handle handle;
    Sub sub;

    bool operator==(const GeomRef&) const = default;
};

struct Constraint {
    std::uint32_t id = 0;
    ConstraintKind kind;
    std::vector<GeomRef> refs;
    std::string name;  // parameter name of a dimensional constraint
    std::string expr;

    bool operator==(const Constraint&) const = default;
};

struct Parameter {
    std::string name;
    std::string expr;
    std::string description;

    bool operator==(const Parameter&) const = default;

    static constexpr std::string_view record_name = "Parameter";
    static constexpr auto fields() {
        return record::fields(record::field("name", &Parameter::name), record::field("expr", &Parameter::expr),
                              record::field("description", &Parameter::description));
    }
};

struct ParametricSettings {
    bool infer = false;
    double distance_tolerance = 0.05;
    double angle_tolerance = 1.0;  // degrees
    std::vector<std::string> auto_types{"Coincident", "Collinear",  "Parallel", "Perpendicular", "Horizontal",
                                        "Vertical",   "Tangent",    "Concentric", "Equal"};
    bool bars_visible = true;
    std::vector<Handle> bar_exceptions;
    bool dims_visible = true;
    std::vector<Handle> dim_exceptions;
    std::uint8_t bar_transparency = 50;

    bool operator==(const ParametricSettings&) const = default;

    static constexpr std::string_view record_name = "ParametricSettings";
    static constexpr auto fields() {
        using S = ParametricSettings;
        return record::fields(record::field("infer", &S::infer), record::field("distanceTolerance", &S::distance_tolerance),
                              record::field("angleTolerance", &S::angle_tolerance),
                              record::field("autoTypes", &S::auto_types), record::field("barsVisible", &S::bars_visible),
                              record::field("barExceptions", &S::bar_exceptions),
                              record::field("dimsVisible", &S::dims_visible),
                              record::field("dimExceptions", &S::dim_exceptions),
                              record::field("barTransparency", &S::bar_transparency));
    }
};

struct Parametric {
    std::vector<Parameter> parameters;
    ParametricSettings settings;

    bool operator==(const Parametric&) const = default;

    static constexpr std::string_view record_name = "Parametric";
    static constexpr auto fields() {
        return record::fields(record::field("parameters", &Parametric::parameters),
                              record::field("settings", &Parametric::settings));
    }
};

}  // namespace quorvane::doc
