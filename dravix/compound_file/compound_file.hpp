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

namespace dravix {

struct BinaryRecord {
    std::vector<std::uint8_t> data;  // at most 4096 bytes
    std::uint32_t record_index = 0;

    // 4096-byte records numbered from 0; empty bytes give none.
    static std::vector<BinaryRecord> split(std::span<const std::uint8_t> bytes);
    // The records' bytes in ascending record order (stable).
    static std::vector<std::uint8_t> join(const std::vector<BinaryRecord>& records);
    bool operator==(const BinaryRecord&) const = default;
};

// Stream contents the codec does not interpret are kept as records.
struct CompoundStreamContent {
    std::vector<BinaryRecord> raw;

    static CompoundStreamContent decode(std::string_view name, std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> encode() const { return BinaryRecord::join(raw); }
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
