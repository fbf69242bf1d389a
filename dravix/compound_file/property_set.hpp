// Property-set streams inside structured storage (summary information and the
// like): sets of typed properties. Strings in a legacy code page keep their exact
// bytes until changed; the framing (offsets, padding, property order) is rebuilt
// when written; types the codec does not interpret keep their type and bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dravix/compound_file/binary_record.hpp"

namespace dravix {

struct PropLpstr {
    std::string text, decoded_text;
    std::vector<BinaryRecord> bytes;  // as read, with the terminating zero when present
    std::uint16_t code_page = 1252, decoded_code_page = 1252;
    bool operator==(const PropLpstr&) const = default;
};
struct PropUnknown {
    std::uint16_t type = 0;
    std::vector<BinaryRecord> bytes;
    bool operator==(const PropUnknown&) const = default;
};
struct PropClipboard {
    std::int32_t format = 0;
    std::vector<BinaryRecord> bytes;
    bool operator==(const PropClipboard&) const = default;
};
struct PropDictionaryEntry {
    std::uint32_t id = 0;
    std::string name;
    bool operator==(const PropDictionaryEntry&) const = default;
};
struct PropEmpty {
    bool operator==(const PropEmpty&) const = default;
};
struct PropNull {
    bool operator==(const PropNull&) const = default;
};

struct CompoundPropertyValue;
struct PropVector {
    std::uint16_t element_type = 0;
    std::vector<CompoundPropertyValue> values;
    bool operator==(const PropVector&) const;
};

struct CompoundPropertyValue {
    // The tag names the variant; several share a payload type.
    enum class Tag : std::uint8_t {
        Empty, Null, I2, I4, I8, UI2, UI4, UI8, R4, R8, Bool, Lpstr, Lpwstr, Filetime, Blob, ClipboardData, Clsid,
        Dictionary, Vector, Unknown,
    };
    Tag tag = Tag::Empty;
    std::variant<PropEmpty, std::int64_t, std::uint64_t, double, bool, PropLpstr, std::string,
                 std::vector<BinaryRecord>, PropClipboard, std::array<std::uint8_t, 16>,
                 std::vector<PropDictionaryEntry>, PropVector, PropUnknown>
        value;
    bool operator==(const CompoundPropertyValue&) const = default;
};

struct CompoundProperty {
    std::uint32_t id = 0;
    CompoundPropertyValue value;
    bool operator==(const CompoundProperty&) const = default;
};

struct CompoundPropertySet {
    std::array<std::uint8_t, 16> fmtid{};
    std::vector<CompoundProperty> properties;
    bool operator==(const CompoundPropertySet&) const = default;
};

struct CompoundPropertySetStream {
    std::uint16_t version = 0;
    std::uint32_t system_identifier = 0;
    std::array<std::uint8_t, 16> clsid{};
    std::vector<CompoundPropertySet> sets;

    // None when the bytes are not a property-set stream.
    static std::optional<CompoundPropertySetStream> decode(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> encode() const;
    bool operator==(const CompoundPropertySetStream&) const = default;
};

}  // namespace dravix
