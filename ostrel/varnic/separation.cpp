#include "ostrel/varnic/separation.hpp"

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/color_space.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

Ref register_separation(const SpotColor& c, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::Separation);
    h.u8(static_cast<std::uint8_t>(c.colorant));
    h.text(c.name);
    c.fallback.hash(h);
    Ref r = ctx.register_cached(h.finish(), [&](Ref ref) {
        const RegularColor& f = c.fallback;
        bool cmyk = f.kind == RegularColor::Kind::Cmyk;
        ColorSpaceEntry alternate = regular_color_space(f.kind, ctx, cc);
        std::vector<float> comps = f.components();
        Chunk& out = cc.color_spaces;
        out.begin_obj(ref);
        out.begin_array();
        out.name("Separation");
        out.name(c.colorant_name());
        alternate.write(out);
        out.begin_dict();
        out.key("FunctionType");
        out.integer(2);
        out.key("Domain");
        out.begin_array();
        out.integer(0);
        out.integer(1);
        out.end_array();
        out.key("Range");
        out.unit_ranges(comps.size());
        out.key("C0");
        out.begin_array();
        for (std::size_t i = 0; i < comps.size(); ++i) out.integer(cmyk ? 0 : 1);
        out.end_array();
        out.key("C1");
        out.begin_array();
        for (float v : comps) out.real(v);
        out.end_array();
        out.key("N");
        out.integer(1);
        out.end_dict();
        out.end_array();
        out.end_obj();
    });
    // The first fallback seen for an ink stays the ink's; another one is inconsistent.
    auto [it, inserted] = ctx.colorant_fallbacks.try_emplace(c.colorant_name(), c.fallback);
    if (!inserted && !(it->second == c.fallback)) {
        ValidationError e = ValidationError::of(ValidationKind::InconsistentSeparationFallback, ctx.location);
        e.colorant = c.colorant_name();
        ctx.register_validation_error(e);
    }
    return r;
}

}  // namespace ostrel::varnic
