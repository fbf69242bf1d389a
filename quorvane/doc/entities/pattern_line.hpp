// One line family of a hatch pattern.
//
// A pattern is a set of such families: parallel lines at `angle` through
// `origin`, each next line offset by `delta`, dashed by `dashes` (positive
// lengths drawn, negative ones gaps, zero a dot). Hatches can hold their own
// families so that a pattern travels with the drawing; the pattern library
// reads the same record from pattern files.
//
// The JSON form is always built as a value, so its keys come out in byte
// order ("angle", "dashes", "delta", "origin") also in JSON text; the array
// form takes the values in declaration order.
#pragma once

#include <array>
#include <expected>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

namespace quorvane::doc {

struct PatternLine {
    double angle = 0.0;  // degrees, unlike the other angles of the model
    std::array<double, 2> origin{};
    // From one line of the family to the next: x along the lines, y across them.
    std::array<double, 2> delta{};
    std::vector<double> dashes;

    bool operator==(const PatternLine&) const = default;

    static constexpr std::string_view record_name = "PatternLine";
    static constexpr auto fields() {
        return record::fields(record::field("angle", &PatternLine::angle),
                              record::field("origin", &PatternLine::origin),
                              record::field("delta", &PatternLine::delta),
                              record::field("dashes", &PatternLine::dashes));
    }
};

}  // namespace quorvane::doc

template <>
struct quorvane::record::Codec<quorvane::doc::PatternLine> {
    static void write(record::Writer& w, const quorvane::doc::PatternLine& v);
    static nlohmann::json to_value(const quorvane::doc::PatternLine& v);
    static std::expected<quorvane::doc::PatternLine, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, const quorvane::doc::PatternLine& v);
};
