#include "quorvane/geom/fit_options.hpp"

#include <string>

#include "quorvane/base/record_json.hpp"

namespace quorvane::geom {
namespace {

std::string trimmed_lower(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<KnotParam> parse_knot_param(std::string_view text) {
    struct Word {
        std::string_view text;
        KnotParam value;
    };
    static constexpr Word WORDS[] = {
        {"0", KnotParam::Chord},          {"c", KnotParam::Chord},
        {"chord", KnotParam::Chord},      {"1", KnotParam::SqrtChord},
        {"s", KnotParam::SqrtChord},      {"sqrt", KnotParam::SqrtChord},
        {"squareroot", KnotParam::SqrtChord}, {"square root", KnotParam::SqrtChord},
        {"centripetal", KnotParam::SqrtChord}, {"2", KnotParam::Uniform},
        {"u", KnotParam::Uniform},        {"uniform", KnotParam::Uniform},
    };
    const std::string key = trimmed_lower(text);
    for (const Word& w : WORDS) {
        if (w.text == key) return w.value;
    }
    return std::nullopt;
}

}  // namespace quorvane::geom
