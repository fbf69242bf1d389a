#include "quorvane/engine/render_look.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/plot/plotstyle_lookup.hpp"

namespace quorvane::engine {
namespace {

constexpr std::array<std::string_view, 5> BUILTIN = {"default.ctb", "monochrome.ctb", "grayscale.ctb", "default.stb",
                                                     "monochrome.stb"};
constexpr color::Rgb DARK{33, 40, 48};
constexpr color::Rgb WHITE{255, 255, 255};

std::string cut(std::string_view text) { return std::string(ostrel::base::utf8_prefix(text, 40)); }

std::string known_tables(const doc::Drawing& d) {
    std::string out;
    for (const auto b : BUILTIN) out += (out.empty() ? "" : ", ") + std::string(b);
    std::size_t shown = 0, more = 0;
    for (const auto& name : doc::plotstyle::plot_style_table_names(d)) {
        const bool builtin = std::any_of(BUILTIN.begin(), BUILTIN.end(),
                                         [&](std::string_view b) { return ostrel::base::equals_ascii_nocase(b, name); });
        if (builtin) continue;
        if (shown < 10) {
            out += ", " + name;
            ++shown;
        } else {
            ++more;
        }
    }
    if (more > 0) out += fmt::format(" and {} more of the drawing's", more);
    return out;
}

}  // namespace

std::optional<color::Rgb> render_look::background(std::string_view text) {
    const std::string t = ostrel::base::to_ascii_lower(ostrel::base::trim_unicode(text));
    if (t.empty()) return std::nullopt;
    if (t == "white" || t == "paper") return WHITE;
    if (t == "dark") return DARK;
    if (t.starts_with('#') && t.size() == 7) return color::Rgb::parse_hex(t);
    return std::nullopt;
}

doc::PlotStyleTable render_look::object_properties() {
    return doc::PlotStyleTable::color_dependent("None", "Object properties", [](doc::PlotStyle&) {});
}

std::expected<RenderLook, std::string> RenderLook::from_params(const doc::Drawing& d, const nlohmann::json& params) {
    RenderLook look;
    const bool object = params.is_object();
    if (object && params.contains("plot_style")) {
        const auto& v = params["plot_style"];
        if (!v.is_string()) return std::unexpected(std::string("`plot_style` must be a string"));
        const std::string& raw = v.get_ref<const std::string&>();
        const std::string_view name = ostrel::base::trim_unicode(raw);
        if (name.empty() || ostrel::base::equals_ascii_nocase(name, "none")) {
            look.plot_style = std::make_shared<const doc::PlotStyleTable>(render_look::object_properties());
        } else if (auto table = doc::plotstyle::plot_style_table(d, name)) {
            look.plot_style = std::make_shared<const doc::PlotStyleTable>(std::move(*table));
            look.background = WHITE;
        } else {
            return std::unexpected(
                fmt::format("unknown plot style table `{}`: use none or one of {}", cut(raw), known_tables(d)));
        }
    }
    if (object && params.contains("background")) {
        const auto& v = params["background"];
        if (!v.is_string()) return std::unexpected(std::string("`background` must be a string"));
        const std::string& raw = v.get_ref<const std::string&>();
        const auto c = render_look::background(raw);
        if (!c)
            return std::unexpected(fmt::format(
                "unknown background `{}`: use \"dark\" (the default without a plot style), \"white\" (the default "
                "with one), \"paper\" or \"#rrggbb\"",
                cut(raw)));
        look.background = *c;
    }
    return look;
}

}  // namespace quorvane::engine
