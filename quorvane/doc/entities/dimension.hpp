// Dimension entities.
//
// A dimension keeps its type with the type's one parameter, its definition
// points, the name of its dimension style and the per-dimension overrides of
// that style, the associations that tie its points to other entities and its
// optional marks. What the points mean depends on the type. Nothing here
// computes dimension geometry: the renderer builds it from these data, or
// draws the stored block when `block` names one.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/entities/dim_assoc.hpp"
#include "quorvane/doc/entities/dim_marks.hpp"
#include "quorvane/doc/entities/dim_overrides.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

class DimKind {
public:
    enum class Kind : std::uint8_t { Linear, Aligned, Angular, Angular3P, Diameter, Radius, Ordinate, ArcLength };

    static constexpr DimKind linear(double rotation) { return DimKind{Kind::Linear, rotation, false}; }
    static constexpr DimKind ordinate(bool x_type) { return DimKind{Kind::Ordinate, 0.0, x_type}; }
    // Any kind without a parameter of its own.
    static constexpr DimKind plain(Kind k) { return DimKind{k, 0.0, false}; }

    constexpr DimKind() = default;  // Linear at angle 0
    constexpr Kind kind() const { return kind_; }
    // The dimension line's angle in radians; 0 unless Linear.
    constexpr double rotation() const { return rotation_; }
    // Ordinate along X (true) or Y; false unless Ordinate.
    constexpr bool x_type() const { return x_type_; }

    constexpr bool operator==(const DimKind&) const = default;

private:
    constexpr DimKind(Kind k, double r, bool x) : kind_(k), rotation_(r), x_type_(x) {}
    Kind kind_ = Kind::Linear;
    double rotation_ = 0.0;
    bool x_type_ = false;
};

struct Dimension {
    DimKind kind;
    geom::Vec3 defpt;
    geom::Vec3 text_mid;
    // The definition points beside `defpt` (DXF groups 13 to 16). What each
    // one is depends on the kind:
    //   linear, aligned: first_measured and second_measured are the origins of
    //     the two extension lines; `defpt` lies on the dimension line.
    //   angular (two lines): the first line runs from first_measured to
    //     second_measured, the second from third_measured to `defpt`;
    //     arc_point lies on the dimension arc.
    //   angular3P: third_measured is the vertex, first_measured and
    //     second_measured lie on the two legs; `defpt` lies on the arc.
    //   diameter: `defpt` and third_measured are the two ends of the measured
    //     diameter.
    //   radius: `defpt` is the centre, third_measured the point on the circle.
    //   ordinate: `defpt` is the origin of the ordinate system,
    //     first_measured the feature point, second_measured the leader's end.
    //   arcLength: third_measured is the centre of the arc, first_measured and
    //     second_measured its ends; `defpt` lies on the dimension arc.
    // A point the kind does not use keeps what it holds and is still written.
    // The JSON keys stay "p13" to "p16".
    geom::Vec3 first_measured;   // group 13
    geom::Vec3 second_measured;  // group 14
    geom::Vec3 third_measured;   // group 15
    geom::Vec3 arc_point;        // group 16
    std::string text;
    std::string style{standard()};
    double measurement = 0.0;
    double text_rotation = 0.0;
    bool user_text_pos = false;
    std::optional<std::string> block;
    geom::Vec3 insertion_point;
    // Dimension-style keys or DIMxxx names to values, applied by DimStyle::with_overrides.
    // Kept as given; keys in byte order, each at most once.
    DimOverrides overrides;
    std::vector<DimAssoc> assoc;
    DimMarks marks;

    bool operator==(const Dimension&) const = default;

    static constexpr std::string_view record_name = "Dimension";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("kind", &Dimension::kind),
                              record::field("defpt", &Dimension::defpt),
                              record::field("textMid", &Dimension::text_mid),
                              record::field("p13", &Dimension::first_measured, dflt),
                              record::field("p14", &Dimension::second_measured, dflt),
                              record::field("p15", &Dimension::third_measured, dflt),
                              record::field("p16", &Dimension::arc_point, dflt),
                              record::field("text", &Dimension::text, dflt),
                              record::field("style", &Dimension::style, dflt),
                              record::field("measurement", &Dimension::measurement, dflt),
                              record::field("textRotation", &Dimension::text_rotation, dflt),
                              record::field("userTextPos", &Dimension::user_text_pos, dflt),
                              record::field("block", &Dimension::block, dflt),
                              record::field("insertionPoint", &Dimension::insertion_point, dflt),
                              record::field("overrides", &Dimension::overrides, dflt | record::skip_none),
                              record::field("assoc", &Dimension::assoc, dflt | record::skip_none),
                              record::field("marks", &Dimension::marks, dflt | record::skip_none));
    }
};

}  // namespace quorvane::doc

// Kinds without a parameter are plain strings ("aligned"); Linear and Ordinate
// are one-key objects: {"linear": {"rotation": r}}, {"ordinate": {"x_type": b}}.
template <>
struct quorvane::record::Codec<quorvane::doc::DimKind> {
    static void write(record::Writer& w, quorvane::doc::DimKind v);
    static nlohmann::json to_value(quorvane::doc::DimKind v);
    static std::expected<quorvane::doc::DimKind, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, quorvane::doc::DimKind v);
};
