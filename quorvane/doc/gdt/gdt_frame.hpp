// Frame text: the one string that holds a feature control frame's content.
//
// Cells are separated by "%%v" and rows by "^J" (or "\P", or a line feed);
// "{\Fgdt;j}" writes a symbol by its letter in the frame font and "%%c" the
// diameter symbol in any font. parse_frame reads such text (as far as it
// goes: it never fails) into rows of cells of runs; compose_frame writes it
// from what the tolerance dialog collects, with every typed value escaped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/doc/gdt/gdt_symbol.hpp"

namespace quorvane::doc::gdt {

// A piece of a cell: a text, or a symbol drawn from the frame font.
struct GdtRun {
    struct Text {
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Symbol {
        GdtSymbol symbol;
        bool operator==(const Symbol&) const = default;
    };

    std::variant<Text, Symbol> value;

    static GdtRun text(std::string t) { return GdtRun{Text{std::move(t)}}; }
    static GdtRun symbol(GdtSymbol s) { return GdtRun{Symbol{s}}; }

    bool operator==(const GdtRun&) const = default;
};

// No two text runs stand next to each other in a cell.
using GdtCell = std::vector<GdtRun>;
using GdtRow = std::vector<GdtCell>;

// Limits of what a frame holds; further rows stop the reading and further
// cells join the last one.
inline constexpr std::size_t FRAME_MAX_CHARS = 4096;
inline constexpr std::size_t FRAME_MAX_ROWS = 8;
inline constexpr std::size_t FRAME_MAX_CELLS = 12;

// At least one row of at least one cell, whatever the text.
std::vector<GdtRow> parse_frame(std::string_view text);

// One tolerance value with its modifiers. `material` is a name that
// parse_symbol reads as Mmc, Lmc or Rfs; any other text writes nothing.
struct GdtTol {
    std::string value;
    bool diameter = false;
    std::optional<std::string> material;
    bool operator==(const GdtTol&) const = default;
};

struct GdtDatum {
    std::string letter;
    std::optional<std::string> material;
    bool operator==(const GdtDatum&) const = default;
};

struct GdtLine {
    std::optional<GdtSymbol> symbol;
    std::optional<GdtTol> tol1;
    std::optional<GdtTol> tol2;
    std::vector<GdtDatum> datums;  // the first three are written
    bool operator==(const GdtLine&) const = default;
};

struct GdtFrame {
    std::vector<GdtLine> lines;  // the first eight are written
    // The projected tolerance zone height, and whether its symbol is shown.
    std::string height;
    bool projected = false;
    std::string datum_id;
    bool operator==(const GdtFrame&) const = default;
};

inline constexpr std::size_t COMPOSE_MAX_LINES = 8;
inline constexpr std::size_t COMPOSE_MAX_DATUMS = 3;
inline constexpr std::size_t ESCAPE_MAX_CHARS = 256;

std::string compose_frame(const GdtFrame& frame);

// The first 256 characters of a typed value made safe for frame text: line
// breaks and '^' become blanks, '%' "%%%", and '\', '{', '}' are escaped.
std::string escape(std::string_view text);

}  // namespace quorvane::doc::gdt
