// The stable 128-bit hash that names every cacheable PDF object by its content, and its
// Base64 text used for file identifiers. SipHash-1-3 with a zero key: the same input
// gives the same value in every run, on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::varnic {

struct Hash128 {
    std::uint64_t lo = 0;  // h1, finalised first
    std::uint64_t hi = 0;  // h2
    bool operator==(const Hash128&) const = default;
    auto operator<=>(const Hash128&) const = default;
};

struct Hash128Hasher {
    std::size_t operator()(const Hash128& h) const noexcept {
        return static_cast<std::size_t>(h.lo ^ (h.hi * 0x9e3779b97f4a7c15ULL));
    }
};

// Incremental SipHash-1-3 with 128-bit output and the key (0, 0). Feeding follows one
// fixed encoding so equal contents give equal hashes: integers little-endian at their
// width, counts as 8 bytes, texts followed by 0xFF, floats as their bit patterns.
class StableHasher {
public:
    StableHasher();
    void bytes(std::span<const std::uint8_t> data);
    void bytes(std::string_view data);
    void u8(std::uint8_t v);
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    void count(std::size_t n) { u64(n); }
    void text(std::string_view s);
    void boolean(bool b) { u8(b ? 1 : 0); }
    void hash(const Hash128& h);
    Hash128 finish() const;

private:
    void compress(std::uint64_t m);
    std::uint64_t v_[4];
    std::uint8_t tail_[8] = {};
    std::size_t tail_len_ = 0;
    std::uint64_t length_ = 0;
};

std::string base64(std::span<const std::uint8_t> data);

// The 24-character Base64 text of a stable hash: the 128-bit value big-endian.
std::string hash_base64(const Hash128& h);
std::string stable_hash_base64(std::span<const std::uint8_t> data);
std::string stable_hash_base64(std::string_view a, std::string_view b);
std::string stable_hash_base64(std::string_view text, const std::optional<std::string>& opt,
                               const std::optional<std::vector<std::string>>& list);

}  // namespace ostrel::varnic
