// Stored geometric and dimensional constraints, user parameters and the
// drawing's constraint settings.
//
// These are plain records; the solver rebuilds its model from them whenever it
// needs one.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {

enum class DistAxis : std::uint8_t { Aligned, Horizontal, Vertical };

constexpr auto record_enum(DistAxis) {
    return std::array{std::pair{DistAxis::Aligned, std::string_view{"aligned"}},
                      std::pair{DistAxis::Horizontal, std::string_view{"horizontal"}},
                      std::pair{DistAxis::Vertical, std::string_view{"vertical"}}};
}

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

    static constexpr std::string_view record_name = "GeomRef";
    static constexpr auto fields() {
        return record::fields(record::field("handle", &GeomRef::handle),
                              record::field("sub", &GeomRef::sub, record::dflt));
    }
};

struct Constraint {
    std::uint32_t id = 0;
    ConstraintKind kind;
    std::vector<GeomRef> refs;
    std::string name;  // parameter name of a dimensional constraint
    std::string expr;

    bool operator==(const Constraint&) const = default;

    // Stored with the keys in this order; only the name and expression may be missing on reading.
    static constexpr std::string_view record_name = "Constraint";
    static constexpr auto fields() {
        return record::fields(record::field("id", &Constraint::id), record::field("kind", &Constraint::kind),
                              record::field("refs", &Constraint::refs),
                              record::field("name", &Constraint::name, record::dflt),
                              record::field("expr", &Constraint::expr, record::dflt));
    }
};

struct Parameter {
    std::string name;
    std::string expr;
    std::string description;

    bool operator==(const Parameter&) const = default;

    static constexpr std::string_view record_name = "Parameter";
    static constexpr auto fields() {
        return record::fields(record::field("name", &Parameter::name), record::field("expr", &Parameter::expr),
                              record::field("description", &Parameter::description, record::dflt));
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
        constexpr auto d = record::dflt;
        return record::fields(record::field("infer", &S::infer, d),
                              record::field("distanceTolerance", &S::distance_tolerance, d),
                              record::field("angleTolerance", &S::angle_tolerance, d),
                              record::field("autoTypes", &S::auto_types, d),
                              record::field("barsVisible", &S::bars_visible, d),
                              record::field("barExceptions", &S::bar_exceptions, d),
                              record::field("dimsVisible", &S::dims_visible, d),
                              record::field("dimExceptions", &S::dim_exceptions, d),
                              record::field("barTransparency", &S::bar_transparency, d));
    }
};

struct Parametric {
    std::vector<Parameter> parameters;
    ParametricSettings settings;

    bool operator==(const Parametric&) const = default;

    static constexpr std::string_view record_name = "Parametric";
    static constexpr auto fields() {
        return record::fields(record::field("parameters", &Parametric::parameters, record::dflt),
                              record::field("settings", &Parametric::settings, record::dflt));
    }
};

}  // namespace quorvane::doc

// A kind is its lower-case name; a distance is {"distance": axis}.
template <>
struct quorvane::record::Codec<quorvane::doc::ConstraintKind> {
    static void write(record::Writer& w, quorvane::doc::ConstraintKind v);
    static nlohmann::json to_value(quorvane::doc::ConstraintKind v);
    static std::expected<quorvane::doc::ConstraintKind, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, quorvane::doc::ConstraintKind) { return true; }
};

// {"kind": name} with "index" after it for vertices and segments; read also
// as [name, index].
template <>
struct quorvane::record::Codec<quorvane::doc::Sub> {
    static void write(record::Writer& w, const quorvane::doc::Sub& v);
    static nlohmann::json to_value(const quorvane::doc::Sub& v);
    static std::expected<quorvane::doc::Sub, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, const quorvane::doc::Sub&) { return true; }
};
