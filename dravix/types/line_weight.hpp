// Line weights of the codec's records and their DWG index form, which can hold
// only the standard widths.
#pragma once

#include <cstdint>

namespace dravix {

struct LineWeight {
    enum class Kind : std::uint8_t { ByLayer = 0, ByBlock = 1, Default = 2, Value = 3 };
    Kind kind = Kind::ByLayer;
    std::uint16_t width = 0;  // hundredths of a millimetre; Value only

    static constexpr LineWeight by_layer() { return {Kind::ByLayer, 0}; }
    static constexpr LineWeight by_block() { return {Kind::ByBlock, 0}; }
    static constexpr LineWeight standard() { return {Kind::Default, 0}; }
    static constexpr LineWeight of(std::uint16_t w) { return {Kind::Value, w}; }

    // 29 by layer, 30 by block, 31 default; a standard width gives its place in
    // the list of 24, and any other width 31 (no rounding).
    std::uint8_t to_dwg_index() const;

    constexpr bool operator==(const LineWeight& o) const {
        return kind == o.kind && (kind != Kind::Value || width == o.width);
    }
};

}  // namespace dravix
