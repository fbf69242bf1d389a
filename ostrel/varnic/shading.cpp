#include "ostrel/varnic/shading.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/color_space.hpp"
#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/mask.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {
namespace {

void hash_stops(StableHasher& h, const std::vector<Stop>& stops) {
    h.count(stops.size());
    for (const auto& s : stops) {
        h.f32(s.offset);
        s.color.hash(h);
        h.f32(s.opacity);
    }
}

void hash_props(StableHasher& h, const GradientProperties& g, bool use_opacities) {
    h.u8(static_cast<std::uint8_t>(g.kind));
    h.count(g.coords.size());
    for (float v : g.coords) h.f32(v);
    hash_stops(h, g.stops);
    h.boolean(g.anti_alias);
    for (float v : {g.min, g.max, g.domain.left, g.domain.top, g.domain.right, g.domain.bottom, g.center.x, g.center.y})
        h.f32(v);
    h.u8(static_cast<std::uint8_t>(g.spread));
    h.boolean(g.sweep);
    const auto& t = g.transform;
    for (float v : {t.sx, t.ky, t.kx, t.sy, t.tx, t.ty}) h.f32(v);
    h.count(g.patches ? g.patches->size() : 0);
    if (g.patches)
        for (const MeshPatch& p : *g.patches) {
            for (Point q : p.points) {
                h.f32(q.x);
                h.f32(q.y);
            }
            for (const Color& c : p.colors) c.hash(h);
            for (float o : p.opacities) h.f32(o);
        }
    h.boolean(use_opacities);
}

std::vector<float> values(const Stop& s, bool use_opacities) {
    return use_opacities ? std::vector<float>{s.opacity} : s.color.to_pdf_color();
}

void real_array(Chunk& c, const std::vector<float>& v) {
    c.begin_array();
    for (float x : v) c.real(x);
    c.end_array();
}

Ref exponential(Chunk& c, SerializeContext& ctx, const std::vector<float>& c0, const std::vector<float>& c1) {
    OSTREL_CHECK(c0.size() == c1.size(), "cannot create gradient with stops from different color spaces");
    Ref r = ctx.new_ref();
    c.begin_obj(r);
    c.begin_dict();
    c.key("FunctionType");
    c.integer(2);
    c.key("Range");
    c.unit_ranges(c0.size());
    c.key("C0");
    real_array(c, c0);
    c.key("C1");
    real_array(c, c1);
    c.key("Domain");
    c.begin_array();
    c.integer(0);
    c.integer(1);
    c.end_array();
    c.key("N");
    c.integer(1);
    c.end_dict();
    c.end_obj();
    return r;
}

ColorSpaceEntry space_of(const Color& reference, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc) {
    return use_opacities ? opacity_color_space(ctx, cc) : color_space(reference, ctx, cc);
}

// Copies of the first and last stops at offsets 0 and 1, when `always` or where missing.
std::vector<Stop> with_ends(std::vector<Stop> stops, bool always) {
    if (always || stops.front().offset != 0.0f) {
        Stop s = stops.front();
        s.offset = 0;
        stops.insert(stops.begin(), s);
    }
    if (always || stops.back().offset != 1.0f) {
        Stop s = stops.back();
        s.offset = 1;
        stops.push_back(s);
    }
    return stops;
}

void write_axial_radial(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc,
                        Ref r) {
    std::vector<Stop> stops = with_ends(g.stops, false);
    ColorSpaceEntry space = space_of(stops.front().color, use_opacities, ctx, cc);
    Chunk& c = cc.shading_functions;
    Ref function;
    if (stops.size() == 2) {
        function = exponential(c, ctx, values(stops[0], use_opacities), values(stops[1], use_opacities));
    } else {
        std::vector<Ref> parts;
        std::vector<float> bounds;
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            parts.push_back(exponential(c, ctx, values(stops[i], use_opacities), values(stops[i + 1], use_opacities)));
            bounds.push_back(stops[i + 1].offset);
        }
        bounds.pop_back();
        function = ctx.new_ref();
        c.begin_obj(function);
        c.begin_dict();
        c.key("FunctionType");
        c.integer(3);
        c.key("Domain");
        c.begin_array();
        c.integer(0);
        c.integer(1);
        c.end_array();
        c.key("Range");
        c.unit_ranges(values(stops.back(), use_opacities).size());
        c.key("Functions");
        c.begin_array();
        for (Ref p : parts) c.ref(p);
        c.end_array();
        c.key("Bounds");
        real_array(c, bounds);
        c.key("Encode");
        c.begin_array();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            c.integer(0);
            c.integer(1);
        }
        c.end_array();
        c.end_dict();
        c.end_obj();
    }
    c.begin_obj(r);
    c.begin_dict();
    c.key("ShadingType");
    c.integer(g.kind == GradientProperties::Kind::Radial ? 3 : 2);
    c.key("ColorSpace");
    space.write(c);
    c.key("AntiAlias");
    c.boolean(g.anti_alias);
    c.key("Function");
    c.ref(function);
    c.key("Coords");
    real_array(c, g.coords);
    c.key("Extend");
    c.begin_array();
    c.boolean(true);
    c.boolean(true);
    c.end_array();
    c.end_dict();
    c.end_obj();
}

// At most 97 stops go into a program, spread evenly over the list.
std::vector<Stop> program_stops(const std::vector<Stop>& all) {
    if (all.size() <= 97) return all;
    std::vector<Stop> out{all.front()};
    const float step = static_cast<float>(all.size()) / 97.0f;
    float at = 0;
    for (;;) {
        at += step;
        auto i = static_cast<std::size_t>(std::round(at));
        if (i >= all.size()) break;
        out.push_back(all[i]);
    }
    return out;
}

void push_values(PostScriptProgram& ps, const std::vector<float>& v) {
    for (float x : v) ps.real(x);
}

// Leaves c0 + t (c1 - c0) per component for the parameter on the stack.
void interpolate(PostScriptProgram& ps, const std::vector<float>& c0, float p0, const std::vector<float>& c1, float p1) {
    OSTREL_CHECK(c0.size() == c1.size(), "cannot create gradient with stops from different color spaces");
    if (p0 == p1) {
        ps.op("pop");
        push_values(ps, c0);
        return;
    }
    ps.real(p0).op("sub").real(p1).real(p0).op("sub").op("div");
    for (std::size_t i = 0; i < c0.size(); ++i)
        ps.integer(static_cast<std::int64_t>(i)).op("index").real(c0[i]).op("exch").real(c1[i]).real(c0[i]).op("sub")
            .op("mul").op("add");
    ps.integer(static_cast<std::int64_t>(c0.size() + 1)).integer(-1).op("roll").op("pop");
}

void encode_stops(PostScriptProgram& ps, const std::vector<Stop>& stops, std::size_t from, float m, float w,
                  bool use_opacities) {
    auto at = [&](std::size_t i) { return m + stops[i].offset * w; };
    if (from + 1 == stops.size()) {
        // The parameter goes, so exactly the colour's components are left.
        ps.op("pop");
        push_values(ps, values(stops[from], use_opacities));
        return;
    }
    ps.op("dup").real(at(from + 1)).op("le").open();
    interpolate(ps, values(stops[from], use_opacities), at(from), values(stops[from + 1], use_opacities), at(from + 1));
    ps.close().open();
    encode_stops(ps, stops, from + 1, m, w, use_opacities);
    ps.close().op("ifelse");
}

void write_postscript(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc,
                      Ref r) {
    ctx.report(ValidationKind::ContainsPostScript);
    ColorSpaceEntry space = space_of(g.stops.front().color, use_opacities, ctx, cc);
    Ref f = ctx.new_ref();
    const std::vector<float> domain = {g.domain.left, g.domain.right, g.domain.top, g.domain.bottom};
    write_calculator_function(f, shading_program(g, use_opacities), domain,
                              values(g.stops.front(), use_opacities).size(), ctx, cc);
    Chunk& c = cc.shading_functions;
    c.begin_obj(r);
    c.begin_dict();
    c.key("ShadingType");
    c.integer(1);
    c.key("ColorSpace");
    space.write(c);
    c.key("Matrix");
    real_array(c, {1, 0, 0, 1, 0, 0});
    c.key("AntiAlias");
    c.boolean(g.anti_alias);
    c.key("Function");
    c.ref(f);
    c.key("Domain");
    real_array(c, domain);
    c.end_dict();
    c.end_obj();
}

void put_be(std::string& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A unit value as an unsigned integer of `max` steps, halves away from zero.
std::uint64_t quantize(double unit_value, double max) {
    double v = std::clamp(std::isnan(unit_value) ? 0.0 : unit_value, 0.0, 1.0) * max;
    return static_cast<std::uint64_t>(std::clamp(std::round(v), 0.0, max));
}

Rect mesh_bounds(const std::vector<MeshPatch>& patches) {
    float inf = std::numeric_limits<float>::infinity();
    Rect b{inf, inf, -inf, -inf};
    for (const MeshPatch& p : patches)
        for (Point q : p.points) {
            if (!std::isnan(q.x)) b.left = std::min(b.left, q.x), b.right = std::max(b.right, q.x);
            if (!std::isnan(q.y)) b.top = std::min(b.top, q.y), b.bottom = std::max(b.bottom, q.y);
        }
    if (!std::isfinite(b.left) || !std::isfinite(b.right) || !std::isfinite(b.top) || !std::isfinite(b.bottom))
        b = Rect{0, 0, 1, 1};
    const float eps = std::numeric_limits<float>::epsilon();
    if (b.right - b.left < eps) b.left -= 1, b.right += 1;
    if (b.bottom - b.top < eps) b.top -= 1, b.bottom += 1;
    return b;
}

void write_mesh(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc, Ref r) {
    const auto& patches = *g.patches;
    const Color reference = patches.empty() ? Color::gray(0) : patches.front().colors.front();
    if (!use_opacities && !ctx.mesh_error) {
        for (const MeshPatch& p : patches)
            for (const Color& c : p.colors)
                if (!ctx.mesh_error && !same_color_space(c, reference)) ctx.mesh_error = ctx.location;
    }
    ColorSpaceEntry space = space_of(reference, use_opacities, ctx, cc);
    const Rect box = mesh_bounds(patches);
    const std::size_t n = use_opacities || patches.empty() ? 1 : reference.to_pdf_color().size();
    std::string data;
    for (const MeshPatch& p : patches) {
        data += '\0';
        for (Point q : p.points) {
            put_be(data, quantize((double(q.x) - box.left) / (double(box.right) - box.left), 4294967295.0), 4);
            put_be(data, quantize((double(q.y) - box.top) / (double(box.bottom) - box.top), 4294967295.0), 4);
        }
        for (int k = 0; k < 4; ++k) {
            std::vector<float> v = use_opacities ? std::vector<float>{p.opacities[k]} : p.colors[k].to_pdf_color();
            v.resize(n, 0.0f);
            for (float x : v) put_be(data, quantize(x, 65535.0), 2);
        }
    }
    Chunk own = cc.new_chunk();
    FilterStream fs(std::move(data), FilterStream::Kind::Binary, ctx.settings());
    fs.write_object(own, r, [&](Chunk& c) {
        c.key("ShadingType");
        c.integer(6);
        c.key("ColorSpace");
        space.write(c);
        c.key("BitsPerCoordinate");
        c.integer(32);
        c.key("BitsPerComponent");
        c.integer(16);
        c.key("BitsPerFlag");
        c.integer(8);
        c.key("Decode");
        c.begin_array();
        for (float v : {box.left, box.right, box.top, box.bottom}) c.real(v);
        for (std::size_t i = 0; i < n; ++i) {
            c.integer(0);
            c.integer(1);
        }
        c.end_array();
        c.key("AntiAlias");
        c.boolean(g.anti_alias);
    });
    cc.functions_and_masks.push_back(std::move(own));
}

void write_shading(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc, Ref r) {
    switch (g.kind) {
        case GradientProperties::Kind::Axial:
        case GradientProperties::Kind::Radial: write_axial_radial(g, use_opacities, ctx, cc, r); return;
        case GradientProperties::Kind::PostScript: write_postscript(g, use_opacities, ctx, cc, r); return;
        case GradientProperties::Kind::Mesh: write_mesh(g, use_opacities, ctx, cc, r); return;
    }
}

}  // namespace

std::vector<Stop> in_common_color_space(std::vector<Stop> stops) {
    std::vector<Color> colors;
    for (const Stop& s : stops) colors.push_back(s.color);
    if (auto common = common_color_space(colors))
        for (std::size_t i = 0; i < stops.size(); ++i) stops[i].color = (*common)[i];
    return stops;
}

Rect expanded_bbox(const Rect& bbox, const Transform& t) {
    auto inverse = t.invert();
    if (!inverse) return bbox;
    Rect m = bbox.transformed(*inverse);
    auto low = [](float given, float mapped) { return std::isnan(mapped) ? given : std::min(given, mapped); };
    auto high = [](float given, float mapped) { return std::isnan(mapped) ? given : std::max(given, mapped); };
    return Rect{low(bbox.left, m.left), low(bbox.top, m.top), high(bbox.right, m.right), high(bbox.bottom, m.bottom)};
}

std::optional<GradientProperties> gradient_properties(const Paint& p, const Rect& bbox) {
    using Kind = GradientProperties::Kind;
    GradientProperties g;
    if (const auto* l = std::get_if<LinearGradient>(&p)) {
        g.stops = in_common_color_space(l->stops);
        g.anti_alias = l->anti_alias;
        if (l->spread == SpreadMethod::Pad) {
            g.coords = {l->x1, l->y1, l->x2, l->y2};
            g.transform = l->transform;
            return g;
        }
        // Turn the gradient's line onto the x axis, so the program reads the parameter from x.
        float dx = l->x2 - l->x1, dy = l->y2 - l->y1;
        double a = std::atan2(dy, dx);
        Transform rotate = Transform::translate(l->x1, l->y1)
                               .pre_concat(Transform::row(float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)),
                                                          float(std::cos(a)), 0, 0))
                               .pre_concat(Transform::translate(-l->x1, -l->y1));
        float square = dx * dx + dy * dy;
        float length = std::isfinite(square) ? std::sqrt(square) : float(std::hypot(double(dx), double(dy)));
        g.kind = Kind::PostScript;
        g.transform = l->transform.pre_concat(rotate);
        g.min = l->x1;
        g.max = l->x1 + length;
        g.domain = expanded_bbox(bbox, g.transform);
        g.spread = l->spread;
        return g;
    }
    if (const auto* r = std::get_if<RadialGradient>(&p)) {
        g.kind = Kind::Radial;
        g.coords = {r->fx, r->fy, r->fr, r->cx, r->cy, r->cr};
        g.stops = in_common_color_space(r->stops);
        g.anti_alias = r->anti_alias;
        g.transform = r->transform;
        return g;
    }
    if (const auto* s = std::get_if<SweepGradient>(&p)) {
        g.kind = Kind::PostScript;
        g.stops = in_common_color_space(s->stops);
        g.anti_alias = s->anti_alias;
        g.transform = s->transform;
        g.min = s->start_angle;
        g.max = s->end_angle;
        g.domain = expanded_bbox(bbox, s->transform);
        g.spread = s->spread;
        g.sweep = true;
        g.center = {s->cx, s->cy};
        return g;
    }
    if (const auto* m = std::get_if<MeshGradient>(&p)) {
        g.kind = Kind::Mesh;
        g.anti_alias = m->anti_alias;
        g.transform = m->transform;
        g.patches = m->patches ? m->patches : std::make_shared<const std::vector<MeshPatch>>();
        std::vector<Color> corners;
        for (const MeshPatch& patch : *g.patches) corners.insert(corners.end(), patch.colors.begin(), patch.colors.end());
        if (auto common = common_color_space(corners)) {
            auto own = std::make_shared<std::vector<MeshPatch>>(*g.patches);
            for (std::size_t i = 0; i < common->size(); ++i) (*own)[i / 4].colors[i % 4] = (*common)[i];
            g.patches = std::move(own);
        }
        return g;
    }
    return std::nullopt;
}

PostScriptProgram shading_program(const GradientProperties& g, bool use_opacities) {
    PostScriptProgram ps;
    const float m = g.min, w = g.max - g.min;
    if (g.sweep) {
        // The angle of (x, y) around the centre in degrees; a near-vertical direction
        // gets a small positive x so atan never sees 0 / 0.
        ps.real(g.center.y).op("sub").op("exch").real(g.center.x).op("sub").op("dup").op("dup").real(0.0001f).op("lt")
            .op("exch").real(-0.0001f).op("gt").op("and").open().op("pop").real(0.0001f).close().op("if").op("atan");
    } else {
        ps.op("pop");
    }
    // A gradient of no length has nothing to repeat: it pads.
    if (g.spread == SpreadMethod::Pad || !(w > 0) || !std::isfinite(w)) {
        // Before the first stop and after the last the end colours continue.
        ps.op("dup").real(m).op("lt").open().op("pop").real(m).close().op("if");
        ps.op("dup").real(g.max).op("gt").open().op("pop").real(g.max).close().op("if");
    } else {
        ps.real(w).real(m).integer(2).op("index").integer(1).op("index").op("sub").op("dup").integer(3).op("index")
            .op("div").op("floor").op("exch").integer(1).op("index").integer(4).op("index").op("mul").op("sub")
            .op("exch").op("cvi").op("abs").integer(2).op("mod").integer(0).op("gt");
        if (g.spread == SpreadMethod::Reflect) ps.open().integer(2).op("index").op("exch").op("sub").close().op("if");
        else ps.op("pop");
        ps.op("add").integer(3).integer(1).op("roll").op("pop").op("pop");
    }
    encode_stops(ps, with_ends(program_stops(g.stops), true), 0, m, w, use_opacities);
    return ps;
}

Ref register_shading(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::ShadingFunction);
    hash_props(h, g, use_opacities);
    return ctx.register_cached(h.finish(), [&](Ref r) { write_shading(g, use_opacities, ctx, cc, r); });
}

Ref register_shading_pattern(const GradientProperties& g, const Transform& m, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::ShadingPattern);
    hash_props(h, g, false);
    for (float v : {m.sx, m.ky, m.kx, m.sy, m.tx, m.ty}) h.f32(v);
    return ctx.register_cached(h.finish(), [&](Ref r) {
        Ref s = register_shading(g, false, ctx, cc);
        Chunk& c = cc.patterns;
        c.begin_obj(r);
        c.begin_dict();
        c.key("Type");
        c.name("Pattern");
        c.key("PatternType");
        c.integer(2);
        c.key("Shading");
        c.ref(s);
        c.key("Matrix");
        real_array(c, {m.sx, m.ky, m.kx, m.sy, m.tx, m.ty});
        c.end_dict();
        c.end_obj();
    });
}

std::optional<Ref> register_opacity_mask(const GradientProperties& g, const Rect& bbox, SerializeContext& ctx,
                                         ChunkContainer& cc) {
    bool opaque = std::all_of(g.stops.begin(), g.stops.end(), [](const Stop& s) { return s.opacity == 1.0f; });
    if (g.patches)
        for (const MeshPatch& p : *g.patches)
            opaque = opaque && std::all_of(p.opacities.begin(), p.opacities.end(), [](float o) { return o == 1.0f; });
    if (opaque) return std::nullopt;
    ContentBuilder b(Transform{}, true, ctx.settings().pretty_print);
    b.graphics_states().save();
    b.graphics_states().transform(g.transform);
    b.draw_shading(register_shading(g, true, ctx, cc), ctx, cc);
    b.graphics_states().restore();
    Mask m;
    m.stream = std::make_shared<const Stream>(std::move(b).finish(ctx));
    m.bbox = bbox;
    return register_mask(m, ctx, cc);
}

}  // namespace ostrel::varnic
