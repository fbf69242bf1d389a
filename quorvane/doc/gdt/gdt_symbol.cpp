#include "quorvane/doc/gdt/gdt_symbol.hpp"

#include <string>

#include "quorvane/base/check.hpp"
#include "quorvane/base/unicode_props.hpp"
#include "quorvane/doc/gdt/gdt_symbol_data.hpp"

namespace quorvane::doc::gdt {

namespace {

const data::SymbolRow& row(GdtSymbol s) {
    const auto i = static_cast<std::size_t>(s);
    QV_CHECK(i < data::SYMBOLS.size() && data::SYMBOLS[i].symbol == s, "the symbol table follows the enumeration");
    return data::SYMBOLS[i];
}

}  // namespace

char symbol_letter(GdtSymbol s) { return row(s).letter; }

std::string_view symbol_name(GdtSymbol s) { return row(s).name; }

std::optional<GdtSymbol> symbol_of_letter(char32_t c) {
    for (const data::SymbolRow& r : data::SYMBOLS)
        if (static_cast<char32_t>(r.letter) == c) return r.symbol;
    return std::nullopt;
}

std::optional<GdtSymbol> parse_symbol(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    for (char c : name)
        if (c != ' ' && c != '-' && c != '_') kept.push_back(c);
    const std::string key = to_lower_full(kept);
    for (const data::SymbolRow& r : data::SYMBOLS) {
        if (key == r.name) return r.symbol;
        for (std::string_view alias : r.aliases)
            if (key == alias) return r.symbol;
    }
    return std::nullopt;
}

bool is_material_condition(GdtSymbol s) { return s == GdtSymbol::Mmc || s == GdtSymbol::Lmc || s == GdtSymbol::Rfs; }

}  // namespace quorvane::doc::gdt
