#include "quorvane/render/plotstyle.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_linetypes.hpp"

namespace quorvane::render::plotstyle {

namespace {

using ostrel::base::equals_ascii_nocase;

const doc::Linetype* find_linetype(const std::vector<doc::Linetype>& list, std::string_view name) {
    for (const doc::Linetype& l : list) {
        if (equals_ascii_nocase(l.name, name)) return &l;
    }
    return nullptr;
}

std::uint8_t channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0)); }

}  // namespace

Styler::Styler(const doc::Drawing& drawing, std::shared_ptr<const doc::plotstyle::PlotStyleTable> table)
    : table_(std::move(table)) {
    std::optional<std::vector<doc::Linetype>> standard;
    for (const doc::plotstyle::PlotStyle& s : table_->styles) {
        if (!s.linetype) {
            linetypes_.emplace_back(std::monostate{});
            continue;
        }
        const std::string& name = *s.linetype;
        if (equals_ascii_nocase(name, "solid") || equals_ascii_nocase(name, "continuous")) {
            linetypes_.emplace_back(Solid{});
            continue;
        }
        const doc::Linetype* found = find_linetype(drawing.linetypes, name);
        if (found == nullptr) {
            if (!standard) standard = doc::library::standard_linetypes_for(drawing);
            found = find_linetype(*standard, name);
        }
        if (found == nullptr) linetypes_.emplace_back(std::monostate{});
        else if (found->pattern.empty()) linetypes_.emplace_back(Solid{});
        else linetypes_.emplace_back(*found);
    }
}

std::optional<std::size_t> Styler::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < table_->styles.size(); ++i) {
        if (equals_ascii_nocase(table_->styles[i].name, name)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Styler::index_or_normal(std::string_view name) const {
    if (auto i = index_of(name)) return i;
    return index_of("Normal");
}

std::optional<std::size_t> Styler::named_index(const Ctx& ctx, const doc::Common& common) const {
    if (!named()) return std::nullopt;
    std::string_view layer = common.layer;
    if (layer == "0" && ctx.block_layer) layer = *ctx.block_layer;
    const std::string_view name = ostrel::base::trim_unicode(common.plot_style);
    if (equals_ascii_nocase(name, "ByBlock")) return ctx.block_style ? ctx.block_style : index_of("Normal");
    if (name.empty() || equals_ascii_nocase(name, "ByLayer")) {
        const doc::Layer* l = ctx.drawing != nullptr ? ctx.drawing->layer(layer) : nullptr;
        if (l == nullptr) return index_of("Normal");
        return index_or_normal(ostrel::base::trim_unicode(l->plot_style));
    }
    return index_or_normal(name);
}

std::optional<std::size_t> Styler::style_of(const Ink& ink, std::optional<std::size_t> style) const {
    std::optional<std::size_t> i = style;
    if (!named()) {
        const std::uint8_t aci = ink.aci != 0 ? ink.aci : color::nearest_aci(ink.rgb);
        i = aci == 0 ? std::nullopt : std::optional<std::size_t>(aci - 1u);
    }
    if (i && *i >= table_->styles.size()) return std::nullopt;
    return i;
}

pen::Pen Styler::pen(const Ink& ink, std::optional<std::size_t> style) const {
    const auto i = style_of(ink, style);
    if (!i) return {};
    const auto& s = table_->styles[*i];
    return {static_cast<std::uint8_t>(s.end), static_cast<std::uint8_t>(s.join), static_cast<std::uint8_t>(s.fill)};
}

Styled Styler::apply(const Ink& ink, std::optional<std::size_t> style, bool lineweights, float width) const {
    const auto i = style_of(ink, style);
    if (!i) return {ink, width};
    const auto& s = table_->styles[*i];
    Styled out{ink, width};
    if (lineweights && s.lineweight) out.width = static_cast<float>(std::min<int>(*s.lineweight, 211) / 100.0);
    if (!s.color && !s.grayscale && s.screening >= 100) return out;
    color::Rgb c = s.color ? *s.color : ink.foreground ? color::Rgb{0, 0, 0} : ink.rgb;
    if (s.grayscale) {
        const double y = std::min((0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0, 1.0) * 255.0;
        c.r = c.g = c.b = channel(y);
    }
    const int screen = std::min<int>(s.screening, 100);
    const auto screened = [&](std::uint8_t v) { return static_cast<std::uint8_t>(255 - (255 - v) * screen / 100); };
    out.ink = Ink{false, {screened(c.r), screened(c.g), screened(c.b)}, ink.aci};
    return out;
}

LinetypeOverride Styler::linetype(const Ink& ink, std::optional<std::size_t> style) const {
    const auto i = style_of(ink, style);
    if (!i || *i >= linetypes_.size()) return std::monostate{};
    return linetypes_[*i];
}

}  // namespace quorvane::render::plotstyle
