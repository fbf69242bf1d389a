// Colours as the codec's records carry them: by layer, by entity, by block, one of
// the 255 indexed colours, or a true colour. Colour numbers are the file formats'
// integer form (0 by block, 256 by layer, 257 by entity); true colours map to the
// nearest indexed colour for formats and fields that hold only a number.
#pragma once

#include <array>
#include <cstdint>

namespace dravix {

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb8&) const = default;
};

// Red, green and blue of the 256 colour numbers; entry 0 is black.
const std::array<Rgb8, 256>& aci_colors();

class Color {
public:
    enum class Kind : std::uint8_t { ByLayer = 0, ByEntity = 1, ByBlock = 2, Index = 3, Rgb = 4 };

    constexpr Color() = default;
    static constexpr Color by_layer() { return Color(Kind::ByLayer, {}); }
    static constexpr Color by_entity() { return Color(Kind::ByEntity, {}); }
    static constexpr Color by_block() { return Color(Kind::ByBlock, {}); }
    // The caller keeps i within 1..255; from_index is the checked path.
    static constexpr Color index(std::uint8_t i) { return Color(Kind::Index, {i, 0, 0}); }
    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color(Kind::Rgb, {r, g, b}); }

    // Any colour number: negative numbers (a layer switched off) give their
    // magnitude capped at 255; numbers above 257 give index 7.
    static Color from_index(std::int16_t n);

    // The colour number; a true colour gives its nearest indexed colour, the
    // lowest number on a tie.
    std::uint16_t approximate_index() const;

    constexpr Kind kind() const { return kind_; }
    // Index: the number in the first byte; Rgb: red, green, blue.
    constexpr Rgb8 payload() const { return payload_; }

    constexpr bool operator==(const Color& o) const {
        if (kind_ != o.kind_) return false;
        if (kind_ == Kind::Index) return payload_.r == o.payload_.r;
        if (kind_ == Kind::Rgb) return payload_ == o.payload_;
        return true;
    }

private:
    constexpr Color(Kind k, Rgb8 p) : kind_(k), payload_(p) {}
    Kind kind_ = Kind::ByLayer;
    Rgb8 payload_{};
};

}  // namespace dravix
