// Annotation scales.
//
// An annotation scale says how many drawing units one paper unit stands for
// ("1:100": one unit on paper is a hundred in the drawing). The drawing keeps an
// ordered list of them, and every annotative entity keeps copies of the ones it
// is shown at in its common properties; annotative.hpp turns those into what
// is drawn. Names need not be unique: every lookup takes the first match.
#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

class Drawing;

// Greater than zero and less than infinity; subnormals count, NaN does not.
constexpr bool positive_finite(double v) { return v > 0.0 && v < std::numeric_limits<double>::infinity(); }

struct AnnoScale {
    std::string name;
    double paper_units = 1.0;
    // The drawing units that `paper_units` paper units stand for.
    double drawing_units = 1.0;

    // Stores the numbers as given, usable or not.
    static AnnoScale make(std::string_view name, double paper_units, double drawing_units) {
        return AnnoScale{std::string(name), paper_units, drawing_units};
    }

    // Both numbers and their quotient positive and finite: the quotient can
    // still overflow or underflow.
    bool valid() const {
        return positive_finite(paper_units) && positive_finite(drawing_units) &&
               positive_finite(drawing_units / paper_units);
    }
    // The factor paper sizes are multiplied by in the drawing; 1 for a scale
    // that is not valid.
    double ratio() const { return valid() ? drawing_units / paper_units : 1.0; }

    // Names compare byte for byte here; NaN numbers make scales unequal.
    bool operator==(const AnnoScale&) const = default;

    static constexpr std::string_view record_name = "AnnoScale";
    static constexpr auto fields() {
        return record::fields(record::field("name", &AnnoScale::name),
                              record::field("paperUnits", &AnnoScale::paper_units),
                              record::field("drawingUnits", &AnnoScale::drawing_units));
    }
};

// "1:1" ... "1:100", then "2:1" ... "100:1": seventeen scales, a new list each call.
std::vector<AnnoScale> metric_scales();
// The metric scales followed by the sixteen architectural ones, 1/128" = 1'-0"
// to 1'-0" = 1'-0": thirty-three scales, a new list each call.
std::vector<AnnoScale> imperial_scales();

// The first entry whose name matches `name`, or null. The given name is trimmed
// of Unicode white space, the entries' names are not; only ASCII letters fold.
const AnnoScale* find_anno_scale(std::span<const AnnoScale> list, std::string_view name);
const AnnoScale* anno_scale(const Drawing& d, std::string_view name);

// The scale the header variable CANNOSCALE names: a copy of the first entry of
// the drawing's list matching it (or "1:1" when it is unset or not a text) when
// that entry is valid; otherwise "1:1" with 1 and 1. Always valid.
AnnoScale current_anno_scale(const Drawing& d);

}  // namespace quorvane::doc
