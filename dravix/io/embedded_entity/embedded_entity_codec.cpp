#include "dravix/io/embedded_entity/embedded_entity_codec.hpp"

namespace dravix {

std::optional<EncodedEntity> encode_embedded_entity(const EmbeddedEntity&, std::uint8_t, std::uint8_t) {
    return std::nullopt;
}

std::optional<EmbeddedEntity> decode_embedded_entity(std::int32_t, std::uint64_t, std::span<const std::uint8_t>,
                                                     std::uint8_t, std::uint8_t) {
    return std::nullopt;
}

}  // namespace dravix
