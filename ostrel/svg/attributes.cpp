#include "ostrel/svg/attributes.hpp"

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/svg/path_data.hpp"

namespace ostrel::svg::attributes {

namespace {

constexpr double DEG = 0.017453292519943295;
constexpr std::size_t MAX_LAYER_NAME = 128;

bool is_number_char(char c) {
    return ostrel::base::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

double unit_factor(std::string_view unit) {
    if (unit.empty() || unit == "px" || unit == "mm") return 1.0;
    if (unit == "cm") return 10.0;
    if (unit == "in") return 25.4;
    if (unit == "pt") return 0.35277777777777775;
    if (unit == "pc") return 4.233333333333333;
    return PX_MM;
}

// Reads up to `max` numbers; the count says how many there were.
template <std::size_t N>
std::size_t read_numbers(std::string_view text, double (&out)[N]) {
    path_data::Numbers nums(text);
    std::size_t n = 0;
    while (n < N) {
        const std::optional<double> v = nums.next_num();
        if (!v) break;
        out[n++] = *v;
    }
    return n;
}

std::optional<Matrix> function_matrix(std::string_view name, const double* v, std::size_t n) {
    if (name == "matrix" && n == 6) return Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate" && (n == 1 || n == 2)) return Matrix{1, 0, 0, 1, v[0], n == 2 ? v[1] : 0.0};
    if (name == "scale" && (n == 1 || n == 2)) return Matrix{v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0};
    if (name == "rotate" && (n == 1 || n == 3)) {
        const double cs = std::cos(v[0] * DEG);
        const double sn = std::sin(v[0] * DEG);
        if (n == 1) return Matrix{cs, sn, -sn, cs, 0, 0};
        const double cx = v[1];
        const double cy = v[2];
        return Matrix{cs, sn, -sn, cs, cx - cx * cs + cy * sn, cy - cx * sn - cy * cs};
    }
    if (name == "skewX" && n == 1) return Matrix{1, 0, std::tan(v[0] * DEG), 1, 0, 0};
    if (name == "skewY" && n == 1) return Matrix{1, std::tan(v[0] * DEG), 0, 1, 0, 0};
    return std::nullopt;
}

bool keeps_in_layer_name(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'$' ||
           c == U'-' || c == U'_';
}

}  // namespace

std::optional<Length> length_with_unit(std::string_view text) {
    text = ostrel::base::trim_ascii(text);
    std::size_t i = 0;
    while (i < text.size() && is_number_char(text[i])) ++i;
    const std::optional<double> v = ostrel::base::parse_real(ostrel::base::trim_ascii(text.substr(0, i)));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const std::string_view unit = ostrel::base::trim_ascii(text.substr(i));
    return Length{*v * unit_factor(unit), unit};
}

std::optional<double> length(std::string_view text) {
    const std::optional<Length> l = length_with_unit(text);
    if (!l) return std::nullopt;
    return l->value;
}

double num(xml::Attributes attrs, std::string_view name) {
    const std::optional<std::string_view> v = xml::find(attrs, name);
    if (!v) return 0.0;
    return length(*v).value_or(0.0);
}

std::optional<Matrix> transform(std::string_view text) {
    text = ostrel::base::trim_ascii(text);
    Matrix m;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('(', pos);
        if (open == std::string_view::npos) return std::nullopt;
        const std::size_t close = text.find(')', open);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view name = ostrel::base::trim_ascii(text.substr(pos, open - pos));
        double v[7];
        const std::size_t n = read_numbers(text.substr(open + 1, close - open - 1), v);
        const std::optional<Matrix> f = function_matrix(name, v, n);
        if (!f) return std::nullopt;
        m = m * *f;
        pos = close + 1;
        while (pos < text.size() && (ostrel::base::is_ascii_space(text[pos]) || text[pos] == ',')) ++pos;
    }
    return m;
}

Matrix own_transform(xml::Attributes attrs) {
    const std::optional<std::string_view> t = xml::find(attrs, "transform");
    if (!t) return Matrix{};
    return transform(*t).value_or(Matrix{});
}

Matrix viewport(xml::Attributes attrs) {
    double box[5];
    const std::optional<std::string_view> vb = xml::find(attrs, "viewBox");
    const std::size_t n = vb ? read_numbers(*vb, box) : 0;
    if (n != 4 || !(box[2] > 0.0) || !(box[3] > 0.0)) return Matrix{PX_MM, 0, 0, -PX_MM, 0, 0};

    auto size_mm = [&](std::string_view name) -> std::optional<double> {
        const std::optional<std::string_view> v = xml::find(attrs, name);
        if (!v) return std::nullopt;
        const std::optional<Length> l = length_with_unit(*v);
        if (!l) return std::nullopt;
        return l->unit.empty() || l->unit == "px" ? l->value * PX_MM : l->value;
    };
    const double min_x = box[0];
    const double min_y = box[1];
    const double w = box[2];
    const double h = box[3];
    double s = PX_MM;
    if (const auto width = size_mm("width"); width && *width > 0.0) {
        s = *width / w;
    } else if (const auto height = size_mm("height"); height && *height > 0.0) {
        s = *height / h;
    }
    return Matrix{s, 0, 0, -s, -min_x * s, (min_y + h) * s};
}

bool hidden(xml::Attributes attrs) {
    if (xml::find(attrs, "display") == std::string_view("none")) return true;
    const std::optional<std::string_view> style = xml::find(attrs, "style");
    if (!style) return false;
    std::string packed;
    packed.reserve(style->size());
    for (char c : *style)
        if (c != ' ') packed.push_back(c);
    return packed.find("display:none") != std::string::npos;
}

std::string layer_name(std::string_view label) {
    label = ostrel::base::trim_unicode(label);
    std::string name;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < label.size() && chars < MAX_LAYER_NAME; ++chars) {
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(label, i);
        name.push_back(keeps_in_layer_name(ch.cp) ? static_cast<char>(ch.cp) : '_');
        i += ch.len;
    }
    const std::size_t first = name.find_first_not_of('_');
    if (first == std::string::npos) return "SVG";
    const std::size_t last = name.find_last_not_of('_');
    return name.substr(first, last - first + 1);
}

}  // namespace ostrel::svg::attributes
