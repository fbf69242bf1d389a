#include "ostrel/varnic/hash.hpp"

#include <bit>
#include <cstring>

namespace ostrel::varnic {
namespace {

std::uint64_t rotl(std::uint64_t x, int b) { return std::rotl(x, b); }

void sip_round(std::uint64_t* v) {
    v[0] += v[1]; v[1] = rotl(v[1], 13); v[1] ^= v[0]; v[0] = rotl(v[0], 32);
    v[2] += v[3]; v[3] = rotl(v[3], 16); v[3] ^= v[2];
    v[0] += v[3]; v[3] = rotl(v[3], 21); v[3] ^= v[0];
    v[2] += v[1]; v[1] = rotl(v[1], 17); v[1] ^= v[2]; v[2] = rotl(v[2], 32);
}

std::uint64_t load_le(const std::uint8_t* p) {
    std::uint64_t r = 0;
    for (int i = 7; i >= 0; --i) r = (r << 8) | p[i];
    return r;
}

}  // namespace

StableHasher::StableHasher() {
    // Key (0, 0); the 128-bit output variant marks v1 with 0xee.
    v_[0] = 0x736f6d6570736575ULL;
    v_[1] = 0x646f72616e646f6dULL ^ 0xee;
    v_[2] = 0x6c7967656e657261ULL;
    v_[3] = 0x7465646279746573ULL;
}

void StableHasher::compress(std::uint64_t m) {
    v_[3] ^= m;
    sip_round(v_);
    v_[0] ^= m;
}

void StableHasher::bytes(std::span<const std::uint8_t> data) {
    length_ += data.size();
    std::size_t i = 0;
    if (tail_len_ > 0) {
        while (tail_len_ < 8 && i < data.size()) tail_[tail_len_++] = data[i++];
        if (tail_len_ < 8) return;
        compress(load_le(tail_));
        tail_len_ = 0;
    }
    for (; i + 8 <= data.size(); i += 8) compress(load_le(data.data() + i));
    while (i < data.size()) tail_[tail_len_++] = data[i++];
}

void StableHasher::bytes(std::string_view data) {
    bytes(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

void StableHasher::u8(std::uint8_t v) { bytes(std::span(&v, 1)); }

void StableHasher::u32(std::uint32_t v) {
    std::uint8_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    bytes(b);
}

void StableHasher::u64(std::uint64_t v) {
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
    bytes(b);
}

void StableHasher::f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }

void StableHasher::text(std::string_view s) {
    bytes(s);
    u8(0xFF);
}

void StableHasher::hash(const Hash128& h) {
    u64(h.lo);
    u64(h.hi);
}

Hash128 StableHasher::finish() const {
    std::uint64_t v[4] = {v_[0], v_[1], v_[2], v_[3]};
    std::uint64_t b = (length_ & 0xff) << 56;
    for (std::size_t i = 0; i < tail_len_; ++i) b |= std::uint64_t{tail_[i]} << (8 * i);
    v[3] ^= b;
    sip_round(v);
    v[0] ^= b;
    v[2] ^= 0xee;
    for (int i = 0; i < 3; ++i) sip_round(v);
    Hash128 out;
    out.lo = v[0] ^ v[1] ^ v[2] ^ v[3];
    v[1] ^= 0xdd;
    for (int i = 0; i < 3; ++i) sip_round(v);
    out.hi = v[0] ^ v[1] ^ v[2] ^ v[3];
    return out;
}

std::string base64(std::span<const std::uint8_t> data) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        std::uint32_t n = data[i] << 16;
        if (rest == 2) n |= data[i + 1] << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string hash_base64(const Hash128& h) {
    std::uint8_t b[16];
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<std::uint8_t>(h.hi >> (56 - 8 * i));
        b[8 + i] = static_cast<std::uint8_t>(h.lo >> (56 - 8 * i));
    }
    return base64(b);
}

std::string stable_hash_base64(std::span<const std::uint8_t> data) {
    StableHasher h;
    h.count(data.size());
    h.bytes(data);
    return hash_base64(h.finish());
}

std::string stable_hash_base64(std::string_view a, std::string_view b) {
    StableHasher h;
    h.text(a);
    h.text(b);
    return hash_base64(h.finish());
}

std::string stable_hash_base64(std::string_view text, const std::optional<std::string>& opt,
                               const std::optional<std::vector<std::string>>& list) {
    StableHasher h;
    h.text(text);
    h.u64(opt ? 1 : 0);
    if (opt) h.text(*opt);
    h.u64(list ? 1 : 0);
    if (list) {
        h.count(list->size());
        for (const auto& s : *list) h.text(s);
    }
    return hash_base64(h.finish());
}

}  // namespace ostrel::varnic
