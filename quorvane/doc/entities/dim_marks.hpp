// The optional decorations of a dimension: oblique extension lines, a jog on
// the dimension line, the jogged form of a radius dimension, breaks cut into
// the dimension's lines and an inspection frame around its text.
//
// The dimension-edit commands add them and the renderer draws them. All are
// absent by default, and a dimension writes its marks only when one is set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// A radius dimension drawn with a shortened, jogged dimension line.
struct JoggedRadius {
    // Where the shortened line starts, standing in for the true centre.
    geom::Vec3 center;
    // Where the jog sits on the dimension line.
    geom::Vec3 jog;

    bool operator==(const JoggedRadius&) const = default;

    static constexpr std::string_view record_name = "JoggedRadius";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("center", &JoggedRadius::center, dflt),
                              record::field("jog", &JoggedRadius::jog, dflt));
    }
};

// A gap cut into the dimension's lines: inside the circle of diameter `size`
// around `at`. A size that is not positive and finite cuts nothing.
struct DimBreak {
    geom::Vec3 at;
    double size = 0.0;
    // Computed where another object crosses the dimension; recomputing the
    // automatic breaks replaces these and keeps the ones placed by hand.
    bool is_auto = false;

    bool operator==(const DimBreak&) const = default;

    static constexpr std::string_view record_name = "DimBreak";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("at", &DimBreak::at, dflt),
                              record::field("size", &DimBreak::size, dflt),
                              record::field("auto", &DimBreak::is_auto, dflt));
    }
};

// The inspection frame around the dimension text.
struct Inspection {
    // 0 round ends, 1 angular ends, 2 no frame.
    std::uint8_t shape = 0;
    // Shown ahead of the dimension text.
    std::string label;
    // Shown after the dimension text.
    std::string rate;

    bool operator==(const Inspection&) const = default;

    static constexpr std::string_view record_name = "Inspection";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("shape", &Inspection::shape, dflt),
                              record::field("label", &Inspection::label, dflt),
                              record::field("rate", &Inspection::rate, dflt));
    }
};

struct DimMarks {
    // Direction of the extension lines of a linear or aligned dimension, in
    // radians; absent: square to the dimension line.
    std::optional<double> oblique;
    // Position of the jog symbol on a linear or aligned dimension line.
    std::optional<geom::Vec3> jog_line;
    // Only a radius dimension is drawn jogged.
    std::optional<JoggedRadius> jogged;
    // In the order they were made.
    std::vector<DimBreak> breaks;
    std::optional<Inspection> inspect;

    // No mark is set. An oblique angle of 0 is a mark.
    bool is_empty() const {
        return !oblique && !jog_line && !jogged && breaks.empty() && !inspect;
    }
    // The name the record writer looks for to leave empty marks out.
    bool empty() const { return is_empty(); }

    bool operator==(const DimMarks&) const = default;

    static constexpr std::string_view record_name = "DimMarks";
    static constexpr auto fields() {
        using record::dflt;
        using record::skip_none;
        return record::fields(record::field("oblique", &DimMarks::oblique, dflt | skip_none),
                              record::field("jogLine", &DimMarks::jog_line, dflt | skip_none),
                              record::field("jogged", &DimMarks::jogged, dflt | skip_none),
                              record::field("breaks", &DimMarks::breaks, dflt | skip_none),
                              record::field("inspect", &DimMarks::inspect, dflt | skip_none));
    }
};

}  // namespace quorvane::doc
