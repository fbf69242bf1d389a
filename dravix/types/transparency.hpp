// The transparency of an entity: by layer, by block, or an amount of one byte.
#pragma once

#include <cstdint>

namespace dravix {

struct Transparency {
    enum class Kind : std::uint8_t { ByLayer = 0, ByBlock = 1, Amount = 2 };
    Kind kind = Kind::ByLayer;
    std::uint8_t amount = 0;  // Amount only

    static constexpr Transparency by_layer() { return {}; }
    static constexpr Transparency by_block() { return {Kind::ByBlock, 0}; }
    static constexpr Transparency of(std::uint8_t a) { return {Kind::Amount, a}; }
    constexpr bool operator==(const Transparency& o) const {
        return kind == o.kind && (kind != Kind::Amount || amount == o.amount);
    }
};

}  // namespace dravix
