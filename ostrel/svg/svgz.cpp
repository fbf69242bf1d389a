#include "ostrel/svg/svgz.hpp"

#include <algorithm>

#include <zlib.h>

namespace ostrel::svg::svgz {

namespace {

bool starts_gzip(std::span<const std::byte> b) {
    return b.size() >= 2 && b[0] == std::byte{0x1F} && b[1] == std::byte{0x8B};
}

struct Member {
    enum class End { Done, TooLarge, Damaged };
    End end = End::Damaged;
    std::size_t used = 0;       // input bytes the member took
    bool header_read = false;  // its gzip header was complete and valid
    std::string detail;
};

// Inflates one gzip member from `in`, appending to `out` while it stays within
// limit + 1 bytes.
Member inflate_member(std::span<const std::byte> in, std::string& out, std::size_t limit) {
    Member m;
    z_stream zs{};
    gz_header head{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        m.detail = "the decompressor could not start";
        return m;
    }
    inflateGetHeader(&zs, &head);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(in.data()));
    // Inputs past 4 GiB are fed in pieces.
    std::size_t fed = 0;
    char buf[64 * 1024];
    int rc = Z_OK;
    for (;;) {
        if (zs.avail_in == 0 && fed < in.size()) {
            const std::size_t piece = std::min<std::size_t>(in.size() - fed, 1u << 30);
            zs.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = sizeof buf - zs.avail_out;
        const std::size_t room = limit + 1 - std::min(out.size(), limit + 1);
        out.append(buf, std::min(produced, room));
        if (out.size() > limit) {
            m.end = Member::End::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            m.end = Member::End::Done;
            break;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && fed == in.size()) {
            m.detail = "the compressed data ends early";
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            m.detail = zs.msg != nullptr ? zs.msg : "the compressed data is invalid";
            break;
        }
    }
    m.used = fed - zs.avail_in;
    m.header_read = head.done == 1;
    inflateEnd(&zs);
    return m;
}

InflateError damaged(std::string detail) { return {InflateError::Kind::Damaged, std::move(detail)}; }

}  // namespace

std::string InflateError::message() const {
    switch (kind) {
        case Kind::TooLarge: return "The decompressed data is larger than allowed.";
        case Kind::CompressedTwice: return "The decompressed data is compressed again.";
        case Kind::Damaged: break;
    }
    return "The compressed data is damaged: " + detail + ".";
}

std::expected<std::string, InflateError> inflate(std::span<const std::byte> bytes, std::size_t limit) {
    if (!starts_gzip(bytes)) {
        if (bytes.size() > limit) return std::unexpected(InflateError{InflateError::Kind::TooLarge, {}});
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string out;
    Member m = inflate_member(bytes, out, limit);
    if (m.end == Member::End::TooLarge) return std::unexpected(InflateError{InflateError::Kind::TooLarge, {}});
    if (m.end == Member::End::Damaged) return std::unexpected(damaged(std::move(m.detail)));
    std::span<const std::byte> rest = bytes.subspan(m.used);
    while (starts_gzip(rest) && m.used > 0) {
        const std::size_t kept = out.size();
        m = inflate_member(rest, out, limit);
        if (m.end == Member::End::TooLarge) return std::unexpected(InflateError{InflateError::Kind::TooLarge, {}});
        if (m.end == Member::End::Damaged) {
            if (m.header_read) return std::unexpected(damaged(std::move(m.detail)));
            // Trailing bytes that only look like the start of a member are no member.
            out.resize(kept);
            break;
        }
        rest = rest.subspan(m.used);
    }
    if (starts_gzip(std::as_bytes(std::span(out)))) {
        return std::unexpected(InflateError{InflateError::Kind::CompressedTwice, {}});
    }
    return out;
}

}  // namespace ostrel::svg::svgz
