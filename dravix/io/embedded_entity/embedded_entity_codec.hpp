// The codec of entities kept inside other records (cross sections of lofted
// surfaces, the path of a loft operation) in their DWG object form. The DWG
// object form of each entity kind belongs to the DWG object readers and writers,
// which are not part of this library yet: until then nothing encodes, so the
// round-trip records leave embedded entities out, and a record that carries
// one does not decode.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dravix/entities/surface.hpp"

namespace dravix {

// The settings every round-trip record uses: codec form 5, release "AC1032" (9).
inline constexpr std::uint8_t EMBEDDED_CODEC_FORM = 5, EMBEDDED_CODEC_RELEASE = 9;

struct EncodedEntity {
    std::vector<std::uint8_t> bytes;
    std::uint64_t bit_size = 0;
    std::int32_t type_code = 0;
};

std::optional<EncodedEntity> encode_embedded_entity(const EmbeddedEntity& e, std::uint8_t form, std::uint8_t release);
std::optional<EmbeddedEntity> decode_embedded_entity(std::int32_t type_code, std::uint64_t bit_size,
                                                     std::span<const std::uint8_t> bytes, std::uint8_t form,
                                                     std::uint8_t release);

}  // namespace dravix
