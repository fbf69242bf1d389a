// The colour values the PDF library paints with, and the colour space each resolves to
// in a content stream.
#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <vector>

#include "ostrel/varnic/hash.hpp"

namespace ostrel::varnic {

struct RegularColor {
    enum class Kind : std::uint8_t { Rgb, Luma, Cmyk };
    Kind kind = Kind::Luma;
    std::array<std::uint8_t, 3> rgb{};
    float luma = 0;
    std::array<float, 4> cmyk{};

    static RegularColor rgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        RegularColor c;
        c.kind = Kind::Rgb;
        c.rgb = {r, g, b};
        return c;
    }
    static RegularColor gray(float l) {
        RegularColor c;
        c.kind = Kind::Luma;
        c.luma = l;
        return c;
    }
    static RegularColor cmyk4(float c_, float m, float y, float k) {
        RegularColor c;
        c.kind = Kind::Cmyk;
        c.cmyk = {c_, m, y, k};
        return c;
    }
    bool operator==(const RegularColor&) const = default;
    // The component values written to a content stream (0 to 1 each).
    std::vector<float> components() const;
    void hash(StableHasher& h) const;
};

using Color = RegularColor;

// A named ink: a tint of 0 to 1, shown as the fallback colour where the ink is missing.
struct SpotColor {
    enum class Colorant : std::uint8_t { None, All, Custom };
    Colorant colorant = Colorant::Custom;
    std::string name;  // Custom
    RegularColor fallback;
    float tint = 1;
    std::string colorant_name() const;
};

}  // namespace ostrel::varnic
