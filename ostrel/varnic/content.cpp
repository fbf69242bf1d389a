#include "ostrel/varnic/content.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/color_space.hpp"
#include "ostrel/varnic/mask.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/shading.hpp"

namespace ostrel::varnic {
namespace {

bool is_delimiter(char c) {
    return c == '%' || c == '(' || c == ')' || c == '/' || c == '<' || c == '>' || c == '[' || c == ']';
}

float fmin_nan(float old, float v) { return std::isnan(v) ? old : std::min(old, v); }
float fmax_nan(float old, float v) { return std::isnan(v) ? old : std::max(old, v); }

}  // namespace

ContentBuilder::ContentBuilder(Transform base, bool exact_stroke_bounds, bool pretty)
    : pretty_(pretty), base_(base), exact_stroke_bounds_(exact_stroke_bounds) {}

void ContentBuilder::write_token(std::string_view t) {
    if (!content_.empty()) {
        char last = content_.back();
        if (last != '\n' && last != ' ' && !is_delimiter(last)) content_ += ' ';
    }
    content_ += t;
}

void ContentBuilder::number(float v) {
    std::string s;
    append_real(s, v);
    write_token(s);
    if (!std::isnan(v)) limits_.real = std::max(limits_.real, std::fabs(v));
}

void ContentBuilder::operation(std::initializer_list<Operand> operands, std::string_view op) {
    if (!content_.empty()) {
        bool no_operands = operands.size() == 0;
        if (pretty_) {
            if (content_.back() != '\n') content_ += '\n';
        } else if (no_operands && !is_delimiter(content_.back()) && content_.back() != '\n') {
            content_ += '\n';
        }
    }
    for (const auto& o : operands) {
        switch (o.kind) {
            case Operand::Kind::Number: number(o.number); break;
            case Operand::Kind::Name:
                write_token("/" + std::string(o.text));
                limits_.name = std::max<std::uint64_t>(limits_.name, o.text.size());
                break;
            case Operand::Kind::Raw: write_token(o.text); break;
        }
    }
    write_token(op);
}

void ContentBuilder::save_counted() {
    operation({}, "q");
    ++nesting_;
    if (nesting_ > 28) findings_.insert(ValidationKind::TooHighQNestingLevel);
}

void ContentBuilder::content_save_state() { save_counted(); }

void ContentBuilder::expand_bbox(const Rect& r) {
    Rect n = bbox_ ? *bbox_ : r;
    if (bbox_) {
        n.left = fmin_nan(n.left, r.left);
        n.top = fmin_nan(n.top, r.top);
        n.right = fmax_nan(n.right, r.right);
        n.bottom = fmax_nan(n.bottom, r.bottom);
    }
    OSTREL_CHECK(n.is_valid(), "drawing has non-finite bounds");
    bbox_ = n;
}

void ContentBuilder::begin_isolated(const std::optional<Rect>& bounds, const ExtGState& params,
                                    SerializeContext& ctx, ChunkContainer& cc) {
    states_.save();
    save_counted();
    if (bounds) expand_bbox(bounds->transformed(states_.current().transform));
    states_.combine(params);
    Transform t = base_.pre_concat(states_.current().transform);
    if (!t.is_identity()) operation({t.sx, t.ky, t.kx, t.sy, t.tx, t.ty}, "cm");
    const ExtGState& ext = states_.current().ext;
    if (!ext.empty()) {
        Ref r = ext.register_in(ctx, cc);
        std::string name = resources_.register_resource(ResourceKind::ExtGState, r);
        operation({Operand::name(name)}, "gs");
    }
}

void ContentBuilder::end_isolated() {
    operation({}, "Q");
    if (nesting_ > 0) --nesting_;
    states_.restore();
}

void ContentBuilder::set_fill_opacity(float a) {
    if (a != 1.0f) states_.combine(ExtGState().non_stroking_alpha(a));
}

void ContentBuilder::set_stroke_opacity(float a) {
    if (a != 1.0f) states_.combine(ExtGState().stroking_alpha(a));
}

void ContentBuilder::set_blend_mode(BlendMode m) {
    if (m != BlendMode::Normal) states_.combine(ExtGState().blend_mode(m));
}

void ContentBuilder::set_color(const RegularColor& c, bool stroke) {
    switch (c.kind) {
        case RegularColor::Kind::Rgb:
            operation({c.rgb[0] / 255.0f, c.rgb[1] / 255.0f, c.rgb[2] / 255.0f}, stroke ? "RG" : "rg");
            break;
        case RegularColor::Kind::Luma: operation({c.luma}, stroke ? "G" : "g"); break;
        case RegularColor::Kind::Cmyk:
            operation({c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3]}, stroke ? "K" : "k");
            break;
    }
}

void ContentBuilder::set_solid(const Color& color, bool stroke, SerializeContext& ctx, ChunkContainer& cc) {
    const RegularColor* c = color.regular();
    const bool no_device = ctx.settings().no_device_cs;
    const bool missing_cmyk = c && c->kind == RegularColor::Kind::Cmyk && no_device && !ctx.settings().cmyk_print_profile;
    if (missing_cmyk) findings_.insert(ValidationKind::MissingCMYKProfile);
    if (c && (!no_device || missing_cmyk)) {
        set_color(*c, stroke);
        return;
    }
    // A numbered space: a built-in profile standing in for forbidden device colour, an
    // ink's Separation space or a DeviceN space.
    ColorSpaceEntry space = color_space(color, ctx, cc);
    operation({Operand::name(resources_.register_resource(ResourceKind::ColorSpace, *space.object))}, stroke ? "CS" : "cs");
    std::string comps;
    for (float v : color.to_pdf_color()) {
        if (!comps.empty()) comps += ' ';
        append_real(comps, c ? v : std::clamp(v, 0.0f, 1.0f));
    }
    operation({Operand::raw(comps)}, stroke ? "SCN" : "scn");
}

void ContentBuilder::set_paint(const Paint& p, float opacity, const Rect& bounds, bool stroke, SerializeContext& ctx,
                               ChunkContainer& cc) {
    if (const auto* c = std::get_if<Color>(&p)) {
        set_solid(*c, stroke, ctx, cc);
        return;
    }
    Transform root = base_.pre_concat(states_.current().transform);
    if (const auto* pat = std::get_if<PatternPaint>(&p)) {
        Ref r = register_tiling_pattern(*pat, root.pre_concat(pat->transform), opacity, ctx, cc);
        std::string name = resources_.register_resource(ResourceKind::Pattern, r);
        operation({Operand::name("Pattern")}, stroke ? "CS" : "cs");
        operation({Operand::name(name)}, stroke ? "SCN" : "scn");
        return;
    }
    GradientProperties g = *gradient_properties(p, bounds);
    if (g.stops.size() == 1) {
        const Stop& only = g.stops[0];
        if (only.opacity < 1.0f) {
            states_.combine(stroke ? ExtGState().stroking_alpha(only.opacity) : ExtGState().non_stroking_alpha(only.opacity));
            Ref r = states_.current().ext.register_in(ctx, cc);
            operation({Operand::name(resources_.register_resource(ResourceKind::ExtGState, r))}, "gs");
        }
        set_solid(only.color, stroke, ctx, cc);
        return;
    }
    std::optional<Ref> mask = register_opacity_mask(g, bounds, ctx, cc);
    Ref pattern = register_shading_pattern(g, root.pre_concat(g.transform), ctx, cc);
    std::string name = resources_.register_resource(ResourceKind::Pattern, pattern);
    if (mask) {
        Ref gs = ExtGState().mask_ref(*mask).register_in(ctx, cc);
        operation({Operand::name(resources_.register_resource(ResourceKind::ExtGState, gs))}, "gs");
        soft_mask_ = true;
    }
    operation({Operand::name("Pattern")}, stroke ? "CS" : "cs");
    operation({Operand::name(name)}, stroke ? "SCN" : "scn");
}

void ContentBuilder::content_set_fill_properties(const Fill& f, SerializeContext& ctx, ChunkContainer& cc) {
    set_paint(f.paint, f.opacity, paint_bounds_, false, ctx, cc);
}

void ContentBuilder::content_set_stroke_properties(const Stroke& s, SerializeContext& ctx, ChunkContainer& cc) {
    set_paint(s.paint, s.opacity, paint_bounds_, true, ctx, cc);
    OSTREL_CHECK(s.width >= 0, "stroke width must not be negative");
    if (s.width != 1) operation({s.width}, "w");
    if (s.miter_limit != 10) operation({s.miter_limit}, "M");
    if (s.cap != LineCap::Butt) operation({static_cast<int>(s.cap)}, "J");
    if (s.join != LineJoin::Miter) operation({static_cast<int>(s.join)}, "j");
    if (s.dash) {
        std::string arr = "[";
        for (std::size_t i = 0; i < s.dash->array.size(); ++i) {
            if (i) arr += ' ';
            append_real(arr, s.dash->array[i]);
        }
        arr += ']';
        operation({Operand::raw(arr), s.dash->offset}, "d");
    }
}

void ContentBuilder::content_draw_path(const Path& path) {
    Point current{};
    bool has_current = false;
    for (const auto& s : path.segments()) {
        switch (s.verb) {
            case Path::Verb::Move:
                operation({s.p[0].x, s.p[0].y}, "m");
                current = s.p[0];
                has_current = true;
                break;
            case Path::Verb::Line:
                operation({s.p[0].x, s.p[0].y}, "l");
                current = s.p[0];
                break;
            case Path::Verb::Quad: {
                OSTREL_CHECK(has_current, "a quadratic segment needs a current point");
                Point q = s.p[0], p = s.p[1];
                float c1x = (current.x + 2 * q.x) / 3, c1y = (current.y + 2 * q.y) / 3;
                float c2x = (p.x + 2 * q.x) / 3, c2y = (p.y + 2 * q.y) / 3;
                operation({c1x, c1y, c2x, c2y, p.x, p.y}, "c");
                current = p;
                break;
            }
            case Path::Verb::Cubic:
                operation({s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y}, "c");
                current = s.p[2];
                break;
            case Path::Verb::Close: operation({}, "h"); break;
        }
    }
}

void ContentBuilder::draw_path(const Path& path, const std::optional<Fill>& fill_in,
                               const std::optional<Stroke>& stroke, SerializeContext& ctx,
                               ChunkContainer& cc) {
    if (!fill_in && !stroke) return;
    auto b = path.bounds();
    if (!b) return;
    float w = b->width(), h = b->height();
    if (w == 0 && h == 0) return;
    const auto& segs = path.segments();
    bool single_line = segs.size() == 2 && segs[0].verb == Path::Verb::Move && segs[1].verb == Path::Verb::Line;
    std::optional<Fill> fill = fill_in;
    if (single_line || w == 0 || h == 0) fill.reset();
    if (!fill && !stroke) return;
    auto stroke_bounds = [&]() -> Rect {
        if (exact_stroke_bounds_ || !std::holds_alternative<Color>(stroke->paint)) {
            if (auto sb = calculate_stroke_bbox(*stroke, path)) return *sb;
        }
        return *b;
    };
    ExtGState params;
    if (fill && fill->opacity != 1.0f && !std::holds_alternative<PatternPaint>(fill->paint))
        params = std::move(params).non_stroking_alpha(fill->opacity);
    if (stroke && stroke->opacity != 1.0f && !std::holds_alternative<PatternPaint>(stroke->paint))
        params = std::move(params).stroking_alpha(stroke->opacity);
    paint_bounds_ = *b;
    bool even_odd = fill && fill->rule == FillRule::EvenOdd;
    if (fill && stroke) {
        expand_bbox(b->transformed(states_.current().transform));
        isolated(stroke_bounds(), params, ctx, cc, [&] {
            content_set_fill_properties(*fill, ctx, cc);
            content_set_stroke_properties(*stroke, ctx, cc);
            content_draw_path(path);
            operation({}, even_odd ? "B*" : "B");
        });
    } else if (fill) {
        isolated(*b, params, ctx, cc, [&] {
            content_set_fill_properties(*fill, ctx, cc);
            content_draw_path(path);
            operation({}, even_odd ? "f*" : "f");
        });
    } else {
        isolated(stroke_bounds(), params, ctx, cc, [&] {
            content_set_stroke_properties(*stroke, ctx, cc);
            content_draw_path(path);
            operation({}, "S");
        });
    }
}

void ContentBuilder::draw_image(Ref image, float w, float h, SerializeContext& ctx, ChunkContainer& cc) {
    states_.save();
    states_.transform(Transform::row(w, 0, 0, -h, 0, h));
    isolated(Rect{0, 0, 1, 1}, ExtGState(), ctx, cc, [&] {
        operation({Operand::name(resources_.register_resource(ResourceKind::XObject, image))}, "Do");
    });
    states_.restore();
}

void ContentBuilder::draw_shading(Ref shading, SerializeContext& ctx, ChunkContainer& cc) {
    isolated(std::nullopt, ExtGState(), ctx, cc, [&] {
        operation({Operand::name(resources_.register_resource(ResourceKind::Shading, shading))}, "sh");
    });
}

void ContentBuilder::draw_xobject(Ref xobject, const Rect& bounds, const ExtGState& params, SerializeContext& ctx,
                                  ChunkContainer& cc) {
    isolated(bounds, params, ctx, cc, [&] {
        operation({Operand::name(resources_.register_resource(ResourceKind::XObject, xobject))}, "Do");
    });
}

void ContentBuilder::push_clip_path(const Path& path, FillRule rule) {
    save_counted();
    content_draw_path(path.transformed(base_.pre_concat(states_.current().transform)));
    operation({}, rule == FillRule::EvenOdd ? "W*" : "W");
    operation({}, "n");
}

void ContentBuilder::pop_clip() {
    operation({}, "Q");
    if (nesting_ > 0) --nesting_;
}

void ContentBuilder::begin_marked_optional_content(Ref group) {
    std::string name = resources_.register_resource(ResourceKind::Properties, group);
    operation({Operand::name("OC"), Operand::name(name)}, "BDC");
    oc_stack_.push_back(0);
}

bool ContentBuilder::end_marked_optional_content() {
    if (oc_stack_.empty()) return false;
    oc_stack_.pop_back();
    operation({}, "EMC");
    return true;
}

Stream ContentBuilder::finish(SerializeContext& ctx) && {
    if (!oc_stack_.empty()) {
        for (std::size_t i = 0; i < oc_stack_.size(); ++i) operation({}, "EMC");
        if (!ctx.optional_content.unbalanced_at) ctx.optional_content.unbalanced_at = ctx.location;
    }
    if (!content_.empty() && content_.back() == '\n') content_.pop_back();
    ctx.seen_limits.merge(limits_);
    Stream s;
    s.content = std::move(content_);
    s.content.shrink_to_fit();
    for (auto k : findings_) s.validation_errors.push_back(ValidationError::of(k, ctx.location));
    s.resources = std::move(resources_).finish();
    s.bbox = bbox_.value_or(Rect{0, 0, 1, 1});
    s.uses_soft_mask = soft_mask_;
    return s;
}

}  // namespace ostrel::varnic
