// A read-only view of one DXF record's tags (the tags after its group 0) with
// the number, text and point readers that record readers are written with.
// A missing group gives none or the caller's default; nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_shared {

using Tags = std::span<const ostrel::dxf::Tag>;

// One record's tags in file order (the tags after its group 0). Every accessor
// scans the whole view and takes the first tag of the group it asks for.
class RecordView {
public:
    RecordView() = default;
    RecordView(Tags tags) : tags_(tags) {}  // NOLINT: a view of tags is a record view

    Tags tags() const { return tags_; }
    std::size_t size() const { return tags_.size(); }

    // The first tag of a group, or null.
    const ostrel::dxf::Tag* first(std::int32_t code) const;
    bool has(std::int32_t code) const { return first(code) != nullptr; }
    // The real of the first tag of a group; none when the group is absent.
    std::optional<double> f(std::int32_t code) const;
    // The real of the first tag; the default only when the group is absent.
    double fd(std::int32_t code, double dflt) const;
    // The integer of the first tag; none when absent.
    std::optional<std::int64_t> i(std::int32_t code) const;
    std::int64_t id(std::int32_t code, std::int64_t dflt) const;
    // The text of the first tag; none when absent.
    std::optional<std::string> s(std::int32_t code) const;
    // The point of groups c, c + 10 and c + 20 (0 for each absent one).
    geom::Vec3 p(std::int32_t code) const;
    std::vector<double> all_f(std::int32_t code) const;
    // Points pairing every group c with every group c + 10, as many as the shorter list.
    std::vector<geom::Vec2> pts(std::int32_t code) const;
    // The world centre of a view from its centre and target groups and twist (radians).
    geom::Vec2 view_center(std::int32_t center, std::int32_t target, double twist) const;

private:
    Tags tags_;
};

}  // namespace quorvane::io::dxf_shared
