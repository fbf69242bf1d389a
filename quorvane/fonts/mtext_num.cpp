#include "quorvane/fonts/mtext_num.hpp"

#include <cmath>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::fonts::mtext {

std::optional<double> num(std::string_view text) {
    const auto v = ostrel::base::parse_real(ostrel::base::trim_unicode(text));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace quorvane::fonts::mtext
