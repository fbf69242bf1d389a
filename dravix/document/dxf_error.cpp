#include "dravix/document/dxf_error.hpp"

#include <fmt/format.h>

#include "dravix/types/handle.hpp"

namespace dravix {

DxfError DxfError::checksum_mismatch(std::uint32_t expected, std::uint32_t actual) {
    DxfError e(Kind::ChecksumMismatch, {});
    e.expected_ = expected;
    e.actual_ = actual;
    return e;
}

std::string quoted_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                else
                    out += c;
        }
    }
    return out + "\"";
}

std::string DxfError::message() const {
    auto handle = [&] { return hex_text(static_cast<std::uint64_t>(number_)); };
    switch (kind_) {
        case Kind::Io: return "IO error: " + text_;
        case Kind::UnsupportedVersion: return "Unsupported CAD version: " + quoted_literal(text_);
        case Kind::Compression: return "Compression error: " + text_;
        case Kind::Parse: return "Parse error: " + text_;
        case Kind::InvalidDxfCode: return fmt::format("Invalid DXF code: {}", number_);
        case Kind::InvalidHandle: return "Invalid handle: " + handle();
        case Kind::ObjectNotFound: return "Object not found: handle " + handle();
        case Kind::InvalidEntityType: return "Invalid entity type: " + text_;
        case Kind::ChecksumMismatch:
            return fmt::format("CRC checksum mismatch: expected {}, got {}", hex_text(expected_), hex_text(actual_));
        case Kind::InvalidHeader: return "Invalid file header: " + text_;
        case Kind::InvalidFormat: return "Invalid file format: " + text_;
        case Kind::RecoveryFailed: return "Recovery failed: " + text_;
        case Kind::InvalidSentinel: return "Invalid sentinel: " + text_;
        case Kind::Decompression: return "Decompression error: " + text_;
        case Kind::Decryption: return "Decryption error: " + text_;
        case Kind::Encoding: return "Encoding error: " + text_;
        case Kind::NotImplemented: return "Not implemented: " + text_;
        case Kind::Custom: return text_;
    }
    return text_;
}

}  // namespace dravix
