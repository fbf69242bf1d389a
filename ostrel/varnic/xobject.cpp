#include "ostrel/varnic/xobject.hpp"

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {

Ref register_form_xobject(const Stream& s, const Rect& bbox, SerializeContext& ctx, ChunkContainer& cc,
                          XObjectFlags flags) {
    if (s.uses_soft_mask) flags.transparency_group = true;
    StableHasher h = cache_hasher(CacheKind::XObject);
    h.boolean(flags.isolated);
    h.boolean(flags.knockout);
    h.boolean(flags.transparency_group);
    h.text(s.content);
    for (const auto& refs : s.resources.refs) {
        h.count(refs.size());
        for (Ref r : refs) h.i32(r);
    }
    for (float v : {bbox.left, bbox.top, bbox.right, bbox.bottom}) h.f32(v);
    return ctx.register_cached(h.finish(), [&](Ref r) {
        for (const auto& e : s.validation_errors) ctx.register_validation_error(e);
        for (auto k : {ResourceKind::ExtGState, ResourceKind::XObject, ResourceKind::Pattern, ResourceKind::Font})
            for (Ref x : s.resources.of(k))
                if (ctx.transparency.count(x)) ctx.transparency.insert(r);
        Chunk c = cc.new_chunk();
        FilterStream fs(s.content, FilterStream::Kind::Content, ctx.settings());
        fs.write_object(c, r, [&](Chunk& d) {
            d.key("Type");
            d.name("XObject");
            d.key("Subtype");
            d.name("Form");
            s.resources.to_pdf_resources(d, ctx, cc.resources);
            d.key("BBox");
            d.rect(bbox.left, bbox.top, bbox.right, bbox.bottom);
            // Isolation and knockout only mean something on a transparency group.
            if (flags.transparency_group || flags.isolated || flags.knockout) {
                d.key("Group");
                d.begin_dict();
                d.key("Type");
                d.name("Group");
                d.key("S");
                d.name("Transparency");
                if (flags.isolated) {
                    d.key("I");
                    d.boolean(true);
                }
                if (flags.knockout) {
                    d.key("K");
                    d.boolean(true);
                }
                d.key("CS");
                d.name("DeviceRGB");
                d.end_dict();
            }
        });
        cc.x_objects.push_back(std::move(c));
    });
}

}  // namespace ostrel::varnic
