// The short names a content stream gives the objects it uses (c0 for a colour space,
// x1 for an XObject...), per kind and per stream, and the "Resources" entry written for
// the object that owns the stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ostrel/varnic/chunk.hpp"

namespace ostrel::varnic {

class SerializeContext;

enum class ResourceKind : std::uint8_t { ColorSpace, ExtGState, Pattern, XObject, Shading, Font, Properties };
inline constexpr int kResourceKindCount = 7;
std::string_view resource_key(ResourceKind k);
std::string_view resource_prefix(ResourceKind k);

struct ResourceDictionary {
    std::array<std::vector<Ref>, kResourceKindCount> refs;
    bool empty() const;
    const std::vector<Ref>& of(ResourceKind k) const { return refs[static_cast<int>(k)]; }

    // Writes the "Resources" entry into the open dictionary of `parent`: below PDF 2.0 an
    // indirect dictionary (in `chunk`) with the ProcSet array; under 2.0 a stream without
    // resources gets an empty direct dictionary.
    void to_pdf_resources(Chunk& parent, SerializeContext& ctx, Chunk& chunk) const;
};

class ResourceDictionaryBuilder {
public:
    std::string register_resource(ResourceKind k, Ref r);
    ResourceDictionary finish() &&;

private:
    struct Mapper {
        std::vector<Ref> refs;
        std::unordered_map<Ref, std::uint32_t> positions;
    };
    std::array<Mapper, kResourceKindCount> mappers_;
};

}  // namespace ostrel::varnic
