#include "ostrel/varnic/surface.hpp"

#include <cmath>
#include <exception>

#include "ostrel/varnic/check.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

Surface::Surface(SerializeContext& ctx, ChunkContainer& cc, Transform root, bool exact_bounds, FinishHook hook)
    : ctx_(ctx), cc_(cc), root_(root, exact_bounds, ctx.settings().pretty_print), hook_(std::move(hook)) {}

Surface::~Surface() {
    if (finished_ || std::uncaught_exceptions() > 0) return;
    try {
        finish();
    } catch (const InternalError&) {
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

void Surface::pop() {
    VARNIC_CHECK(!pushes_.empty(), "pop without a matching push");
    Push p = pushes_.back();
    pushes_.pop_back();
    switch (p) {
        case Push::Transform:
        case Push::BlendMode: current().graphics_states().restore(); break;
        case Push::ClipPath: current().pop_clip(); break;
    }
}

std::expected<void, VarnicError> Surface::draw_path(const Path& path) {
    if (!path.is_finite()) return std::unexpected(VarnicError::usage("A path has non-finite coordinates."));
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
    // Gradients with translucent stops join the test when gradient paints exist.
    return stroke_ && stroke_->opacity != 1.0f;
}

std::array<std::uint8_t, 3> Surface::context_color() const {
    auto from = [](const Paint& p) -> std::optional<std::array<std::uint8_t, 3>> {
        const Color& c = std::get<Color>(p);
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
    VARNIC_CHECK(sub_.empty(), "a surface was finished with an open mask or group");
    VARNIC_CHECK(pushes_.empty(), "a surface was finished with unbalanced pushes");
    Stream s = std::move(root).finish(ctx_);
    if (hook_) hook_(std::move(s), 0);
}

}  // namespace ostrel::varnic
