#include "ostrel/varnic/resources.hpp"

#include <algorithm>

#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

void write_resource_type(Chunk& c, ResourceKind k, const std::vector<Ref>& refs) {
    if (refs.empty()) return;
    c.key(resource_key(k));
    c.begin_dict();
    std::string prefix(resource_prefix(k));
    for (std::size_t n = 0; n < refs.size(); ++n) {
        c.key(prefix + std::to_string(n));
        c.ref(refs[n]);
    }
    c.end_dict();
}

}  // namespace

std::string_view resource_key(ResourceKind k) {
    static constexpr std::string_view kKeys[] = {"ColorSpace", "ExtGState", "Pattern", "XObject",
                                                 "Shading", "Font", "Properties"};
    return kKeys[static_cast<int>(k)];
}

std::string_view resource_prefix(ResourceKind k) {
    static constexpr std::string_view kPrefixes[] = {"c", "g", "p", "x", "s", "f", "oc"};
    return kPrefixes[static_cast<int>(k)];
}

bool ResourceDictionary::empty() const {
    return std::all_of(refs.begin(), refs.end(), [](const auto& v) { return v.empty(); });
}

void ResourceDictionary::to_pdf_resources(Chunk& parent, SerializeContext& ctx, Chunk& chunk) const {
    bool v20 = ctx.settings().pdf_version == PdfVersion::Pdf20;
    if (empty() && v20) {
        parent.key("Resources");
        parent.begin_dict();
        parent.end_dict();
        return;
    }
    Ref r = ctx.new_ref();
    chunk.begin_obj(r);
    chunk.begin_dict();
    if (!v20) {
        chunk.key("ProcSet");
        chunk.begin_array();
        for (auto n : {"PDF", "Text", "ImageC", "ImageB"}) chunk.name(n);
        chunk.end_array();
    }
    for (int k = 0; k < kResourceKindCount; ++k)
        write_resource_type(chunk, static_cast<ResourceKind>(k), refs[k]);
    chunk.end_dict();
    chunk.end_obj();
    parent.key("Resources");
    parent.ref(r);
}

std::string ResourceDictionaryBuilder::register_resource(ResourceKind k, Ref r) {
    Mapper& m = mappers_[static_cast<int>(k)];
    auto [it, inserted] = m.positions.try_emplace(r, static_cast<std::uint32_t>(m.refs.size()));
    if (inserted) m.refs.push_back(r);
    return std::string(resource_prefix(k)) + std::to_string(it->second);
}

ResourceDictionary ResourceDictionaryBuilder::finish() && {
    ResourceDictionary d;
    for (int k = 0; k < kResourceKindCount; ++k) d.refs[k] = std::move(mappers_[k].refs);
    return d;
}

}  // namespace ostrel::varnic
