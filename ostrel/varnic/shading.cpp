#include "ostrel/varnic/shading.hpp"

#include <algorithm>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/color_space.hpp"
#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/mask.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

void hash_props(StableHasher& h, const GradientProperties& g, bool use_opacities) {
    h.boolean(g.radial);
    h.count(g.coords.size());
    for (float v : g.coords) h.f32(v);
    h.count(g.stops.size());
    for (const auto& s : g.stops) {
        h.f32(s.offset);
        s.color.hash(h);
        h.f32(s.opacity);
    }
    h.boolean(g.anti_alias);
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

void write_shading(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc, Ref r) {
    std::vector<Stop> stops = g.stops;
    if (stops.front().offset != 0.0f) {
        Stop s = stops.front();
        s.offset = 0;
        stops.insert(stops.begin(), s);
    }
    if (stops.back().offset != 1.0f) {
        Stop s = stops.back();
        s.offset = 1;
        stops.push_back(s);
    }
    ColorSpaceEntry space = use_opacities ? opacity_color_space(ctx, cc) : color_space(stops.front().color, ctx, cc);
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
    c.integer(g.radial ? 3 : 2);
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

}  // namespace

std::vector<Stop> in_common_color_space(std::vector<Stop> stops) {
    std::vector<Color> colors;
    for (const Stop& s : stops) colors.push_back(s.color);
    if (auto common = common_color_space(colors))
        for (std::size_t i = 0; i < stops.size(); ++i) stops[i].color = (*common)[i];
    return stops;
}

std::optional<GradientProperties> gradient_properties(const Paint& p) {
    if (const auto* l = std::get_if<LinearGradient>(&p))
        return GradientProperties{false, {l->x1, l->y1, l->x2, l->y2}, in_common_color_space(l->stops), l->anti_alias,
                                  l->transform};
    if (const auto* r = std::get_if<RadialGradient>(&p))
        return GradientProperties{true, {r->fx, r->fy, r->fr, r->cx, r->cy, r->cr}, in_common_color_space(r->stops),
                                  r->anti_alias, r->transform};
    return std::nullopt;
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
    if (std::all_of(g.stops.begin(), g.stops.end(), [](const Stop& s) { return s.opacity == 1.0f; })) return std::nullopt;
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
