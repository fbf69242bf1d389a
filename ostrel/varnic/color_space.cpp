#include "ostrel/varnic/color_space.hpp"

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/icc.hpp"
#include "ostrel/varnic/postscript.hpp"
#include "ostrel/varnic/separation.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

// Pushes t_i times its share of the component, with `depth` values above the tints.
void push_share(PostScriptProgram& ps, std::size_t n, std::size_t i, std::size_t depth, float share) {
    ps.integer(static_cast<std::int64_t>(n - 1 - i + depth)).op("index");
    if (share < 1) ps.real(share).op("mul");
}

// The first fallback an ink is seen with stays its own; another one is a finding.
void note_spot_fallback(const Colorant& ink, SerializeContext& ctx) {
    RegularColor f = RegularColor::cmyk4(ink.cmyk[0], ink.cmyk[1], ink.cmyk[2], ink.cmyk[3]);
    auto [it, inserted] = ctx.colorant_fallbacks.try_emplace(ink.name, f);
    if (inserted || it->second == f) return;
    ValidationError e = ValidationError::of(ValidationKind::InconsistentSeparationFallback, ctx.location);
    e.colorant = ink.name;
    ctx.register_validation_error(e);
}

Ref write_tint_transform(const std::vector<Colorant>& inks, SerializeContext& ctx, ChunkContainer& cc) {
    ctx.report(ValidationKind::ContainsPostScript);
    Ref r = ctx.new_ref();
    std::vector<float> domain;
    for (std::size_t i = 0; i < inks.size(); ++i) domain.insert(domain.end(), {0.0f, 1.0f});
    write_calculator_function(r, device_n_tint_transform(inks), domain, 4, ctx, cc);
    return r;
}

void write_device_n(const DeviceNSpace& space, Ref r, SerializeContext& ctx, ChunkContainer& cc) {
    const auto& inks = space.colorants();
    ColorSpaceEntry process = regular_color_space(RegularColor::Kind::Cmyk, ctx, cc);
    for (const Colorant& ink : inks)
        if (!ink.process) note_spot_fallback(ink, ctx);
    Ref function = write_tint_transform(inks, ctx, cc);
    std::vector<std::pair<std::string_view, Ref>> spots;
    bool has_process = false;
    for (const Colorant& ink : inks) {
        has_process = has_process || ink.process.has_value();
        if (ink.process) continue;
        SpotColor sep{SpotColor::Colorant::Custom, ink.name,
                      RegularColor::cmyk4(ink.cmyk[0], ink.cmyk[1], ink.cmyk[2], ink.cmyk[3]), 1};
        spots.emplace_back(ink.name, register_separation(sep, ctx, cc));
    }
    bool nchannel = ctx.settings().pdf_version >= PdfVersion::Pdf16 && has_process && !spots.empty();
    Chunk& c = cc.color_spaces;
    c.begin_obj(r);
    c.begin_array();
    c.name("DeviceN");
    c.begin_array();
    for (const Colorant& ink : inks) c.name(ink.pdf_name());
    c.end_array();
    process.write(c);
    c.ref(function);
    if (!spots.empty()) {
        c.begin_dict();
        if (nchannel) {
            c.key("Subtype");
            c.name("NChannel");
        }
        c.key("Colorants");
        c.begin_dict();
        for (const auto& [name, ref] : spots) {
            c.key(name);
            c.ref(ref);
        }
        c.end_dict();
        if (nchannel) {
            c.key("Process");
            c.begin_dict();
            c.key("ColorSpace");
            process.write(c);
            c.key("Components");
            c.begin_array();
            for (std::string_view n : {"Cyan", "Magenta", "Yellow", "Black"}) c.name(n);
            c.end_array();
            c.end_dict();
        }
        c.end_dict();
    }
    c.end_array();
    c.end_obj();
}

}  // namespace

void ColorSpaceEntry::write(Chunk& c) const {
    if (object) c.ref(*object);
    else c.name(device);
}

ColorSpaceEntry regular_color_space(RegularColor::Kind kind, SerializeContext& ctx, ChunkContainer& cc) {
    bool device = !ctx.settings().no_device_cs;
    switch (kind) {
        case RegularColor::Kind::Rgb:
            return device ? ColorSpaceEntry{"DeviceRGB", {}} : ColorSpaceEntry{{}, register_icc_space(true, ctx, cc)};
        case RegularColor::Kind::Luma:
            return device ? ColorSpaceEntry{"DeviceGray", {}} : ColorSpaceEntry{{}, register_icc_space(false, ctx, cc)};
        case RegularColor::Kind::Cmyk:
            if (device) return ColorSpaceEntry{"DeviceCMYK", {}};
            if (const auto& p = ctx.settings().cmyk_print_profile) return ColorSpaceEntry{{}, register_icc_space(*p, ctx, cc)};
            ctx.report(ValidationKind::MissingCMYKProfile);
            return ColorSpaceEntry{"DeviceCMYK", {}};
    }
    return ColorSpaceEntry{"DeviceGray", {}};
}

ColorSpaceEntry color_space(const Color& c, SerializeContext& ctx, ChunkContainer& cc) {
    if (const auto* r = c.regular()) return regular_color_space(r->kind, ctx, cc);
    if (const auto* s = c.separation()) return ColorSpaceEntry{{}, register_separation(*s, ctx, cc)};
    return ColorSpaceEntry{{}, register_device_n(c.device_n()->space, ctx, cc)};
}

ColorSpaceEntry opacity_color_space(SerializeContext& ctx, ChunkContainer& cc) {
    return regular_color_space(RegularColor::Kind::Luma, ctx, cc);
}

Ref register_device_n(const DeviceNSpace& space, SerializeContext& ctx, ChunkContainer& cc) {
    StableHasher h = cache_hasher(CacheKind::DeviceN);
    space.hash(h);
    return ctx.register_cached(h.finish(), [&](Ref r) { write_device_n(space, r, ctx, cc); });
}

PostScriptProgram device_n_tint_transform(const std::vector<Colorant>& inks) {
    PostScriptProgram ps;
    const std::size_t n = inks.size();
    for (int k = 0; k < 4; ++k) {
        std::vector<std::size_t> from;
        for (std::size_t i = 0; i < n; ++i)
            if (inks[i].share(k) > 0) from.push_back(i);
        if (from.empty()) {
            ps.real(0);
        } else if (from.size() == 1) {
            push_share(ps, n, from[0], k, inks[from[0]].share(k));
        } else {
            // 1 - (1 - a)(1 - b)...: the running product sits on the stack, one deeper.
            ps.real(1);
            for (std::size_t i : from) {
                push_share(ps, n, i, k + 1, inks[i].share(k));
                ps.real(1).op("exch").op("sub").op("mul");
            }
            ps.real(1).op("exch").op("sub");
        }
    }
    ps.integer(static_cast<std::int64_t>(n + 4)).integer(4).op("roll");
    for (std::size_t i = 0; i < n; ++i) ps.op("pop");
    return ps;
}

}  // namespace ostrel::varnic
