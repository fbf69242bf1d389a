// The colour vocabulary of the whole program. Every entity, layer, dimension
// style and cell style stores one `Color`; the renderer turns it into `Rgb`
// through `Color::resolve`, the user interface shows and reads it through
// `Color::name` and `Color::parse`, and colour-dependent plot styles find the
// index of a true colour through `nearest_aci`.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

namespace quorvane::color {

// Red, green and blue, 8 bits each.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // Six hex digits with an optional leading "#", whitespace around allowed.
    static std::optional<Rgb> parse_hex(std::string_view text);

    bool operator==(const Rgb&) const = default;
};

// The 256-entry colour-index table, entry n for colour number n.
using Palette = std::array<Rgb, 256>;

// Computes the table; `palette()` keeps the one process-wide copy.
Palette build_palette();

// The process-wide table, built once on first use (thread-safe).
const Palette& palette();

// The colour number 1..255 nearest to `c`; on a tie the lower number wins.
std::uint8_t nearest_aci(Rgb c);

class Color {
public:
    struct ByLayer {
        bool operator==(const ByLayer&) const = default;
    };
    struct ByBlock {
        bool operator==(const ByBlock&) const = default;
    };
    struct Index {
        std::uint8_t n = 7;
        bool operator==(const Index&) const = default;
    };
    struct True {
        Rgb rgb;
        bool operator==(const True&) const = default;
    };
    // Variant order is part of the model: ByLayer, ByBlock, Index, True.
    using Value = std::variant<ByLayer, ByBlock, Index, True>;

    constexpr Color() = default;  // ByLayer
    constexpr Color(Value v) : value_(v) {}

    static constexpr Color by_layer() { return Color{ByLayer{}}; }
    static constexpr Color by_block() { return Color{ByBlock{}}; }
    static constexpr Color index(std::uint8_t n) { return Color{Index{n}}; }
    static constexpr Color true_color(Rgb c) { return Color{True{c}}; }
    static constexpr Color true_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Color{True{Rgb{r, g, b}}};
    }

    bool is_by_layer() const { return std::holds_alternative<ByLayer>(value_); }
    bool is_by_block() const { return std::holds_alternative<ByBlock>(value_); }
    std::optional<std::uint8_t> as_index() const;
    std::optional<Rgb> as_true() const;

    const Value& value() const { return value_; }

    // Text typed by a user: names, "color N", plain numbers, "#RRGGBB", "r,g,b".
    static std::optional<Color> parse(std::string_view text);

    // Display text: "ByLayer", "Red", "Color 8", "255,128,0", ...
    std::string name() const;

    // The colour to draw with; ByLayer/ByBlock look one level deep only.
    Rgb resolve(const Color& layer, const Color& block) const;

    bool operator==(const Color&) const = default;

private:
    Value value_{ByLayer{}};
};

// Colours are read in three settings: from JSON text, from a parsed JSON
// value, and from content that an enclosing reader has taken in whole before
// sorting out its keys (the entity JSON form and the records inside an
// entity). They differ in one point only: in the last, the pair form may also
// name the kind by its number in declaration order, so [2, 7] is index 7 there
// and refused elsewhere. Such a reader holds one of these while it reads;
// scopes nest, and each thread has its own.
class ContentReading {
public:
    ContentReading();
    ~ContentReading();
    ContentReading(const ContentReading&) = delete;
    ContentReading& operator=(const ContentReading&) = delete;

    // Whether the calling thread is inside such a scope.
    static bool active();
};

}  // namespace quorvane::color

namespace quorvane::record {
class Writer;
}

// Rgb is the array [r, g, b]. Color is adjacently tagged: {"kind":"index","value":5},
// {"kind":"true","value":[1,2,3]}, {"kind":"byLayer"}; the reader also takes the
// pair form ["index", 5] and a kind written as {"index": null}; see ContentReading
// for the one shape only entity content takes.
template <>
struct quorvane::record::Codec<quorvane::color::Rgb> {
    static void write(record::Writer& w, const quorvane::color::Rgb& v);
    static nlohmann::json to_value(const quorvane::color::Rgb& v);
    static std::expected<quorvane::color::Rgb, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, const quorvane::color::Rgb&) { return true; }
};

template <>
struct quorvane::record::Codec<quorvane::color::Color> {
    static void write(record::Writer& w, const quorvane::color::Color& v);
    static nlohmann::json to_value(const quorvane::color::Color& v);
    static std::expected<quorvane::color::Color, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, const quorvane::color::Color&) { return true; }
};
