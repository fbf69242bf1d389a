#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/svg/path_data.hpp"

namespace ostrel::svg::path_data {

namespace {

bool is_separator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

// The end of the number text that starts at `from`: a sign, digits with at most
// one point, and one exponent after the first digit with its own sign.
std::size_t number_end(std::string_view s, std::size_t from, bool& any_digit) {
    std::size_t i = from;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool point = false;
    bool exponent = false;
    any_digit = false;
    while (i < s.size()) {
        const char c = s[i];
        if (ostrel::base::is_ascii_digit(c)) {
            any_digit = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && any_digit && !exponent) {
            exponent = true;
            if (i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) ++i;
        } else {
            break;
        }
        ++i;
    }
    return i;
}

}  // namespace

void Numbers::skip_separators() {
    while (pos_ < text_.size() && is_separator(text_[pos_])) ++pos_;
}

std::optional<double> Numbers::next_num() {
    skip_separators();
    if (at_end()) return std::nullopt;
    bool any_digit = false;
    const std::size_t end = number_end(text_, pos_, any_digit);
    if (!any_digit) return std::nullopt;
    const std::string_view taken = text_.substr(pos_, end - pos_);
    pos_ = end;
    const std::optional<double> v = ostrel::base::parse_real(taken);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace ostrel::svg::path_data
