// VBA projects embedded in drawings: the compressed "dir" stream that describes
// the project and the module streams with their compressed source. An unchanged
// stream is written back with exactly the bytes it was read from; a changed one
// is serialised again and stored in uncompressed chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dravix/compound_file/binary_record.hpp"

namespace dravix {

// The compressed container of VBA streams. Compression stores every chunk as
// is; decompression fails (none) on any malformed chunk or token.
std::vector<std::uint8_t> compress_container(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> decompress_container(std::span<const std::uint8_t> bytes);

struct VbaEmpty {
    bool operator==(const VbaEmpty&) const = default;
};
struct VbaVersion {
    std::uint32_t major = 0;
    std::uint16_t minor = 0;
    bool operator==(const VbaVersion&) const = default;
};
struct VbaText {
    std::string text, decoded_text;
    std::vector<BinaryRecord> bytes;
    std::uint16_t code_page = 1252;
    bool unicode = false;
    bool operator==(const VbaText&) const = default;
};

struct VbaDirectoryRecord {
    std::uint16_t id = 0;
    std::variant<VbaEmpty, std::uint16_t, std::uint32_t, VbaVersion, VbaText, std::vector<BinaryRecord>> payload;
    bool operator==(const VbaDirectoryRecord&) const = default;
};

struct VbaModuleDescriptor {
    std::string name, stream_name;
    std::uint32_t text_offset = 0;
    std::uint16_t code_page = 1252;
    bool operator==(const VbaModuleDescriptor&) const = default;
};

struct VbaDirectoryStream {
    std::vector<VbaDirectoryRecord> records, decoded_records;
    std::vector<BinaryRecord> compressed;
    std::uint16_t code_page = 1252, decoded_code_page = 1252;

    static std::optional<VbaDirectoryStream> decode(std::span<const std::uint8_t> bytes);
    std::vector<VbaModuleDescriptor> module_descriptors() const;
    std::vector<std::uint8_t> encode() const;
    bool operator==(const VbaDirectoryStream&) const = default;
};

struct VbaModuleStream {
    std::vector<BinaryRecord> performance_cache;
    std::string source, decoded_source;
    std::vector<BinaryRecord> compressed_source;
    std::uint32_t text_offset = 0, decoded_text_offset = 0;
    std::uint16_t code_page = 1252, decoded_code_page = 1252;

    static std::optional<VbaModuleStream> decode(std::span<const std::uint8_t> bytes, std::uint32_t text_offset,
                                                 std::uint16_t code_page);
    std::vector<std::uint8_t> encode() const;
    bool operator==(const VbaModuleStream&) const = default;
};

}  // namespace dravix
