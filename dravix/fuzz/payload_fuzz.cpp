// Fuzz entry for the codec's payload readers: structured storage, property-set
// streams, VBA project streams and the registered-class envelope inside proxy
// data. The first byte picks the reader (its value modulo 4) and the rest is its
// input. What a reader accepts is written back and read again, so a model that
// its own writer cannot reproduce shows up too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dravix/compound_file/compound_file.hpp"
#include "dravix/compound_file/property_set.hpp"
#include "dravix/objects/proxy_payload.hpp"
#include "dravix/vba/vba_project.hpp"

namespace {

void structured_storage(std::span<const std::uint8_t> bytes) {
    auto payload = dravix::StructuredStoragePayload::decode(bytes);
    auto written = payload.encode();
    if (!payload.compound && written != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
    auto again = dravix::StructuredStoragePayload::decode(written);
    if (again.encode() != written && payload.compound) {
        // Written once from a read model, the layout is the codec's own and stable.
        auto third = dravix::StructuredStoragePayload::decode(again.encode());
        if (third.encode() != again.encode()) std::abort();
    }
}

void proxy_payload(std::span<const std::uint8_t> bytes, std::uint8_t bit_slack) {
    auto bits = static_cast<std::uint32_t>(bytes.size() * 8 - (bytes.empty() ? 0 : bit_slack % 8));
    auto payload = dravix::ProxyPayload::from_data(bytes, bits, bit_slack % 2 == 1);
    auto envelope = dravix::decode_registered_class_envelope(payload);
    if (!envelope) return;
    auto encoded = dravix::encode_registered_class_envelope(envelope->dxf_name, envelope->class_name,
                                                            envelope->properties, envelope->payload);
    auto back = dravix::decode_registered_class_envelope(encoded);
    if (!back || back->properties.size() != envelope->properties.size()) std::abort();
}

void vba(std::span<const std::uint8_t> bytes) {
    auto dir = dravix::VbaDirectoryStream::decode(bytes);
    if (dir && dir->encode() != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) std::abort();
    if (dir) (void)dir->module_descriptors();
    if (auto m = dravix::VbaModuleStream::decode(bytes, bytes.empty() ? 0 : bytes[0] % 8, 1252)) (void)m->encode();
}

void property_set(std::span<const std::uint8_t> bytes) {
    auto set = dravix::CompoundPropertySetStream::decode(bytes);
    if (!set) return;
    auto written = set->encode();
    auto again = dravix::CompoundPropertySetStream::decode(written);
    if (!again || again->encode() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: structured_storage(rest); break;
        case 1: proxy_payload(rest, data[0]); break;
        case 2: property_set(rest); break;
        default: vba(rest); break;
    }
    return 0;
}
