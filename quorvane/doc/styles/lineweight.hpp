// Lineweights and transparencies of layers, entities and table cell borders.
//
// Both are small tagged values: "take it from the layer", "take it from the
// enclosing block reference", or an explicit amount. They are kept as a tag and
// a number that is zero for the named alternatives, so that member-wise
// equality is the equality of the tagged value.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/base/finite.hpp"
#include "quorvane/base/record.hpp"
#include "quorvane/base/record_errors.hpp"

namespace quorvane::record {
class Writer;
}

namespace quorvane::doc {

class Lineweight {
public:
    enum class Kind : std::uint8_t { ByLayer, ByBlock, Default, Mm100 };

    static const Lineweight ByLayer;
    static const Lineweight ByBlock;
    static const Lineweight Default;
    // A width in hundredths of a millimetre.
    static constexpr Lineweight mm100(std::uint16_t n) { return Lineweight{Kind::Mm100, n}; }

    constexpr Lineweight() = default;  // ByLayer
    constexpr Kind kind() const { return kind_; }
    // The width; 0 for the named alternatives.
    constexpr std::uint16_t hundredths() const { return mm100_; }

    // "ByLayer", "ByBlock", "Default" or the width such as "0.25 mm".
    std::string name() const;

    // The integer drawing files store: -1 ByLayer, -2 ByBlock, -3 Default, else the
    // width in hundredths of a millimetre, at most 211 (2.11 mm), the widest they hold.
    std::int16_t group_value() const;

    constexpr bool operator==(const Lineweight&) const = default;

private:
    constexpr Lineweight(Kind k, std::uint16_t n) : kind_(k), mm100_(n) {}
    Kind kind_ = Kind::ByLayer;
    std::uint16_t mm100_ = 0;
};

inline constexpr Lineweight Lineweight::ByLayer{};
inline constexpr Lineweight Lineweight::ByBlock{Lineweight::Kind::ByBlock, 0};
inline constexpr Lineweight Lineweight::Default{Lineweight::Kind::Default, 0};

class Transparency {
public:
    enum class Kind : std::uint8_t { ByLayer, ByBlock, Percent };

    static const Transparency ByLayer;
    static const Transparency ByBlock;
    static constexpr Transparency percent(std::uint8_t p) { return Transparency{Kind::Percent, p}; }

    constexpr Transparency() = default;  // ByLayer
    constexpr Kind kind() const { return kind_; }
    constexpr std::uint8_t value() const { return percent_; }

    // "ByLayer", "ByBlock" or the percentage digits.
    std::string name() const;

    constexpr bool operator==(const Transparency&) const = default;

private:
    constexpr Transparency(Kind k, std::uint8_t p) : kind_(k), percent_(p) {}
    Kind kind_ = Kind::ByLayer;
    std::uint8_t percent_ = 0;
};

inline constexpr Transparency Transparency::ByLayer{};
inline constexpr Transparency Transparency::ByBlock{Transparency::Kind::ByBlock, 0};

}  // namespace quorvane::doc

// "byLayer", "byBlock", "default", or {"mm100": n}; a named one is also read as
// a one-key object holding null.
template <>
struct quorvane::record::Codec<quorvane::doc::Lineweight> {
    static void write(record::Writer& w, quorvane::doc::Lineweight v);
    static nlohmann::json to_value(quorvane::doc::Lineweight v);
    static std::expected<quorvane::doc::Lineweight, record::Error> read(const nlohmann::json& v);
    static bool visit(finite::Check&, quorvane::doc::Lineweight) { return true; }
};

// "byLayer", "byBlock" or {"percent": p}. Only written, inside the common
// properties' text; nothing reads it back.
template <>
struct quorvane::record::Codec<quorvane::doc::Transparency> {
    static void write(record::Writer& w, quorvane::doc::Transparency v);
    static nlohmann::json to_value(quorvane::doc::Transparency v);
    static bool visit(finite::Check&, quorvane::doc::Transparency) { return true; }
};
