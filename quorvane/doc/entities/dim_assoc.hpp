// Dimension associativity: which definition point of a dimension follows
// which point of another entity.
//
// The associativity updater moves a named definition point onto the point
// that the snap designates on the entity of the handle, whenever that entity
// changes. A snap that does not fit the entity it names designates nothing.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"
#include "quorvane/doc/store/handle.hpp"

namespace quorvane::doc {

// The point of the referenced entity that a definition point is placed on.
class AssocSnap {
public:
    enum class Kind : std::uint8_t { Start, End, Mid, Center, OnCircle, Intersection, Vertex };

    // Any kind without a parameter of its own.
    static constexpr AssocSnap plain(Kind k) { return AssocSnap{k, 0.0, Handle{}, 0}; }
    // The point of a circle or arc at `angle` radians from its centre.
    static constexpr AssocSnap on_circle(double angle) { return AssocSnap{Kind::OnCircle, angle, Handle{}, 0}; }
    // The crossing of the referenced line with the line `other`, both unbounded.
    static constexpr AssocSnap intersection(Handle other) { return AssocSnap{Kind::Intersection, 0.0, other, 0}; }
    // The zero-based vertex of a lightweight polyline.
    static constexpr AssocSnap vertex(std::uint64_t index) { return AssocSnap{Kind::Vertex, 0.0, Handle{}, index}; }

    constexpr AssocSnap() = default;  // Start
    constexpr Kind kind() const { return kind_; }
    // 0 unless OnCircle.
    constexpr double angle() const { return angle_; }
    // The null handle unless Intersection.
    constexpr Handle other() const { return other_; }
    // 0 unless Vertex.
    constexpr std::uint64_t index() const { return index_; }

    constexpr bool operator==(const AssocSnap&) const = default;

private:
    constexpr AssocSnap(Kind k, double a, Handle o, std::uint64_t i) : kind_(k), angle_(a), other_(o), index_(i) {}
    Kind kind_ = Kind::Start;
    double angle_ = 0.0;
    Handle other_;
    std::uint64_t index_ = 0;
};

struct DimAssoc {
    // "defpt", "p13", "p14", "p15" or "p16"; any other name is kept but ties nothing.
    std::string point;
    Handle handle;
    AssocSnap snap;

    bool operator==(const DimAssoc&) const = default;

    static constexpr std::string_view record_name = "DimAssoc";
    static constexpr auto fields() {
        return record::fields(record::field("point", &DimAssoc::point),
                              record::field("handle", &DimAssoc::handle),
                              record::field("snap", &DimAssoc::snap));
    }
};

}  // namespace quorvane::doc

// Kinds without a parameter are plain strings ("end"); the others are one-key
// objects: {"onCircle": {"angle": a}}, {"intersection": {"other": h}},
// {"vertex": {"index": i}}.
template <>
struct quorvane::record::Codec<quorvane::doc::AssocSnap> {
    static void write(record::Writer& w, quorvane::doc::AssocSnap v);
    static nlohmann::json to_value(quorvane::doc::AssocSnap v);
    static std::expected<quorvane::doc::AssocSnap, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check& c, quorvane::doc::AssocSnap v);
};
