#include "quorvane/exporter/pdf_text.hpp"

#include <cmath>
#include <string>

#include "ostrel/base/utf8.hpp"
#include "ostrel/font_catalog/embedding.hpp"

namespace quorvane::exporter::pdf {

namespace vn = ostrel::varnic;

std::optional<vn::Font> Fonts::font(const fonts::ttf::Face& face) {
    if (!enabled_ || !face.data) return std::nullopt;
    const Key key{face.data.get(), face.data->size(), face.index};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.font;
    std::optional<vn::Font> made;
    const std::uint64_t len = face.data->size();
    const bool room = count_ < FONT_LIMIT && total_ <= FONT_BYTES_LIMIT && len <= FONT_BYTES_LIMIT - total_;
    if (room && ostrel::font_catalog::embedding::subset_embedding(*face.data, face.index) ==
                    ostrel::font_catalog::embedding::Permission::Allowed) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(face.data->data());
        auto copy = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + len);
        made = vn::Font::new_variable(std::move(copy), face.index);
        if (made) {
            ++count_;
            total_ += len;
        }
    }
    cache_.emplace(key, Entry{face, made});
    return made;
}

std::vector<const PlotText*> index_texts(std::span<const PlotText> texts, std::size_t primitives) {
    std::vector<const PlotText*> index(texts.empty() ? 0 : primitives, nullptr);
    for (const PlotText& t : texts)
        if (t.primitive < primitives && t.glyph != 0) index[t.primitive] = &t;
    return index;
}

float opacity_of(std::uint8_t transparency) {
    const int t = std::min<int>(transparency, 90);
    return std::min(1.0f, static_cast<float>(100 - t) / 100.0f);
}

vn::Fill fill_of(const render::DPrim& prim) {
    vn::Fill f;
    if (prim.kind == render::PrimKind::Mask) {
        f.paint = vn::Color::rgb8(255, 255, 255);
        f.opacity = 1.0f;
        return f;
    }
    f.paint = prim.foreground ? vn::Color::rgb8(0, 0, 0) : vn::Color::rgb8(prim.rgb[0], prim.rgb[1], prim.rgb[2]);
    f.opacity = opacity_of(prim.transparency);
    return f;
}

namespace {

bool near(double v) { return std::isfinite(v) && std::fabs(v) <= FAR; }

}  // namespace

bool write_text(const PageState& state, const render::DPrim& prim, std::size_t i, vn::Surface& surface) {
    if (state.fonts == nullptr || i >= state.texts.size() || state.texts[i] == nullptr) return false;
    const PlotText& t = *state.texts[i];
    std::optional<vn::Font> font = state.fonts->font(t.font);
    if (!font) return false;
    const geom::Vec2 at = state.map.apply(t.origin);
    if (!near(at.x) || !near(at.y)) return false;
    const double k = state.map.scale * state.map.points_per_unit;
    const geom::Vec2 xa{t.x_axis.x * k, t.x_axis.y * k}, ya{t.y_axis.x * k, t.y_axis.y * k};
    if (!near(xa.x) || !near(xa.y) || !near(ya.x) || !near(ya.y)) return false;
    const float m[6] = {static_cast<float>(xa.x), static_cast<float>(xa.y), static_cast<float>(-ya.x),
                        static_cast<float>(-ya.y), static_cast<float>(at.x), static_cast<float>(at.y)};
    const float det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || det == 0.0f) return false;
    std::string text;
    ostrel::base::append_utf8(text, t.character);
    surface.push_transform(vn::Transform::row(m[0], m[1], m[2], m[3], m[4], m[5]));
    vn::Fill fill = fill_of(prim);
    fill.rule = vn::FillRule::NonZero;
    surface.set_fill(fill);
    surface.set_stroke(std::nullopt);
    const vn::VarnicGlyph glyph{t.glyph, 0, text.size(), 0, 0, 0, 0, 0};
    auto drawn = surface.draw_glyphs(0, 0, 1, std::span(&glyph, 1), *font, text);
    surface.pop();
    return drawn.has_value();
}

}  // namespace quorvane::exporter::pdf
