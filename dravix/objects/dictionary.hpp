// Dictionaries and xrecords, the two general-purpose object kinds. Dictionaries
// name the objects of the document's object tree and of every extension
// dictionary, with keys compared ASCII case-insensitively; xrecords carry lists
// of typed group-code values and the object references they imply.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dravix/objects/object_base.hpp"
#include "dravix/objects/proxy_payload.hpp"
#include "dravix/types/text.hpp"

namespace dravix {

struct DictionaryEntry {
    std::string key;
    Handle handle{};
    bool operator==(const DictionaryEntry&) const = default;
};

struct Dictionary : ObjectBaseX {
    std::vector<DictionaryEntry> entries;  // insertion order; keys need not be unique
    std::vector<std::string> hard_owner_keys;
    std::int16_t cloning_flag = 0;
    std::uint8_t hard_owner_flag = 0;

    // The first entry whose key matches in any ASCII letter case.
    std::optional<Handle> get(std::string_view key) const;
    bool is_entry_hard_owner(std::string_view key) const;
    void set_entry_hard_owner(std::string_view key, bool hard);
    // Whether the writers give the entry under this key group 360.
    bool owns_hard(std::string_view key) const;
    static bool is_canonical_hard_owner_key(std::string_view key);
    bool operator==(const Dictionary&) const = default;
};

struct DictionaryWithDefault : ObjectBase {
    std::vector<DictionaryEntry> entries;
    std::int16_t cloning_flag = 0;
    std::uint8_t trailing_byte = 0;
    Handle default_entry{};
    bool operator==(const DictionaryWithDefault&) const = default;
};

enum class XRecordValueType : std::uint8_t {
    Text, Point3D, Double, Byte, Int16, Int32, Int64, Handle, ObjectPointer, Boolean, BinaryChunk, Unknown,
};
XRecordValueType xrecord_value_type(std::int32_t code);

struct XRecordEntry {
    using Point = std::array<double, 3>;
    using Value = std::variant<std::string, double, std::int16_t, std::int32_t, std::int64_t, std::uint8_t, bool,
                               Handle, Point, std::vector<std::uint8_t>>;
    std::int32_t code = 0;
    Value value;
    bool operator==(const XRecordEntry&) const = default;
};

// The bytes of a record as read from DWG with the 64-bit value kept with them and
// the release they were read under (255: none).
struct KeptRecord {
    std::vector<std::uint8_t> bytes;
    std::uint64_t value = 0;
    std::uint8_t release = 255;
    bool operator==(const KeptRecord&) const = default;
};

struct XRecord : ObjectBaseX {
    std::string name;
    std::vector<XRecordEntry> entries;
    std::vector<ProxyObjectReference> object_references;
    std::uint8_t cloning_flag = 0;
    std::vector<std::uint8_t> entry_data;  // as read from DWG
    bool changed = true;
    bool references_as_read = false;
    std::optional<KeptRecord> kept;

    static XRecord named(std::string name);
    // Every handle among the entries and the references, ascending, without repeats.
    std::vector<Handle> get_references() const;
    // Rebuilds the references from the handle entries under 330..369.
    void synchronize_object_references();
    bool operator==(const XRecord&) const = default;
};

}  // namespace dravix
