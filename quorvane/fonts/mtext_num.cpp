#include "quorvane/fonts/mtext_num.hpp"

#include <cmath>

#include "ostrel/dxf/text_scan.hpp"

namespace quorvane::fonts::mtext {

std::optional<double> num(std::string_view text) {
    const auto v = ostrel::dxf::parse_real(ostrel::dxf::trim_unicode(text));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace quorvane::fonts::mtext
