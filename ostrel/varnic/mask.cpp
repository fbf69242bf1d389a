#include "ostrel/varnic/mask.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/content.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/xobject.hpp"

namespace ostrel::varnic {
namespace {

void hash_stream(StableHasher& h, const Stream& s) {
    h.text(s.content);
    for (const auto& refs : s.resources.refs) {
        h.count(refs.size());
        for (Ref r : refs) h.i32(r);
    }
    for (float v : {s.bbox.left, s.bbox.top, s.bbox.right, s.bbox.bottom}) h.f32(v);
}

std::vector<float> backdrop_rgb(const Color& color) {
    const RegularColor c = color.to_regular();
    switch (c.kind) {
        case RegularColor::Kind::Rgb: return c.components();
        case RegularColor::Kind::Luma: return {c.luma, c.luma, c.luma};
        case RegularColor::Kind::Cmyk: {
            float k = 1 - c.cmyk[3];
            return {(1 - c.cmyk[0]) * k, (1 - c.cmyk[1]) * k, (1 - c.cmyk[2]) * k};
        }
    }
    return {};
}

}  // namespace

Ref register_mask(const Mask& m, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::Mask);
    hash_stream(h, *m.stream);
    h.u8(static_cast<std::uint8_t>(m.kind));
    h.u64(m.bbox ? 1 : 0);
    if (m.bbox) for (float v : {m.bbox->left, m.bbox->top, m.bbox->right, m.bbox->bottom}) h.f32(v);
    h.u64(m.backdrop ? 1 : 0);
    if (m.backdrop) m.backdrop->hash(h);
    h.u64(m.transfer ? 1 : 0);
    if (m.transfer) {
        h.count(m.transfer->size());
        for (float v : *m.transfer) h.f32(v);
    }
    return ctx.register_cached(h.finish(), [&](Ref r) {
        Ref group = register_form_xobject(*m.stream, m.bbox.value_or(m.stream->bbox), ctx, cc,
                                          XObjectFlags{false, false, true});
        std::optional<Ref> function;
        if (m.transfer && !m.transfer->empty()) {
            std::vector<float> samples = *m.transfer;
            if (samples.size() == 1) samples.push_back(samples[0]);
            std::string bytes;
            for (float v : samples) {
                auto q = static_cast<std::uint16_t>(std::clamp(std::round(v * 65535.0f), 0.0f, 65535.0f));
                bytes += static_cast<char>(q >> 8);
                bytes += static_cast<char>(q & 0xFF);
            }
            function = ctx.new_ref();
            Chunk own = cc.new_chunk();
            FilterStream(std::move(bytes), FilterStream::Kind::Binary, ctx.settings()).write_object(own, *function, [&](Chunk& d) {
                d.key("FunctionType");
                d.integer(0);
                d.key("Domain");
                d.begin_array();
                d.integer(0);
                d.integer(1);
                d.end_array();
                d.key("Range");
                d.begin_array();
                d.integer(0);
                d.integer(1);
                d.end_array();
                d.key("Size");
                d.begin_array();
                d.integer(static_cast<std::int64_t>(samples.size()));
                d.end_array();
                d.key("BitsPerSample");
                d.integer(16);
            });
            cc.functions_and_masks.push_back(std::move(own));
        }
        Chunk& c = cc.masks;
        c.begin_obj(r);
        c.begin_dict();
        c.key("Type");
        c.name("Mask");
        c.key("S");
        c.name(m.kind == Mask::Kind::Luminosity ? "Luminosity" : "Alpha");
        c.key("G");
        c.ref(group);
        if (m.backdrop && m.kind == Mask::Kind::Luminosity) {
            c.key("BC");
            c.begin_array();
            for (float v : backdrop_rgb(*m.backdrop)) c.real(v);
            c.end_array();
        }
        if (m.transfer) {
            c.key("TR");
            if (function) c.ref(*function);
            else c.name("Identity");
        }
        c.end_dict();
        c.end_obj();
    });
}

Ref register_tiling_pattern(const PatternPaint& p, const Transform& matrix, float opacity, SerializeContext& ctx,
                            ChunkContainer& cc) {
    std::shared_ptr<const Stream> stream = p.stream;
    if (opacity != 1.0f) {
        // The cell is drawn through a form with the opacity as its alpha.
        ContentBuilder b(Transform{}, true, ctx.settings().pretty_print);
        Ref x = register_form_xobject(*p.stream, p.stream->bbox, ctx, cc, XObjectFlags{true, false, false});
        ExtGState alpha = ExtGState().non_stroking_alpha(opacity).stroking_alpha(opacity);
        b.isolated(p.stream->bbox, alpha, ctx, cc, [&] {
            b.operation({Operand::name(b.register_resource(ResourceKind::XObject, x))}, "Do");
        });
        stream = std::make_shared<const Stream>(std::move(b).finish(ctx));
    }
    StableHasher h = cache_hasher(CacheKind::TilingPattern);
    hash_stream(h, *stream);
    for (float v : {matrix.sx, matrix.ky, matrix.kx, matrix.sy, matrix.tx, matrix.ty, p.width, p.height}) h.f32(v);
    return ctx.register_cached(h.finish(), [&](Ref r) {
        for (const auto& e : stream->validation_errors) ctx.register_validation_error(e);
        for (auto k : {ResourceKind::ExtGState, ResourceKind::XObject, ResourceKind::Pattern, ResourceKind::Font})
            for (Ref x : stream->resources.of(k))
                if (ctx.transparency.count(x)) ctx.transparency.insert(r);
        Chunk own = cc.new_chunk();
        FilterStream(stream->content, FilterStream::Kind::Content, ctx.settings()).write_object(own, r, [&](Chunk& d) {
            d.key("Type");
            d.name("Pattern");
            d.key("PatternType");
            d.integer(1);
            stream->resources.to_pdf_resources(d, ctx, cc.resources);
            d.key("TilingType");
            d.integer(1);
            d.key("PaintType");
            d.integer(1);
            d.key("BBox");
            d.rect(0, 0, p.width, p.height);
            d.key("Matrix");
            d.begin_array();
            for (float v : {matrix.sx, matrix.ky, matrix.kx, matrix.sy, matrix.tx, matrix.ty}) d.real(v);
            d.end_array();
            d.key("XStep");
            d.real(p.width);
            d.key("YStep");
            d.real(p.height);
        });
        cc.tiling_patterns.push_back(std::move(own));
    });
}

}  // namespace ostrel::varnic
