#include "ostrel/varnic/graphics_state.hpp"

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

const std::shared_ptr<ExtGStateRecord>& empty_record() {
    static const auto kEmpty = std::make_shared<ExtGStateRecord>();
    return kEmpty;
}

void hash_opt(StableHasher& h, const std::optional<float>& v) {
    h.u64(v ? 1 : 0);
    if (v) h.f32(*v);
}

void write_alpha(Chunk& c, SerializeContext& ctx, Ref r, std::string_view key, float a) {
    if (!(a == 1.0f)) {
        ctx.report(ValidationKind::Transparency);
        ctx.transparency.insert(r);
    }
    c.key(key);
    c.real(a);
}

void write_record(const ExtGStateRecord& s, SerializeContext& ctx, Chunk& c, Ref r) {
    c.begin_obj(r);
    c.begin_dict();
    c.key("Type");
    c.name("ExtGState");
    if (s.non_stroking_alpha) write_alpha(c, ctx, r, "ca", *s.non_stroking_alpha);
    if (s.stroking_alpha) write_alpha(c, ctx, r, "CA", *s.stroking_alpha);
    if (s.blend_mode) {
        if (*s.blend_mode != BlendMode::Normal) {
            ctx.report(ValidationKind::Transparency);
            ctx.transparency.insert(r);
        }
        c.key("BM");
        c.name(blend_mode_name(*s.blend_mode));
    }
    if (s.mask) {
        ctx.report(ValidationKind::Transparency);
        ctx.transparency.insert(r);
        c.key("SMask");
        c.ref(*s.mask);
    }
    if (s.fill_overprint) {
        c.key("op");
        c.boolean(*s.fill_overprint);
    }
    if (s.stroke_overprint) {
        c.key("OP");
        c.boolean(*s.stroke_overprint);
    }
    if (s.overprint_mode) {
        if (*s.overprint_mode == 1 && (s.fill_overprint.value_or(false) || s.stroke_overprint.value_or(false)) &&
            ctx.settings().no_device_cs)
            ctx.report(ValidationKind::OverprintModeIccCmyk);
        c.key("OPM");
        c.integer(*s.overprint_mode);
    }
    c.end_dict();
    c.end_obj();
}

}  // namespace

std::string_view blend_mode_name(BlendMode m) {
    static constexpr std::string_view kNames[] = {
        "Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten", "ColorDodge", "ColorBurn",
        "HardLight", "SoftLight", "Difference", "Exclusion", "Hue", "Saturation", "Color",
        "Luminosity"};
    return kNames[static_cast<int>(m)];
}

ExtGState::ExtGState() : rec_(empty_record()) {}

ExtGStateRecord& ExtGState::make_mut() {
    if (rec_.use_count() != 1) rec_ = std::make_shared<ExtGStateRecord>(*rec_);
    return *rec_;
}

ExtGState ExtGState::non_stroking_alpha(float a) && {
    make_mut().non_stroking_alpha = a;
    return std::move(*this);
}
ExtGState ExtGState::stroking_alpha(float a) && {
    make_mut().stroking_alpha = a;
    return std::move(*this);
}
ExtGState ExtGState::blend_mode(BlendMode m) && {
    make_mut().blend_mode = m;
    return std::move(*this);
}
ExtGState ExtGState::mask_ref(Ref r) && {
    make_mut().mask = r;
    return std::move(*this);
}

bool ExtGState::empty() const { return *rec_ == ExtGStateRecord{}; }

Hash128 ExtGState::digest() const {
    StableHasher h = cache_hasher(CacheKind::ExtGState);
    const auto& s = *rec_;
    hash_opt(h, s.non_stroking_alpha);
    hash_opt(h, s.stroking_alpha);
    h.u64(s.blend_mode ? 1 : 0);
    if (s.blend_mode) h.u8(static_cast<std::uint8_t>(*s.blend_mode));
    h.u64(s.mask ? 1 : 0);
    if (s.mask) h.i32(*s.mask);
    for (const auto& b : {s.fill_overprint, s.stroke_overprint}) {
        h.u64(b ? 1 : 0);
        if (b) h.boolean(*b);
    }
    h.u64(s.overprint_mode ? 1 : 0);
    if (s.overprint_mode) h.u8(*s.overprint_mode);
    return h.finish();
}

Ref ExtGState::register_in(SerializeContext& ctx, ChunkContainer& cc) const {
    return ctx.register_cached(digest(), [&](Ref r) { write_record(*rec_, ctx, cc.ext_g_states, r); });
}

GraphicsStates::GraphicsStates() { stack_.push_back({}); }

void GraphicsStates::restore() {
    OSTREL_CHECK(stack_.size() > 1, "graphics state stack is empty");
    stack_.pop_back();
}

void GraphicsStates::transform(const Transform& t) {
    stack_.back().transform = stack_.back().transform.pre_concat(t);
}

void GraphicsStates::combine(const ExtGState& other) {
    const auto& o = other.record();
    if (o == ExtGStateRecord{}) return;
    auto& s = stack_.back().ext.make_mut();
    if (o.stroking_alpha) s.stroking_alpha = o.stroking_alpha;
    if (o.non_stroking_alpha) s.non_stroking_alpha = o.non_stroking_alpha;
    if (o.blend_mode) s.blend_mode = o.blend_mode;
    if (o.mask) s.mask = o.mask;
    if (o.fill_overprint) s.fill_overprint = o.fill_overprint;
    if (o.stroke_overprint) s.stroke_overprint = o.stroke_overprint;
    if (o.overprint_mode) s.overprint_mode = o.overprint_mode;
}

}  // namespace ostrel::varnic
