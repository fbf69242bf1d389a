#include "dravix/document/dwg_side_stores.hpp"

namespace dravix {
namespace {

constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;

template <class It>
std::uint64_t fnv1a(It first, It last) {
    std::uint64_t h = FNV_OFFSET;
    for (; first != last; ++first) h = (h ^ *first) * FNV_PRIME;
    return h;
}

}  // namespace

AcdsBlobFingerprint fingerprint_acds_blob(const std::vector<std::uint8_t>& bytes) {
    return {fnv1a(bytes.begin(), bytes.end()), fnv1a(bytes.rbegin(), bytes.rend()), bytes.size()};
}

}  // namespace dravix
