// Annotation scales.
//
// An annotation scale says how many drawing units one paper unit stands for.
// The drawing keeps an ordered list of them, and every annotative entity keeps
// copies of the ones it supports in its common properties.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"

namespace quorvane::doc {

struct AnnoScale {
    std::string name;
    double paper_units = 1.0;
    double drawing_units = 1.0;

    bool operator==(const AnnoScale&) const = default;

    static constexpr std::string_view record_name = "AnnoScale";
    static constexpr auto fields() {
        return record::fields(record::field("name", &AnnoScale::name),
                              record::field("paperUnits", &AnnoScale::paper_units),
                              record::field("drawingUnits", &AnnoScale::drawing_units));
    }
};

// "1:1" ... "1:100", then "2:1" ... "100:1": seventeen scales.
std::vector<AnnoScale> metric_scales();
// The metric scales followed by the fifteen architectural ones, 1/128" = 1'-0" to 6" = 1'-0".
std::vector<AnnoScale> imperial_scales();

}  // namespace quorvane::doc
