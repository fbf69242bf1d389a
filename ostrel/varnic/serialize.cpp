#include "ostrel/varnic/serialize.hpp"

#include <cmath>

namespace ostrel::varnic {
namespace {

SerializeSettings adjusted(SerializeSettings s) {
    const Validators& v = s.validators;
    if (v.a) {
        s.no_device_cs = true;
        s.xmp_metadata = true;
    }
    if (v.ua) s.xmp_metadata = true;
    if ((v.a && (*v.a == Archival::A1_A || *v.a == Archival::A2_A || *v.a == Archival::A3_A)) || v.ua)
        s.enable_tagging = true;
    return s;
}

}  // namespace

void SerializeSettings::write_print_info(Chunk& info) const {
    if (trapped) {
        static constexpr std::string_view kNames[] = {"True", "False", "Unknown"};
        info.key("Trapped");
        info.name(kNames[static_cast<int>(*trapped)]);
    }
    if (pdfx_version) {
        info.key("GTS_PDFXVersion");
        info.text(*pdfx_version);
    }
    if (pdfx_conformance) {
        info.key("GTS_PDFXConformance");
        info.text(*pdfx_conformance);
    }
}

void GlobalObjects::assert_all_taken() const {
    OSTREL_CHECK(named_destinations.is_taken(), "assertion failed: self.named_destinations.is_taken()");
    OSTREL_CHECK(xyz_destinations.is_taken(), "assertion failed: self.xyz_destinations.is_taken()");
    OSTREL_CHECK(pages.is_taken(), "assertion failed: self.pages.is_taken()");
    OSTREL_CHECK(outline.is_taken(), "assertion failed: self.outline.is_taken()");
    OSTREL_CHECK(embedded_files.is_taken(), "assertion failed: self.embedded_files.is_taken()");
    OSTREL_CHECK(font_map.is_taken(), "assertion failed: self.font_map.is_taken()");
    OSTREL_CHECK(tag_tree.is_taken(), "assertion failed: self.tag_tree.is_taken()");
    OSTREL_CHECK(struct_parents.is_taken(), "assertion failed: self.struct_parents.is_taken()");
}

StableHasher cache_hasher(CacheKind k) {
    StableHasher h;
    h.u64(static_cast<std::uint64_t>(k));
    return h;
}

SerializeContext::SerializeContext(SerializeSettings settings)
    : settings_(std::make_shared<const SerializeSettings>(adjusted(std::move(settings)))) {}

Ref SerializeContext::new_ref() {
    OSTREL_CHECK(next_ <= 2'147'483'646, "indirect reference out of valid range");
    return static_cast<Ref>(next_++);
}

Ref SerializeContext::register_cached(const Hash128& digest, const std::function<void(Ref)>& write) {
    if (auto it = digest_cache_.find(digest); it != digest_cache_.end()) return it->second;
    Ref r = new_ref();
    write(r);
    digest_cache_.emplace(digest, r);
    return r;
}

Ref SerializeContext::register_xyz_destination(const XyzDestination& d) {
    StableHasher h = cache_hasher(CacheKind::XyzDestination);
    h.u64(d.page_index);
    h.f32(d.point.x);
    h.f32(d.point.y);
    return register_cached(h.finish(), [&](Ref r) { globals.xyz_destinations.get().emplace_back(r, d); });
}

std::optional<Ref> SerializeContext::register_named_destination(const std::string& name,
                                                                const XyzDestination& d) {
    auto& named = globals.named_destinations.get();
    if (auto it = named.find(name); it != named.end()) {
        const XyzDestination& s = it->second.second;
        if (s.page_index == d.page_index && s.point.x == d.point.x && s.point.y == d.point.y)
            return it->second.first;
        return std::nullopt;
    }
    Ref r = register_xyz_destination(d);
    named.emplace(name, std::pair{r, d});
    return r;
}

Ref SerializeContext::register_font_identifier(const FontIdentifier& id) {
    return register_cached(id.digest(), [](Ref) {});
}

Ref SerializeContext::register_page(InternalPage page) {
    Ref r = new_ref();
    page_list.push_back({r, page.settings.label, page.settings.height, {}});
    globals.pages.get().emplace_back(r, std::move(page));
    return r;
}

void SerializeContext::register_validation_error(ValidationError e) {
    if (auto v = prohibits(settings_->validators, e)) recorded_.emplace_back(std::move(e), *v);
}

void SerializeContext::check_validator_limits() {
    const Limits& l = seen_limits;
    if (next_ > 8'388'607) report(ValidationKind::TooManyIndirectObjects);
    if (l.string > 32'767) report(ValidationKind::TooLongString);
    if (l.name >= 128) report(ValidationKind::TooLongName);
    if (l.real > 32'767.0f) report(ValidationKind::TooLargeFloat);
    if (l.array >= 8'192) report(ValidationKind::TooLongArray);
    if (l.dict >= 4'096) report(ValidationKind::TooLongDictionary);
}

}  // namespace ostrel::varnic
