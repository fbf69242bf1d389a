#include "ostrel/varnic/surface.hpp"

#include <cmath>
#include <exception>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/color_glyph.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/shading.hpp"
#include "ostrel/varnic/xobject.hpp"

namespace ostrel::varnic {

Surface::Surface(SerializeContext& ctx, ChunkContainer& cc, Transform root, bool exact_bounds, FinishHook hook,
                 std::optional<std::size_t> tagged_page)
    : ctx_(ctx), cc_(cc), root_(root, exact_bounds, ctx.settings().pretty_print), hook_(std::move(hook)),
      tagged_page_(tagged_page) {}

Surface::~Surface() {
    if (finished_ || std::uncaught_exceptions() > 0) return;
    try {
        finish();
    } catch (const ostrel::base::InternalError&) {
        // Unbalanced pushes: the page stays unfinished and the document fails as poisoned.
    }
}

ContentBuilder& Surface::current() { return sub_.empty() ? root_ : sub_.back(); }

void Surface::set_location(std::uint64_t location) { ctx_.location = location; }

void Surface::push_transform(const Transform& t) {
    pushes_.push_back(Push::Transform);
    auto& gs = current().graphics_states();
    gs.save();
    gs.transform(t);
}

std::expected<void, VarnicError> Surface::push_clip_path(const Path& path, FillRule rule) {
    if (path.empty()) return std::unexpected(VarnicError::usage("A clip path needs at least one segment."));
    if (!path.is_finite()) return std::unexpected(VarnicError::usage("A clip path has non-finite coordinates."));
    pushes_.push_back(Push::ClipPath);
    current().push_clip_path(path, rule);
    return {};
}

void Surface::push_blend_mode(BlendMode m) {
    pushes_.push_back(Push::BlendMode);
    auto& b = current();
    b.graphics_states().save();
    b.set_blend_mode(m);
}

void Surface::push_mask(Mask m) {
    pushes_.push_back(Push::Mask);
    push_data_.push_back({std::move(m)});
    sub_.emplace_back(Transform{}, true, ctx_.settings().pretty_print);
}

void Surface::push_group(bool isolated, bool knockout) {
    pushes_.push_back(Push::Group);
    push_data_.push_back({Mask{}, isolated, knockout});
    sub_.emplace_back(Transform{}, true, ctx_.settings().pretty_print);
}

void Surface::pop() {
    OSTREL_CHECK(!pushes_.empty(), "pop without a matching push");
    Push p = pushes_.back();
    pushes_.pop_back();
    switch (p) {
        case Push::Transform:
        case Push::BlendMode: current().graphics_states().restore(); return;
        case Push::ClipPath: current().pop_clip(); return;
        case Push::Mask:
        case Push::Group: break;
    }
    OSTREL_CHECK(!sub_.empty() && !push_data_.empty(), "a mask or group pop without its builder");
    PushData data = std::move(push_data_.back());
    push_data_.pop_back();
    Stream s = std::move(sub_.back()).finish(ctx_);
    sub_.pop_back();
    auto& below = current();
    if (p == Push::Group) {
        Ref x = register_form_xobject(s, s.bbox, ctx_, cc_, XObjectFlags{data.isolated, data.knockout, false});
        below.draw_xobject(x, s.bbox, ExtGState(), ctx_, cc_);
        return;
    }
    Ref mask = register_mask(data.mask, ctx_, cc_);
    below.set_soft_mask_used();
    Ref x = register_form_xobject(s, s.bbox, ctx_, cc_, XObjectFlags{false, false, true});
    below.draw_xobject(x, s.bbox, ExtGState().mask_ref(mask), ctx_, cc_);
}

namespace {

std::expected<void, VarnicError> check_color(const Color& c) {
    if (const auto* n = c.device_n(); n && n->tints.size() != n->space.colorants().size())
        return std::unexpected(VarnicError::usage("A DeviceN colour needs exactly one tint per colorant."));
    return {};
}

// Paints the writer cannot express are refused before anything is written.
std::expected<void, VarnicError> check_paint(const Paint& p) {
    if (const auto* pat = std::get_if<PatternPaint>(&p)) {
        if (!pat->stream) return std::unexpected(VarnicError::usage("A tiling pattern has no content."));
        if (pat->width == 0) return std::unexpected(VarnicError::usage("A tiling pattern's x step must not be zero."));
        if (pat->height == 0) return std::unexpected(VarnicError::usage("A tiling pattern's y step must not be zero."));
        if (!std::isfinite(pat->width) || !std::isfinite(pat->height))
            return std::unexpected(VarnicError::usage("A tiling pattern's steps must be finite."));
        return {};
    }
    if (const auto* c = std::get_if<Color>(&p)) return check_color(*c);
    auto g = gradient_properties(p, Rect{});
    if (!g) return {};
    if (g->patches) {
        for (const MeshPatch& patch : *g->patches)
            for (const Color& c : patch.colors)
                if (auto ok = check_color(c); !ok) return ok;
        return {};
    }
    if (g->stops.empty()) return std::unexpected(VarnicError::usage("A gradient needs at least one stop."));
    for (const auto& s : g->stops) {
        if (auto ok = check_color(s.color); !ok) return ok;
        if (!same_color_space(s.color, g->stops.front().color))
            return std::unexpected(VarnicError::usage(
                "A gradient's stops have colours of different kinds, which cannot be written as one shading."));
    }
    return {};
}

}  // namespace

std::expected<void, VarnicError> Surface::check_paints() const {
    if (fill_)
        if (auto ok = check_paint(fill_->paint); !ok) return ok;
    if (stroke_)
        if (auto ok = check_paint(stroke_->paint); !ok) return ok;
    return {};
}

std::expected<void, VarnicError> Surface::draw_path(const Path& path) {
    if (!path.is_finite()) return std::unexpected(VarnicError::usage("A path has non-finite coordinates."));
    if (auto ok = check_paints(); !ok) return ok;
    auto& b = current();
    if (!fill_ && !stroke_) {
        b.draw_path(path, Fill{}, std::nullopt, ctx_, cc_);
    } else if (has_complex_fill_or_stroke()) {
        if (fill_) b.draw_path(path, fill_, std::nullopt, ctx_, cc_);
        if (stroke_) b.draw_path(path, std::nullopt, stroke_, ctx_, cc_);
    } else {
        b.draw_path(path, fill_, stroke_, ctx_, cc_);
    }
    return {};
}

namespace {

bool on_boundary(std::string_view text, std::size_t at) {
    return at == text.size() || (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

}  // namespace

std::expected<void, VarnicError> Surface::draw_glyphs(float x, float y, float font_size,
                                                      std::span<const VarnicGlyph> glyphs, const Font& font,
                                                      std::string_view text) {
    for (const auto& g : glyphs) {
        if (g.text_start > g.text_end || g.text_end > text.size() || !on_boundary(text, g.text_start) ||
            !on_boundary(text, g.text_end))
            return std::unexpected(VarnicError::usage(
                "A glyph's text range does not lie on character boundaries of the run's text."));
        if (!std::isfinite(g.x_advance) || !std::isfinite(g.y_advance) || !std::isfinite(g.x_offset) ||
            !std::isfinite(g.y_offset))
            return std::unexpected(VarnicError::usage("A glyph has non-finite advances or offsets."));
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(font_size))
        return std::unexpected(VarnicError::usage("A glyph run has a non-finite position or size."));
    if (auto ok = check_paints(); !ok) return ok;
    auto color = context_color();
    if (!has_complex_fill_or_stroke()) {
        current().draw_glyphs(fill_ ? fill_ : std::optional(Fill{}), stroke_, color, x, y, font_size, glyphs, font,
                              text, false, ctx_, cc_);
        return {};
    }
    // A translucent paint would show overlapping fill and stroke twice when the text is
    // painted as text: the shapes are drawn once as paths and the text stays only as an
    // invisible, searchable layer.
    float u = font.info().units_per_em;
    float cx = x, cy = y;
    for (const auto& g : glyphs) {
        Transform place = Transform::translate(cx + g.x_offset * font_size, cy - g.y_offset * font_size)
                              .pre_concat(Transform::scale(font_size / u, -font_size / u));
        if (!draw_color_glyph(font, color, g.glyph_id, place, *this))
            if (auto p = font.glyph_path(g.glyph_id)) {
                push_transform(place);
                auto ok = draw_path(*p);
                pop();
                if (!ok) return ok;
            }
        cx += g.x_advance * font_size;
        cy -= g.y_advance * font_size;
    }
    current().draw_glyphs(Fill{}, std::nullopt, color, x, y, font_size, glyphs, font, text, true, ctx_, cc_);
    return {};
}

void Surface::draw_image(const Image& image, float w, float h) {
    current().draw_image(register_image(image, ctx_, cc_), w, h, ctx_, cc_);
}

std::optional<PageTagIdentifier> Surface::start_tagged(std::string_view tag) {
    if (!tagged_page_) return std::nullopt;
    std::string props = "<</MCID " + std::to_string(mcid_) + ">>";
    current().operation({Operand::name(tag), Operand::raw(props)}, "BDC");
    ++open_tags_;
    return PageTagIdentifier{*tagged_page_, mcid_++};
}

void Surface::end_tagged() {
    if (!tagged_page_) return;
    OSTREL_CHECK(open_tags_ > 0, "end_tagged without start_tagged");
    --open_tags_;
    current().operation({}, "EMC");
}

std::expected<void, VarnicError> Surface::start_optional_content(OcgId group) {
    const auto& groups = ctx_.optional_content.groups;
    if (group >= groups.size())
        return std::unexpected(VarnicError::of(VarnicError::Kind::UnknownOptionalContentGroup, ctx_.location));
    current().begin_marked_optional_content(groups[group].ref);
    return {};
}

std::expected<void, VarnicError> Surface::end_optional_content() {
    if (!current().end_marked_optional_content())
        return std::unexpected(VarnicError::of(VarnicError::Kind::UnbalancedOptionalContent, ctx_.location));
    return {};
}

bool Surface::has_complex_fill_or_stroke() const {
    return (stroke_ && stroke_->opacity != 1.0f) || (stroke_ && has_translucent_stop(stroke_->paint)) ||
           (fill_ && has_translucent_stop(fill_->paint));
}

std::array<std::uint8_t, 3> Surface::context_color() const {
    auto from = [](const Paint& p) -> std::optional<std::array<std::uint8_t, 3>> {
        const Color* solid = std::get_if<Color>(&p);
        if (!solid) return std::nullopt;
        const RegularColor c = solid->to_regular();
        if (c.kind == RegularColor::Kind::Rgb) return c.rgb;
        if (c.kind == RegularColor::Kind::Luma) {
            auto v = static_cast<std::uint8_t>(std::clamp(std::round(c.luma * 255.0f), 0.0f, 255.0f));
            return std::array<std::uint8_t, 3>{v, v, v};
        }
        return std::nullopt;
    };
    if (fill_)
        if (auto c = from(fill_->paint)) return *c;
    if (stroke_)
        if (auto c = from(stroke_->paint)) return *c;
    return {0, 0, 0};
}

void Surface::finish() {
    if (finished_) return;
    finished_ = true;
    ContentBuilder root = std::move(root_);
    root_ = ContentBuilder(Transform{}, true, false);
    OSTREL_CHECK(sub_.empty(), "a surface was finished with an open mask or group");
    OSTREL_CHECK(pushes_.empty(), "a surface was finished with unbalanced pushes");
    Stream s = std::move(root).finish(ctx_);
    OSTREL_CHECK(open_tags_ == 0, "a surface was finished with open tagged content");
    if (hook_) hook_(std::move(s), tagged_page_ ? mcid_ : 0);
}

}  // namespace ostrel::varnic
