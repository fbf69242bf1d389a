#include "quorvane/io/dxf_shared/lineweight.hpp"

namespace quorvane::io::dxf_shared {

doc::Lineweight lineweight_of_group(std::int64_t value) {
    const auto n = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF));
    if (n == -3) return doc::Lineweight::Default;
    if (n == -2) return doc::Lineweight::ByBlock;
    if (n >= 0 && n <= 211) return doc::Lineweight::mm100(static_cast<std::uint16_t>(n));
    return doc::Lineweight::ByLayer;
}

}  // namespace quorvane::io::dxf_shared
