#include "quorvane/engine/prompt.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/keyboard.hpp"

namespace quorvane::engine {
namespace {

// Texts that ask for an option and so read "text [A/B]" rather than "text or [A/B]".
constexpr std::array<std::string_view, 29> OPTION_REQUESTS = {
    "Bring to front", "Calculate rectangle dimensions based on", "Choose mode for selected object conversion",
    "Create annotative block", "Enter a configuration option", "Enter a plotting preference",
    "Enter an annotation option", "Enter an option", "Enter an option to change",
    "Enter attribute visibility setting", "Enter justification", "Enter layout option", "Enter leader format option",
    "Enter line spacing type", "Enter object ordering option", "Enter option",
    "Enter polyline linetype generation option", "Enter property to change", "Enter states to change",
    "Enter the type of array", "Enter type of unused objects to purge", "Enter viewport arrangement",
    "Explode block", "New color", "Orient relative to sheet in paper space viewports", "Select a content type",
    "Select a leader type", "Use landing", "Viewport View Locking"};

bool is_option_request(std::string_view text) {
    for (auto t : OPTION_REQUESTS)
        if (t == text) return true;
    return false;
}

bool is_cap_or_digit(char c) { return (c >= 'A' && c <= 'Z') || ostrel::base::is_ascii_digit(c); }

std::string abbreviation(std::string_view keyword) {
    std::string out;
    for (char c : keyword)
        if (is_cap_or_digit(c)) out += ostrel::base::ascii_lower(c);
    if (!out.empty() || keyword.empty()) return out;
    const auto first = ostrel::base::utf8_prefix(keyword, 1);
    return ostrel::base::to_ascii_lower(first);
}

// Bytes up to and including the last capital or digit; 0 when there is none.
std::size_t significant_length(std::string_view keyword) {
    for (std::size_t i = keyword.size(); i > 0; --i)
        if (is_cap_or_digit(keyword[i - 1])) return i;
    return 0;
}

std::optional<std::string> greek_key(std::string_view text) {
    return keyboard::latin_keys(keyboard::plain_sigma(text));
}

}  // namespace

nlohmann::ordered_json Accept::to_json() const {
    nlohmann::ordered_json j;
    j["point"] = point;
    j["number"] = number;
    j["text"] = text;
    j["select"] = select;
    j["enter"] = enter;
    return j;
}

Prompt Prompt::make(std::string text, Accept accept) {
    Prompt p;
    p.text = std::move(text);
    p.accept = accept;
    return p;
}

Prompt& Prompt::kw(std::vector<std::string> words) {
    keywords = std::move(words);
    return *this;
}

Prompt& Prompt::dflt(std::string answer) {
    default_answer = std::move(answer);
    return *this;
}

std::string Prompt::display() const {
    if (verbatim) {
        std::string_view t = text;
        while (!t.empty() && (t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
        return std::string(t);
    }
    std::string out = text;
    if (!keywords.empty()) {
        if (text.empty()) out += "[";
        else if (text.ends_with('?') || is_option_request(text)) out += " [";
        else out += " or [";
        for (std::size_t i = 0; i < keywords.size(); ++i) {
            if (i > 0) out += '/';
            out += keywords[i];
        }
        out += ']';
    }
    if (default_answer) out += " <" + *default_answer + ">";
    out += ':';
    return out;
}

std::optional<std::string> Prompt::match_latin_keyword(const std::vector<std::string>& keywords, std::string_view text) {
    for (const auto& k : keywords)
        if (ostrel::base::to_ascii_lower(k) == text || abbreviation(k) == text) return k;
    if (text.empty()) return std::nullopt;
    for (const auto& k : keywords)
        if (ostrel::base::to_ascii_lower(k).starts_with(text) && text.size() >= significant_length(k)) return k;
    return std::nullopt;
}

std::optional<std::string> Prompt::match_keyword(std::string_view typed) const {
    const std::string_view trimmed = ostrel::base::trim_unicode(typed);
    if (trimmed.empty()) return std::nullopt;
    const auto mapped = keyboard::latin_keys(trimmed);
    if (!mapped) return match_latin_keyword(keywords, ostrel::base::to_ascii_lower(trimmed));
    if (const auto key = greek_key(trimmed)) {
        for (const auto& k : keywords)
            if (greek_key(k) == key) return k;
        for (const auto& k : keywords)
            if (const auto gk = greek_key(k); gk && gk->starts_with(*key)) return k;
    }
    return match_latin_keyword(keywords, *mapped);
}

bool Prompt::picks_objects() const {
    return picks_object || (accept.point && !verbatim && text.size() >= 6 && text.starts_with("Select"));
}

}  // namespace quorvane::engine
