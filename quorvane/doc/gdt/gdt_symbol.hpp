// The symbols of the frame font of feature control frames: the fourteen
// geometric characteristics and the five modifiers, each with its letter in
// the frame font (a font whose name begins "gdt") and the names a user may
// type for it.
#pragma once

#include <optional>
#include <string_view>

namespace quorvane::doc::gdt {

enum class GdtSymbol {
    Position,
    Concentricity,
    Symmetry,
    Parallelism,
    Perpendicularity,
    Angularity,
    Cylindricity,
    Flatness,
    Circularity,
    Straightness,
    SurfaceProfile,
    LineProfile,
    CircularRunout,
    TotalRunout,
    Diameter,
    Mmc,
    Lmc,
    Rfs,
    Projected,
};

inline constexpr std::size_t GDT_SYMBOL_COUNT = 19;

// The symbol's character in the frame font.
char symbol_letter(GdtSymbol s);
// Its name in lower case without blanks ("surfaceprofile").
std::string_view symbol_name(GdtSymbol s);
// The symbol a frame-font letter stands for; only the lower-case letters
// a to n, p, r, s, t and u have one.
std::optional<GdtSymbol> symbol_of_letter(char32_t c);

// The symbol a name stands for: blanks, hyphens and underscores are dropped and
// the rest lower-cased (fully, so "Ø" is "ø") before the look-up among the
// names and further names. Other white space makes the name unknown.
std::optional<GdtSymbol> parse_symbol(std::string_view name);

// Mmc, Lmc and Rfs: the ones written after a tolerance value or a datum.
bool is_material_condition(GdtSymbol s);

}  // namespace quorvane::doc::gdt
