#include "quorvane/fonts/mtext_measure.hpp"

#include <algorithm>

#include "quorvane/fonts/bidi.hpp"
#include "quorvane/fonts/shx_text.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/ttf_outline.hpp"

namespace quorvane::fonts::mtext {

namespace {

// The stroke font's space: its advance (2/3 h w) plus the inter-character gap (4/15 h w),
// since a space inside a line is followed by another glyph.
double stroke_space(const Fmt& f) {
    const double hw = f.height * f.width_factor;
    return hw * 0.6666666666666666 + hw * 0.26666666666666666;
}

void translate(Shaped& s, Vec2 d) {
    s.map([d](Vec2 p) { return p + d; });
}

// Appends `part` moved to `at`.
void add_at(Shaped& out, Shaped part, Vec2 at) {
    translate(part, at);
    out.extend(std::move(part));
}

void add_stroke(Shaped& out, Vec2 a, Vec2 b) { out.lines.push_back(Polyline{a, b}); }

// The widths of a stack's halves (a, b) and of the whole stack.
struct StackMetrics {
    double a = 0.0;
    double b = 0.0;
    double width = 0.0;
};

StackMetrics stack_metrics(const StackSeg& st, const Fmt& f) {
    const double h = f.height;
    StackMetrics m;
    m.a = text_width(f, st.upper, STACK_SCALE * h);
    m.b = text_width(f, st.lower, STACK_SCALE * h);
    if (st.kind == '#') {
        m.width = 0.5 * h + m.a + m.b;
    } else if (st.kind == '^') {
        m.width = std::max(m.a, m.b);
    } else {
        m.width = 0.2 * h + std::max(m.a, m.b);
    }
    return m;
}

Shaped stack_shape(double x, const StackSeg& st, const Fmt& f, const StackMetrics& m) {
    const double h = f.height;
    const double s = STACK_SCALE * h;
    Shaped upper = text_shape(f, st.upper, s);
    Shaped lower = text_shape(f, st.lower, s);
    const double a = m.a;
    const double b = m.b;
    const double width = m.width;
    Shaped out;
    switch (st.kind) {
        case '#':
            add_at(out, std::move(upper), {x, 0.4 * h});
            add_at(out, std::move(lower), {x + a + 0.5 * h, -0.05 * h});
            add_stroke(out, {x + a + 0.1 * h, -0.1 * h}, {x + a + 0.4 * h, 1.1 * h});
            break;
        case '^': {
            // Tolerance halves: above and on the baseline, centred on it, or on and below it.
            const double up = f.alignment == 0 ? 0.8 : f.alignment == 2 ? 0.0 : 0.55;
            const double down = f.alignment == 0 ? 0.0 : f.alignment == 2 ? -0.8 : -0.25;
            add_at(out, std::move(upper), {x, up * h});
            add_at(out, std::move(lower), {x, down * h});
            break;
        }
        default:
            add_at(out, std::move(upper), {x + (width - a) / 2.0, 0.57 * h});
            add_at(out, std::move(lower), {x + (width - b) / 2.0, -0.37 * h});
            add_stroke(out, {x, 0.45 * h}, {x + width, 0.45 * h});
            break;
    }
    return out;
}

}  // namespace

double text_width(const Fmt& f, std::string_view text, double t) {
    if (const auto* shx = f.font.shx(); shx && shx->text) return shx::text::width(*shx->text, text, t, f.width_factor);
    if (const auto* tt = f.font.ttf()) {
        if (const auto w = ttf::width(tt->face, text, t, f.width_factor)) return *w;
    }
    return line_width(text, t, f.width_factor);
}

Shaped text_shape(const Fmt& f, std::string_view text, double t) {
    if (text.empty()) return {};
    if (const auto* shx = f.font.shx(); shx && shx->text) {
        return shx::text::shape(*shx->text, text, t, f.width_factor, f.oblique);
    }
    if (const auto* tt = f.font.ttf()) {
        if (auto s = ttf::shape_dir(tt->face, text, bidi::AUTO, t, f.width_factor, f.oblique)) return std::move(*s);
    }
    return shape_stroke_dir(text, bidi::AUTO, t, f.width_factor, f.oblique);
}

double space_width(const Fmt& f) {
    if (const auto* shx = f.font.shx(); shx && shx->text) return shx::text::width(*shx->text, " ", f.height, f.width_factor);
    if (const auto* tt = f.font.ttf()) {
        if (const auto w = ttf::width(tt->face, " ", f.height, f.width_factor)) return *w;
    }
    return stroke_space(f);
}

double seg_width(const Seg& seg, const Fmt& f) {
    if (const auto* run = std::get_if<TextRun>(&seg)) return text_width(f, run->text, f.height);
    return stack_metrics(std::get<StackSeg>(seg), f).width;
}

Shaped seg_shape(double x, const Seg& seg, const Fmt& f) {
    Shaped out;
    double width = 0.0;
    if (const auto* run = std::get_if<TextRun>(&seg)) {
        // Decorations need the measured advance, which may differ from the drawn one
        // (the trailing gap of the stroke font).
        width = (f.underline || f.overline) ? text_width(f, run->text, f.height) : 0.0;
        out = text_shape(f, run->text, f.height);
        translate(out, {x, 0.0});
    } else {
        const auto& st = std::get<StackSeg>(seg);
        const auto m = stack_metrics(st, f);
        width = m.width;
        out = stack_shape(x, st, f, m);
        out.width = width;
    }
    const double h = f.height;
    if (f.underline) add_stroke(out, {x, -0.2 * h}, {x + width, -0.2 * h});
    if (f.overline) add_stroke(out, {x, 1.2 * h}, {x + width, 1.2 * h});
    return out;
}

}  // namespace quorvane::fonts::mtext
