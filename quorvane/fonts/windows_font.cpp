#include "quorvane/fonts/windows_font.hpp"

#include <utility>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::fonts::windows {

namespace {

// Longer keys that begin with a shorter one come first ("dejavusansmono" before
// "dejavusans"): the first key the name starts with wins.
constexpr std::array<std::pair<std::string_view, Files>, 7> FAMILIES = {{
    {"liberationsans", {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}},
    {"liberationserif", {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"}},
    {"liberationmono", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}},
    {"opensans", {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}},
    {"dejavusansmono", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}},
    {"dejavusans", {"verdana.ttf", "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"}},
    {"dejavuserif", {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"}},
}};

// Trimmed, file name only, lower-cased, ".ttf" dropped, separators removed; none when
// another extension is left.
std::optional<std::string> normalise(std::string_view name) {
    name = ostrel::base::trim_unicode(name);
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string s;
    for (char c : name) s.push_back(ostrel::base::ascii_lower(c));
    if (s.ends_with(".ttf")) s.resize(s.size() - 4);
    if (s.find('.') != std::string::npos) return std::nullopt;
    std::erase_if(s, [](char c) { return c == ' ' || c == '-' || c == '_'; });
    return s;
}

}  // namespace

std::optional<Family> family(std::string_view name) {
    auto n = normalise(name);
    if (!n) return std::nullopt;
    for (const auto& [key, files] : FAMILIES) {
        if (n->starts_with(key)) return Family{files, n->substr(key.size())};
    }
    return std::nullopt;
}

std::optional<std::string_view> windows_font(std::string_view name) {
    auto fam = family(name);
    if (!fam) return std::nullopt;
    const std::string& rest = fam->rest;
    auto has = [&](std::string_view word) { return rest.find(word) != std::string::npos; };
    if (has("narrow") || has("condensed")) return std::nullopt;
    int bold = has("bold") ? 1 : 0;
    int italic = has("italic") || has("oblique") ? 1 : 0;
    return fam->files[static_cast<std::size_t>(bold + 2 * italic)];
}

}  // namespace quorvane::fonts::windows
