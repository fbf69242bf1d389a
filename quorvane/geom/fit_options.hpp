// How a spline is fitted through its fit points: the knot parameterisation that
// spaces the points along the curve, optional end tangent directions and the fit
// tolerance that chooses between interpolation and approximation. Every Spline
// carries one of these so it can be refitted after its fit data is edited, and
// the options travel with the spline in its JSON form.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::geom {

// The order is also the order of the integer codes 0, 1, 2 (the SPLKNOTS header
// variable stores the code).
enum class KnotParam { Chord, SqrtChord, Uniform };

// Names of the JSON form, exact case. The reader also takes the map form {"Uniform": null}.
constexpr auto record_enum(KnotParam) {
    return std::array{std::pair{KnotParam::Chord, std::string_view{"Chord"}},
                      std::pair{KnotParam::SqrtChord, std::string_view{"SqrtChord"}},
                      std::pair{KnotParam::Uniform, std::string_view{"Uniform"}}};
}

// Reads a typed or stored parameterisation ("0", "c", "chord", "sqrt",
// "centripetal", "uniform", ...); blanks around it and ASCII case are ignored.
// No value when the text is not one of the accepted words.
std::optional<KnotParam> parse_knot_param(std::string_view text);

struct FitOptions {
    KnotParam knots = KnotParam::Chord;
    // Only the direction matters; the fit normalises them.
    std::optional<Vec2> start_tangent;
    std::optional<Vec2> end_tangent;
    // 0, negative or not finite: pass through every fit point; above 0: the fit
    // may approximate, keeping every fit point within this distance.
    double tolerance = 0.0;

    static constexpr std::string_view record_name = "FitOptions";
    static constexpr auto fields() {
        return record::fields(record::field("knots", &FitOptions::knots, record::dflt),
                              record::field("start_tangent", &FitOptions::start_tangent, record::dflt),
                              record::field("end_tangent", &FitOptions::end_tangent, record::dflt),
                              record::field("tolerance", &FitOptions::tolerance, record::dflt));
    }
    bool operator==(const FitOptions&) const = default;
};

}  // namespace quorvane::geom
