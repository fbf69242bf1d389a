#include "quorvane/color/color.hpp"

#include <cmath>
#include <cstddef>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::color {

namespace {

std::uint8_t channel(double level, double c) {
    double v = std::floor(level * c);
    if (v < 0.0) return 0;
    if (v > 255.0) return 255;
    return static_cast<std::uint8_t>(v);
}

Rgb computed_entry(int n) {
    const int k = n - 10;
    const int sector = k / 40;
    const double t = ((k / 10) % 4) * 0.25;
    const int shade = k % 10;
    double r = 0.0, g = 0.0, b = 0.0;
    switch (sector) {
        case 0: r = 1.0; g = t; b = 0.0; break;
        case 1: r = 1.0 - t; g = 1.0; b = 0.0; break;
        case 2: r = 0.0; g = 1.0; b = t; break;
        case 3: r = 0.0; g = 1.0 - t; b = 1.0; break;
        case 4: r = t; g = 0.0; b = 1.0; break;
        default: r = 1.0; g = 0.0; b = 1.0 - t; break;
    }
    if (shade % 2 == 1) {
        r = r * 0.5 + 0.5;
        g = g * 0.5 + 0.5;
        b = b * 0.5 + 0.5;
    }
    static constexpr double LEVELS[] = {255.0, 204.0, 153.0, 127.0, 76.0};
    const double level = LEVELS[shade / 2];
    return Rgb{channel(level, r), channel(level, g), channel(level, b)};
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Decimal value of an all-digit text, capped so that long runs of digits
// cannot overflow; callers only care whether it is within a small range.
unsigned digits_value(std::string_view s) {
    constexpr unsigned CAP = 100000;
    unsigned v = 0;
    for (char c : s) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > CAP) return CAP;
    }
    return v;
}

std::optional<Color> named(std::string_view s) {
    struct Name {
        std::string_view text;
        Color color;
    };
    static constexpr Name NAMES[] = {
        {"red", Color::index(1)},      {"yellow", Color::index(2)}, {"green", Color::index(3)},
        {"cyan", Color::index(4)},     {"blue", Color::index(5)},   {"magenta", Color::index(6)},
        {"white", Color::index(7)},    {"black", Color::index(7)},  {"bylayer", Color::by_layer()},
        {"byblock", Color::by_block()},
    };
    for (const auto& n : NAMES) {
        if (n.text == s) return n.color;
    }
    return std::nullopt;
}

std::optional<Color> color_word(std::string_view rest) {
    rest = ostrel::base::trim_unicode(rest);
    if (!all_digits(rest)) return std::nullopt;
    unsigned v = digits_value(rest);
    if (v < 1 || v > 255) return std::nullopt;
    return Color::index(static_cast<std::uint8_t>(v));
}

std::optional<Color> plain_number(std::string_view s) {
    unsigned v = digits_value(s);
    if (v == 0) return Color::by_block();
    if (v == 256) return Color::by_layer();
    if (v > 256) return std::nullopt;
    return Color::index(static_cast<std::uint8_t>(v));
}

std::optional<Color> triple(std::string_view s) {
    std::uint8_t parts[3] = {};
    std::size_t count = 0;
    while (true) {
        std::size_t comma = s.find(',');
        std::string_view piece = ostrel::base::trim_unicode(s.substr(0, comma));
        if (count == 3 || !all_digits(piece)) return std::nullopt;
        unsigned v = digits_value(piece);
        if (v > 255) return std::nullopt;
        parts[count++] = static_cast<std::uint8_t>(v);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    if (count != 3) return std::nullopt;
    return Color::true_color(parts[0], parts[1], parts[2]);
}

Rgb resolve_concrete(const Color& c) {
    if (auto rgb = c.as_true()) return *rgb;
    if (auto n = c.as_index()) return palette()[*n];
    return palette()[7];
}

}  // namespace

Palette build_palette() {
    Palette p{};
    static constexpr Rgb FIXED[10] = {{0, 0, 0},     {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                                      {0, 255, 255}, {0, 0, 255},     {255, 0, 255},   {255, 255, 255},
                                      {65, 65, 65},  {128, 128, 128}};
    for (int n = 0; n < 10; ++n) p[n] = FIXED[n];
    for (int n = 10; n < 250; ++n) p[n] = computed_entry(n);
    static constexpr std::uint8_t GREYS[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i) p[250 + i] = Rgb{GREYS[i], GREYS[i], GREYS[i]};
    return p;
}

const Palette& palette() {
    // Function-local static: C++ guarantees one thread builds it while the
    // others wait, and afterwards every reader sees the finished table.
    static const Palette table = build_palette();
    return table;
}

std::uint8_t nearest_aci(Rgb c) {
    const Palette& p = palette();
    int best = 1;
    long best_dist = -1;
    for (int n = 1; n < 256; ++n) {
        const long dr = long{p[n].r} - c.r;
        const long dg = long{p[n].g} - c.g;
        const long db = long{p[n].b} - c.b;
        const long dist = dr * dr + dg * dg + db * db;
        if (best_dist < 0 || dist < best_dist) {
            best = n;
            best_dist = dist;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::optional<Rgb> Rgb::parse_hex(std::string_view text) {
    text = ostrel::base::trim_unicode(text);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    int d[6];
    for (std::size_t i = 0; i < 6; ++i) {
        d[i] = hex_digit(text[i]);
        if (d[i] < 0) return std::nullopt;
    }
    auto byte = [&](int i) { return static_cast<std::uint8_t>(d[i] * 16 + d[i + 1]); };
    return Rgb{byte(0), byte(2), byte(4)};
}

std::optional<std::uint8_t> Color::as_index() const {
    if (const auto* i = std::get_if<Index>(&value_)) return i->n;
    return std::nullopt;
}

std::optional<Rgb> Color::as_true() const {
    if (const auto* t = std::get_if<True>(&value_)) return t->rgb;
    return std::nullopt;
}

std::optional<Color> Color::parse(std::string_view text) {
    const std::string s = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(text));
    const std::string_view v{s};
    if (auto c = named(v)) return c;
    if (v.starts_with("color ")) return color_word(v.substr(6));
    if (all_digits(v)) return plain_number(v);
    if (v.starts_with('#')) {
        if (auto rgb = Rgb::parse_hex(v)) return true_color(*rgb);
        return std::nullopt;
    }
    return triple(v);
}

std::string Color::name() const {
    if (is_by_layer()) return "ByLayer";
    if (is_by_block()) return "ByBlock";
    if (auto n = as_index()) {
        static constexpr std::string_view NAMES[] = {"Red",  "Yellow",  "Green", "Cyan",
                                                     "Blue", "Magenta", "White"};
        if (*n >= 1 && *n <= 7) return std::string{NAMES[*n - 1]};
        return "Color " + std::to_string(*n);
    }
    const Rgb rgb = *as_true();
    return std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," + std::to_string(rgb.b);
}

Rgb Color::resolve(const Color& layer, const Color& block) const {
    if (is_by_layer()) return resolve_concrete(layer);
    if (is_by_block()) return resolve_concrete(block);
    return resolve_concrete(*this);
}

}  // namespace quorvane::color
