// Data of classes the codec does not model field by field. A record read from DWG
// keeps its proxy data as a ProxyPayload; a registered-class record read from DXF
// keeps its group codes as typed semantic properties. The registered-class
// envelope is the codec's own byte format that carries such a DXF-born record
// through a DWG file as proxy data and back; it starts with a fixed magic so a
// reader can tell it from any other proxy data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace dravix {

struct ProxyPayloadRecord {
    std::vector<std::uint8_t> data;  // at most 127 bytes
    std::uint32_t record_index = 0;
    std::uint32_t bit_offset = 0;
    std::uint32_t bit_count = 0;
    bool operator==(const ProxyPayloadRecord&) const = default;
};

struct ProxyPayload {
    std::vector<ProxyPayloadRecord> records;
    std::uint32_t bit_count = 0;
    // Set for a proxy record's own bit stream, whose length need not be whole bytes.
    bool from_bit_stream = false;

    static ProxyPayload from_data(std::span<const std::uint8_t> bytes, std::uint32_t bit_count, bool from_bit_stream);
    // The first ceil(bit_count / 8) bytes with the bits past bit_count cleared;
    // inconsistent records are tolerated (see the .cpp).
    std::vector<std::uint8_t> data() const;
    bool operator==(const ProxyPayload&) const = default;
};

struct SemanticPropertyValue {
    enum class Tag : std::uint8_t { Text = 0, Bool, Byte, Int16, Int32, Int64, Double, Handle, Binary };
    std::variant<std::string, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, double, std::uint64_t,
                 std::vector<std::uint8_t>>
        value;
    Tag tag() const { return static_cast<Tag>(value.index()); }
    bool operator==(const SemanticPropertyValue&) const = default;
};

struct SemanticProperty {
    std::string subclass;
    std::uint32_t code = 0;
    SemanticPropertyValue value;
    bool operator==(const SemanticProperty&) const = default;
};

struct ProxyObjectReference {
    enum Kind : std::uint8_t { SoftOwner = 1, HardOwner = 2, SoftPointer = 3, HardPointer = 4, Unset = 255 };
    std::uint64_t handle = 0;
    std::uint8_t kind = SoftPointer;
    bool operator==(const ProxyObjectReference&) const = default;
};

struct RegisteredClassEnvelope {
    std::string dxf_name;
    std::string class_name;
    std::vector<SemanticProperty> properties;
    ProxyPayload payload;
    bool operator==(const RegisteredClassEnvelope&) const = default;
};

inline constexpr std::uint32_t MAX_ENVELOPE_PROPERTIES = 1'000'000;

ProxyPayload encode_registered_class_envelope(const std::string& dxf_name, const std::string& class_name,
                                              const std::vector<SemanticProperty>& properties,
                                              const ProxyPayload& inner);
// None when the payload is not a complete, well-formed envelope.
std::optional<RegisteredClassEnvelope> decode_registered_class_envelope(const ProxyPayload& payload);

// The reference kind a handle under a group code in 330..369 stands for.
std::uint8_t reference_kind_of_code(std::int32_t code);

// One reference per handle value whose code lies in 330..369, in order; each keeps
// the kind of the current reference at its position unless that is unset.
template <class Values, class CodeOf, class HandleOf>
std::vector<ProxyObjectReference> collect_references(const Values& values, const std::vector<ProxyObjectReference>& current,
                                                     CodeOf code_of, HandleOf handle_of) {
    std::vector<ProxyObjectReference> out;
    for (const auto& v : values) {
        std::int32_t code = code_of(v);
        std::optional<std::uint64_t> h = handle_of(v);
        if (!h || code < 330 || code > 369) continue;
        std::size_t i = out.size();
        std::uint8_t kind = (i < current.size() && current[i].kind != ProxyObjectReference::Unset)
                                ? current[i].kind
                                : reference_kind_of_code(code);
        out.push_back({*h, kind});
    }
    return out;
}

std::vector<ProxyObjectReference> references_from_properties(const std::vector<SemanticProperty>& properties,
                                                             const std::vector<ProxyObjectReference>& current);

}  // namespace dravix
