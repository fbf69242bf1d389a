// Which definition points of a dimension the point references of its
// DIMASSOC object stand for, per kind of dimension: the object's bit k and
// its k-th reference belong to the k-th name listed here. The writer numbers
// the references and the reader reads them back by the same list. Radius and
// diameter dimensions tie to their circle or arc instead and list none.
#pragma once

#include <span>
#include <string_view>

#include "quorvane/doc/entities/dimension.hpp"

namespace quorvane::io::dxf_shared {

// Names as `doc::DimAssoc::point` holds them ("p13" ...), in reference order.
std::span<const std::string_view> assoc_point_names(doc::DimKind::Kind kind);

}  // namespace quorvane::io::dxf_shared
