#include "quorvane/exporter/options.hpp"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::exporter {

namespace {

using nlohmann::json;

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> number(const json* v) {
    if (v == nullptr || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<double> finite_number(const json* v) {
    auto n = number(v);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

std::optional<bool> boolean(const json* v) {
    if (v == nullptr || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> text(const json* v) {
    if (v == nullptr || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<geom::Vec2> read_offset(const json* v) {
    if (v == nullptr || !v->is_array() || v->size() != 2) return std::nullopt;
    auto x = finite_number(&(*v)[0]);
    auto y = finite_number(&(*v)[1]);
    if (!x || !y || std::fabs(*x) > OFFSET_LIMIT_MM || std::fabs(*y) > OFFSET_LIMIT_MM) return std::nullopt;
    return geom::Vec2{*x, *y};
}

std::optional<doc::Handle> read_handle(const json* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_string()) return doc::Handle::parse_hex(v->get_ref<const std::string&>());
    if (v->is_number_unsigned()) return doc::Handle(v->get<std::uint64_t>());
    if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return doc::Handle(static_cast<std::uint64_t>(v->get<std::int64_t>()));
    return std::nullopt;
}

std::vector<PdfLink> read_links(const json* v) {
    std::vector<PdfLink> out;
    if (v == nullptr || !v->is_array()) return out;
    const std::size_t n = std::min(v->size(), LINK_LIMIT);
    for (std::size_t i = 0; i < n; ++i) {
        const json& e = (*v)[i];
        if (!e.is_object()) continue;
        auto handle = read_handle(member(e, "handle"));
        auto url = text(member(e, "url"));
        if (!handle || !url) continue;
        const std::string_view trimmed = ostrel::base::trim_unicode(*url);
        if (trimmed.empty()) continue;
        out.push_back({*handle, std::string(trimmed)});
    }
    return out;
}

std::optional<geom::Vec2> corner(const json& v) {
    if (!v.is_array() || v.size() < 2) return std::nullopt;
    auto x = finite_number(&v[0]);
    auto y = finite_number(&v[1]);
    if (!x || !y) return std::nullopt;
    return geom::Vec2{*x, *y};
}

}  // namespace

std::optional<geom::Bounds2> read_window(const json* value) {
    if (value == nullptr || !value->is_array() || value->size() < 2) return std::nullopt;
    auto a = corner((*value)[0]);
    auto b = corner((*value)[1]);
    if (!a || !b) return std::nullopt;
    geom::Bounds2 w{{std::min(a->x, b->x), std::min(a->y, b->y)}, {std::max(a->x, b->x), std::max(a->y, b->y)}};
    if (!(w.max.x - w.min.x > 0.0) || !(w.max.y - w.min.y > 0.0)) return std::nullopt;
    return w;
}

std::optional<std::array<double, 4>> read_margins(const json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<double> found;
    const std::size_t n = std::min<std::size_t>(value.size(), 5);
    for (std::size_t i = 0; i < n; ++i)
        if (value[i].is_number()) found.push_back(value[i].get<double>());
    if (found.size() != 4) return std::nullopt;
    std::array<double, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const double m = found[i];
        if (!std::isfinite(m) || m < 0.0 || m > MARGIN_LIMIT_MM) return std::nullopt;
        out[i] = m == 0.0 ? 0.0 : m;  // negative zero counts as 0
    }
    return out;
}

PdfOptions PdfOptions::from_json(const json& value) {
    PdfOptions o;
    if (!value.is_object()) return o;
    auto width = finite_number(member(value, "width"));
    auto height = finite_number(member(value, "height"));
    if (width && height && *width > 0.0 && *height > 0.0) o.size = std::pair{*width, *height};
    if (auto t = text(member(value, "text"))) o.text_as_geometry = ostrel::base::equals_ascii_nocase(*t, "geometry");
    o.layers = boolean(member(value, "layers")).value_or(true);
    o.off_layers = boolean(member(value, "offLayers")).value_or(false);
    o.links = read_links(member(value, "links"));
    if (auto t = text(member(value, "plotStyleTable")))
        o.plot_style_table = std::string(ostrel::base::utf8_prefix(*t, PLOT_STYLE_NAME_LIMIT));
    o.paper = text(member(value, "paper"));
    o.landscape = boolean(member(value, "landscape"));
    o.fit = boolean(member(value, "fit"));
    o.center = boolean(member(value, "center"));
    o.lineweights = boolean(member(value, "lineweights"));
    o.plot_transparency = boolean(member(value, "plotTransparency"));
    if (auto s = finite_number(member(value, "scale")); s && *s > 0.0) o.scale = s;
    o.offset = read_offset(member(value, "offset"));
    o.compress = boolean(member(value, "compress")).value_or(true);
    o.hyperlinks = boolean(member(value, "hyperlinks")).value_or(true);
    o.title = text(member(value, "title")).value_or(std::string());
    o.window = read_window(member(value, "window"));
    if (const json* m = member(value, "margins")) o.margins = read_margins(*m);
    return o;
}

std::expected<void, io::IoError> validate_plot_offset_json(const json& value) {
    if (!value.is_object()) return {};
    const json* offset = member(value, "offset");
    if (offset == nullptr || read_offset(offset)) return {};
    return std::unexpected(io::IoError{fmt::format("plot offset must contain exactly two finite values from -{} to {} mm",
                                                   OFFSET_LIMIT_MM, OFFSET_LIMIT_MM)});
}

}  // namespace quorvane::exporter
