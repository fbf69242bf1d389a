// Structured-storage payloads: the compound files that embedded OLE objects and
// some class-object payloads carry, often with bytes of the drawing format's own
// before and after them. Reading turns the file into a tree of storages and
// streams and keeps everything else as preserved bytes; writing lays the file out
// afresh (version 3, 512-byte sectors) around the same leading and trailing bytes
// and the same stream contents. Reading never fails: what is not a well-formed
// compound file is kept whole and written back byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dravix/compound_file/binary_record.hpp"
#include "dravix/compound_file/property_set.hpp"
#include "dravix/vba/vba_project.hpp"

namespace dravix {

// A stream's content: a property set, a VBA project's directory or module, or
// preserved records for anything the codec does not interpret.
struct CompoundStreamContent {
    std::variant<std::vector<BinaryRecord>, CompoundPropertySetStream, VbaDirectoryStream, VbaModuleStream> value;

    static CompoundStreamContent decode(std::string_view name, std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> encode() const;
    bool operator==(const CompoundStreamContent&) const = default;
};

struct CompoundEntryInfo {
    std::string name;
    std::array<std::uint8_t, 16> clsid{};
    std::array<std::uint8_t, 8> created{}, modified{};
    std::uint32_t state_bits = 0;
    bool operator==(const CompoundEntryInfo&) const = default;
};

struct CompoundEntry;

struct CompoundStorage {
    CompoundEntryInfo info;
    std::vector<CompoundEntry> entries;
    bool operator==(const CompoundStorage&) const;
};

struct CompoundStream {
    CompoundEntryInfo info;
    CompoundStreamContent content;
    bool operator==(const CompoundStream&) const = default;
};

struct CompoundEntry {
    std::variant<CompoundStorage, CompoundStream> value;
    bool operator==(const CompoundEntry&) const = default;
};

struct CompoundFile {
    CompoundStorage root;
    std::uint32_t transaction_signature = 0;
    std::uint16_t minor_version = 0x3E;
    std::uint16_t major_version = 3;

    std::vector<std::uint8_t> encode() const;
    bool operator==(const CompoundFile&) const = default;
};

struct StructuredStoragePayload {
    std::vector<BinaryRecord> leading, trailing;
    std::optional<CompoundFile> compound;

    static StructuredStoragePayload decode(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> encode() const;
    bool operator==(const StructuredStoragePayload&) const = default;
};

}  // namespace dravix
