#include "quorvane/base/number_text.hpp"

#include <charconv>
#include <cmath>

namespace quorvane {

void append_number(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return;
    }
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    auto e = text.find('e');
    if (e == std::string_view::npos) {
        out += text;
        if (text.find('.') == std::string_view::npos) out += ".0";
        return;
    }
    // Normalise the exponent: "1e+21" -> "1e21", "1e-07" -> "1e-7".
    out += text.substr(0, e + 1);
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    if (!exp.empty() && exp.front() == '-') {
        out += '-';
        exp.remove_prefix(1);
    }
    while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
    out += exp;
}

std::string format_number(double v) {
    std::string s;
    append_number(s, v);
    return s;
}

}  // namespace quorvane
