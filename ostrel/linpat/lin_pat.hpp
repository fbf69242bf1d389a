// Parsers of linetype (.lin) and hatch pattern (.pat) definition files. They
// never fail: a line, a definition or a shape element that cannot be used is
// left out with a warning naming its line, and everything else is kept. Sizes
// are bounded (lines, definitions, elements, numbers) so a hostile file costs
// little.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::linpat {

inline constexpr std::size_t kMaxWarnings = 100;
inline constexpr std::size_t kMaxLineChars = 4096;
inline constexpr std::size_t kMaxLinetypes = 4096;
inline constexpr std::size_t kMaxElements = 256;
inline constexpr std::size_t kMaxPatterns = 4096;
inline constexpr std::size_t kMaxFamilies = 1024;
inline constexpr std::size_t kMaxDashes = 256;
inline constexpr double kMaxNumber = 1'000'000.0;
inline constexpr double kMaxAngle = 100'000.0;

// Why a line or an element cannot be used. Its message() is the system's
// display text, a fragment that the warning "line N: ..." carries.
struct LinPatError {
    std::string text;

    explicit LinPatError(std::string t) : text(std::move(t)) {}
    explicit LinPatError(const char* t) : text(t) {}
    const std::string& message() const { return text; }
    bool operator==(const LinPatError&) const = default;
};

template <class Definition>
struct Parsed {
    std::vector<Definition> definitions;
    std::vector<std::string> warnings;

    // Records "line N: message"; the 101st warning is "more problems not
    // listed", and later ones are dropped.
    void warn(std::size_t line, std::string_view message);
};

struct LinDashElement {
    std::optional<std::string> text;
    std::optional<std::string> style;  // present exactly when text is
    double length = 0.0;               // dash > 0, gap < 0, dot 0
    double scale = 1.0;
    double rotation = 0.0;             // radians
    double x_offset = 0.0;
    double y_offset = 0.0;
    bool absolute_rotation = false;
    bool operator==(const LinDashElement&) const = default;
};

struct LinDefinition {
    std::string name;  // as written
    std::string description;
    std::vector<LinDashElement> elements;
    bool operator==(const LinDefinition&) const = default;
};

struct PatLineFamily {
    double angle = 0.0;  // degrees, as written
    double x_origin = 0.0;
    double y_origin = 0.0;
    double delta_x = 0.0;
    double delta_y = 0.0;
    std::vector<double> dashes;  // empty: a solid line
    bool operator==(const PatLineFamily&) const = default;
};

struct PatDefinition {
    std::string name;  // ASCII upper case
    std::string description;
    std::vector<PatLineFamily> families;
    std::size_t line = 0;  // of the definition line
    bool skip = false;     // a family was refused: the pattern is dropped
};

Parsed<LinDefinition> parse_lin(std::string_view text);
Parsed<PatDefinition> parse_pat(std::string_view text);

// The name and description of a definition line (the text after its "*"), or
// the reason it cannot be used.
std::expected<std::pair<std::string, std::string>, LinPatError> header(std::string_view rest);
// A decimal real, trimmed, finite and of magnitude at most 1,000,000.
std::optional<double> number(std::string_view text);
// An angle in radians from degrees (default or "d"), grads ("g") or radians ("r").
std::optional<double> angle(std::string_view text);
// Ends the pattern being built: keeps it, or records why not.
void finish_pat(std::optional<PatDefinition>& building, Parsed<PatDefinition>& out);

}  // namespace ostrel::linpat
