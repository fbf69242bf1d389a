// What a reader reports besides a hard error: structured diagnostics with a code
// and a location, and short notifications for the user. Both are capped so that a
// damaged file cannot make a reader spend unbounded memory on reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravix {

// Longer messages are cut to this many characters and marked.
inline constexpr std::size_t MESSAGE_CHAR_LIMIT = 2000;
inline constexpr std::size_t DIAGNOSTIC_LIMIT = 999;
inline constexpr std::size_t NOTIFICATION_LIMIT = 1000;

// The first 2000 characters (not bytes) and "… [message truncated]", or the
// message unchanged.
std::string truncate_message(std::string message);

enum class ReadArea : std::uint8_t { FileHeader = 0, Classes, Header, Handles, Objects, Records, Sections };

struct ReadDiagnostic {
    std::string code;
    std::string message;
    ReadArea area = ReadArea::Records;
    std::optional<std::string> section;
    std::optional<std::uint64_t> offset;
    std::optional<std::string> offset_unit;  // "file-byte" or "object-section-byte"
    std::optional<std::uint64_t> line;
    std::optional<std::uint64_t> handle;
    std::optional<std::string> object_type;

    static ReadDiagnostic make(std::string_view code, ReadArea area, std::string message);
    bool operator==(const ReadDiagnostic&) const = default;
};

// Appends under the cap: the 1000th entry is a marker and later ones are dropped.
void push_read_diagnostic(std::vector<ReadDiagnostic>& list, ReadDiagnostic d);

// The codec's readers produce Unsupported, Warning and Error; any other byte
// passes through unchanged.
enum class NotificationKind : std::uint8_t { Unsupported = 0, Warning = 2, Error = 3 };

struct Notification {
    std::string message;
    NotificationKind kind = NotificationKind::Warning;
    bool operator==(const Notification&) const = default;
};

struct NotificationCollection {
    std::vector<Notification> notifications;
    std::uint64_t suppressed = 0;
    std::uint64_t suppressed_errors = 0;  // of the suppressed, those of kind Error

    void notify(NotificationKind kind, std::string message);
    void extend(NotificationCollection other);
    bool operator==(const NotificationCollection&) const = default;
};

}  // namespace dravix
