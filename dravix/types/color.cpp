#include "dravix/types/color.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dravix {
namespace {

// Channel fractions of hue step h (0..23): the colour wheel in quarter steps.
std::array<double, 3> hue_fractions(int h) {
    double t = (h % 4) / 4.0;
    switch (h / 4) {
        case 0: return {1, t, 0};
        case 1: return {1 - t, 1, 0};
        case 2: return {0, 1, t};
        case 3: return {0, 1 - t, 1};
        case 4: return {t, 0, 1};
        default: return {1, 0, 1 - t};
    }
}

std::array<Rgb8, 256> build_aci() {
    std::array<Rgb8, 256> t{};
    const Rgb8 first[9] = {{255, 0, 0},     {255, 255, 0}, {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                           {255, 0, 255},   {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 9; ++i) t[i + 1] = first[i];
    const double brightness[5] = {255, 204, 153, 127, 76};
    for (int n = 10; n < 250; ++n) {
        int h = (n - 10) / 10, s = (n - 10) % 10;
        double v = brightness[s / 2];
        auto f = hue_fractions(h);
        auto channel = [&](double x) {
            double c = (s % 2 == 0) ? v * x : v * (1 + x) / 2;
            return static_cast<std::uint8_t>(std::floor(c));
        };
        t[n] = {channel(f[0]), channel(f[1]), channel(f[2])};
    }
    const std::uint8_t greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i) t[250 + i] = {greys[i], greys[i], greys[i]};
    return t;
}

}  // namespace

const std::array<Rgb8, 256>& aci_colors() {
    static const std::array<Rgb8, 256> table = build_aci();
    return table;
}

Color Color::from_index(std::int16_t n) {
    if (n == 0) return by_block();
    if (n == 256) return by_layer();
    if (n == 257) return by_entity();
    if (n > 0 && n < 256) return index(static_cast<std::uint8_t>(n));
    if (n < 0) return index(static_cast<std::uint8_t>(std::min(-static_cast<int>(n), 255)));
    return index(7);
}

std::uint16_t Color::approximate_index() const {
    switch (kind_) {
        case Kind::ByLayer: return 256;
        case Kind::ByEntity: return 257;
        case Kind::ByBlock: return 0;
        case Kind::Index: return payload_.r;
        case Kind::Rgb: break;
    }
    const auto& table = aci_colors();
    int best = 1;
    long best_distance = std::numeric_limits<long>::max();
    for (int n = 1; n < 256; ++n) {
        long dr = long(payload_.r) - table[n].r, dg = long(payload_.g) - table[n].g, db = long(payload_.b) - table[n].b;
        long d = dr * dr + dg * dg + db * db;
        if (d == 0) return static_cast<std::uint16_t>(n);
        if (d < best_distance) best_distance = d, best = n;
    }
    return static_cast<std::uint16_t>(best);
}

}  // namespace dravix
