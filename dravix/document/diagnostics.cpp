#include "dravix/document/diagnostics.hpp"

#include <limits>

namespace dravix {
namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::string truncate_message(std::string message) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if ((static_cast<unsigned char>(message[i]) & 0xC0) == 0x80) continue;
        if (chars == MESSAGE_CHAR_LIMIT) {
            message.resize(i);
            message += "\u2026 [message truncated]";
            return message;
        }
        ++chars;
    }
    return message;
}

ReadDiagnostic ReadDiagnostic::make(std::string_view code, ReadArea area, std::string message) {
    ReadDiagnostic d;
    d.code = std::string(code);
    d.area = area;
    d.message = truncate_message(std::move(message));
    return d;
}

void push_read_diagnostic(std::vector<ReadDiagnostic>& list, ReadDiagnostic d) {
    if (list.size() < DIAGNOSTIC_LIMIT) {
        list.push_back(std::move(d));
    } else if (list.size() == DIAGNOSTIC_LIMIT) {
        list.push_back(ReadDiagnostic::make("diagnostic-limit-reached", ReadArea::Records,
                                            "Additional reader diagnostics were omitted after the safety limit"));
    }
}

void NotificationCollection::notify(NotificationKind kind, std::string message) {
    if (notifications.size() >= NOTIFICATION_LIMIT) {
        suppressed = saturating_add(suppressed, 1);
        if (kind == NotificationKind::Error) suppressed_errors = saturating_add(suppressed_errors, 1);
        return;
    }
    notifications.push_back({truncate_message(std::move(message)), kind});
}

void NotificationCollection::extend(NotificationCollection other) {
    for (auto& n : other.notifications) notify(n.kind, std::move(n.message));
    suppressed = saturating_add(suppressed, other.suppressed);
    suppressed_errors = saturating_add(suppressed_errors, other.suppressed_errors);
}

}  // namespace dravix
