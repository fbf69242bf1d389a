// The codec's error: what a read or write that fails as a whole returns. Its
// message is a complete sentence for the user. Record-level problems are not
// errors; readers report them as diagnostics and notifications and go on.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace dravix {

class DxfError {
public:
    enum class Kind : std::uint8_t {
        Io, UnsupportedVersion, Compression, Parse, InvalidDxfCode, InvalidHandle, ObjectNotFound,
        InvalidEntityType, ChecksumMismatch, InvalidHeader, InvalidFormat, RecoveryFailed, InvalidSentinel,
        Decompression, Decryption, Encoding, NotImplemented, Custom,
    };

    static DxfError io(std::error_code ec) { return DxfError(Kind::Io, ec.message()); }
    // Kinds whose payload is a text.
    static DxfError text(Kind kind, std::string text) { return DxfError(kind, std::move(text)); }
    static DxfError invalid_dxf_code(std::int32_t code) { return with_number(Kind::InvalidDxfCode, code); }
    static DxfError invalid_handle(std::uint64_t h) { return with_number(Kind::InvalidHandle, static_cast<std::int64_t>(h)); }
    static DxfError object_not_found(std::uint64_t h) { return with_number(Kind::ObjectNotFound, static_cast<std::int64_t>(h)); }
    static DxfError checksum_mismatch(std::uint32_t expected, std::uint32_t actual);

    Kind kind() const { return kind_; }
    const std::string& payload_text() const { return text_; }
    std::string message() const;

private:
    DxfError(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
    static DxfError with_number(Kind k, std::int64_t n) {
        DxfError e(k, {});
        e.number_ = n;
        return e;
    }

    Kind kind_;
    std::string text_;
    std::int64_t number_ = 0;
    std::uint32_t expected_ = 0, actual_ = 0;
};

// Text enclosed in double quotes with backslash escapes for quotes, backslashes
// and control characters.
std::string quoted_literal(std::string_view text);

}  // namespace dravix
