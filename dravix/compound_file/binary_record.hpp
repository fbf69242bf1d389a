// Chunks of preserved bytes: payloads the codec keeps but does not interpret,
// held as records of at most 4096 bytes.
#pragma once

#include <cstdint>
#include <span>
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

}  // namespace dravix
