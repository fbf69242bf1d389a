#include "quorvane/io/dxf_shared/dim_assoc_points.hpp"

#include <array>

namespace quorvane::io::dxf_shared {

std::span<const std::string_view> assoc_point_names(doc::DimKind::Kind kind) {
    static constexpr std::array<std::string_view, 4> all{"p13", "p14", "p15", "p16"};
    const std::span<const std::string_view> names{all};
    using K = doc::DimKind::Kind;
    switch (kind) {
        case K::Linear:
        case K::Aligned:
        case K::ArcLength: return names.first(2);
        case K::Angular: return names;
        case K::Angular3P: return names.first(3);
        case K::Ordinate: return names.first(1);
        case K::Diameter:
        case K::Radius: return {};
    }
    return {};
}

}  // namespace quorvane::io::dxf_shared
