#include "quorvane/io/orvi_dwg_hatch.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"

namespace quorvane::io::orvi_dwg_hatch {

namespace {

// The next line with its line feed; empty at the end.
std::string_view next_line(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return {};
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end;
    return line;
}

// A group code, a real and an integer, each as the tag codec reads its line.
std::optional<std::int32_t> code_of(std::string_view line) {
    return ostrel::base::parse_i32(ostrel::base::trim_unicode(line));
}

std::optional<double> real(std::string_view line) {
    const auto v = ostrel::base::parse_real(ostrel::base::trim_unicode(line));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> integer(std::string_view line) {
    const std::string_view t = ostrel::base::trim_unicode(line);
    if (const auto n = ostrel::base::parse_i64(t)) return n;
    const auto x = ostrel::base::parse_real(t);
    if (x && std::isfinite(*x)) return ostrel::base::sat_cast<std::int64_t>(*x);
    return std::nullopt;
}

std::string degrees_line(double radians, std::string_view old_line) {
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, radians * dxf_shared::kRadToDeg, std::chars_format::fixed);
    std::string out(buf, ec == std::errc{} ? end : buf);
    out += old_line.ends_with("\r\n") ? "\r\n" : "\n";
    return out;
}

}  // namespace

std::optional<std::string> degrees(std::string_view text) {
    if (text.size() < 5 || text.find("HATCH") == std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(text.size() + 64);
    bool in_hatch = false, elliptic = false, changed = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view code_line = next_line(text, pos);
        const std::string_view value_line = next_line(text, pos);
        const std::optional<std::int32_t> code = code_of(code_line);
        out += code_line;
        if (code == 0) {
            in_hatch = ostrel::base::trim_unicode(value_line) == "HATCH";
            elliptic = false;
        } else if (code == 72 && in_hatch) {
            elliptic = integer(value_line) == 3;
        } else if (code == 92 || code == 97) {
            elliptic = false;
        } else if ((code == 50 || code == 51) && elliptic) {
            if (const auto v = real(value_line)) {
                out += degrees_line(*v, value_line);
                changed = true;
                if (code == 51) elliptic = false;
                continue;
            }
        }
        out += value_line;
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace quorvane::io::orvi_dwg_hatch
