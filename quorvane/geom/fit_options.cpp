#include "quorvane/geom/fit_options.hpp"

#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/record_json.hpp"

namespace quorvane::geom {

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
    const std::string key = ostrel::base::to_ascii_lower(ostrel::base::trim_ascii(text));
    for (const Word& w : WORDS) {
        if (w.text == key) return w.value;
    }
    return std::nullopt;
}

}  // namespace quorvane::geom
