// Multiline entities: a band of parallel element lines along one vertex path.
//
// Every multiline carries its own full copy of its style, so that its look
// does not change when the drawing's style of that name is edited or removed;
// all geometry reads that copy. Element e at vertex i lies at the vertex plus
// the vertex's miter times the element's justified, scaled offset.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/base/record.hpp"
#include "quorvane/doc/entities/entity_ops.hpp"
#include "quorvane/doc/entities/mline_geometry.hpp"
#include "quorvane/doc/styles/mline_style.hpp"
#include "quorvane/geom/polyline.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::doc {

// Which line of the band runs through the vertices.
enum class MLineJust : std::uint8_t {
    Top,     // the element with the largest offset
    Zero,    // offset 0
    Bottom,  // the element with the smallest offset
};

constexpr auto record_enum(MLineJust) {
    return std::array{std::pair{MLineJust::Top, std::string_view{"top"}},
                      std::pair{MLineJust::Zero, std::string_view{"zero"}},
                      std::pair{MLineJust::Bottom, std::string_view{"bottom"}}};
}

// A gap in one element along the segment that starts at the vertex holding it.
struct MLineCut {
    // Into the elements of the multiline's style copy, in stored order.
    std::uint64_t element = 0;
    // Distances along the element's line on this segment from the element's
    // point at the vertex; `start` may exceed `end`.
    double start = 0.0;
    double end = 0.0;

    bool operator==(const MLineCut&) const = default;

    static constexpr std::string_view record_name = "MLineCut";
    static constexpr auto fields() {
        return record::fields(record::field("element", &MLineCut::element),
                              record::field("start", &MLineCut::start),
                              record::field("end", &MLineCut::end));
    }
};

struct MLineVertex {
    // Only x and y take part in the geometry.
    geom::Vec3 p;
    // The cuts of the last vertex of an open multiline belong to no segment.
    std::vector<MLineCut> cuts;

    bool operator==(const MLineVertex&) const = default;

    static constexpr std::string_view record_name = "MLineVertex";
    static constexpr auto fields() {
        return record::fields(record::field("p", &MLineVertex::p),
                              record::field("cuts", &MLineVertex::cuts, record::dflt | record::skip_none));
    }
};

struct MLine {
    // The name of the drawing's style it was made with.
    std::string style;
    // Its own copy of that style.
    MLineStyle def = MLineStyle::default_style();
    // Factor on every element offset; its sign gives the side. Not finite: 1.
    double scale = 1.0;
    MLineJust justification = MLineJust::Top;
    bool closed = false;
    bool no_start_caps = false;
    bool no_end_caps = false;
    std::vector<MLineVertex> vertices;

    // A multiline along `points` (z 0, no cuts) with its own copy of `style`,
    // taken as given: callers pass corrected styles.
    static MLine make(const MLineStyle& style, std::span<const geom::Vec2> points, bool closed, MLineJust just,
                      double scale);

    // None below two vertices; else one per vertex pair, and the closing one when closed.
    std::size_t segment_count() const;
    // Unit direction of each segment, (0, 0) for one of length 1e-9 or less.
    std::vector<geom::Vec2> directions() const;
    // One per vertex: the vector that, times an element's offset, places the
    // element at that vertex.
    std::vector<geom::Vec2> miters() const;
    // The justified, scaled offset of each element of `def`, in stored order.
    std::vector<double> offsets() const;
    // What is drawn; empty below two vertices or with a vertex that is not finite.
    MLineGeometry geometry() const;
    // The element pieces of `geometry` as straight segments, then its caps and
    // joints; the fill is left out.
    std::vector<geom::Segment> segments() const;

    bool operator==(const MLine&) const = default;

    static constexpr std::string_view record_name = "MLine";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("style", &MLine::style),
                              record::field("def", &MLine::def, dflt),
                              record::field("scale", &MLine::scale, dflt),
                              record::field("justification", &MLine::justification, dflt),
                              record::field("closed", &MLine::closed, dflt),
                              record::field("noStartCaps", &MLine::no_start_caps, dflt),
                              record::field("noEndCaps", &MLine::no_end_caps, dflt),
                              record::field("vertices", &MLine::vertices));
    }
};

}  // namespace quorvane::doc
