#include "dravix/document/diagnostics.hpp"

#include "ostrel/base/saturating_add.hpp"
#include "ostrel/base/utf8.hpp"

namespace dravix {

std::string truncate_message(std::string message) {
    const std::size_t kept = ostrel::base::utf8_prefix(message, MESSAGE_CHAR_LIMIT).size();
    if (kept == message.size()) return message;
    message.resize(kept);
    message += "\u2026 [message truncated]";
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
        suppressed = ostrel::base::sat_add<std::uint64_t>(suppressed, 1);
        if (kind == NotificationKind::Error) suppressed_errors = ostrel::base::sat_add<std::uint64_t>(suppressed_errors, 1);
        return;
    }
    notifications.push_back({truncate_message(std::move(message)), kind});
}

void NotificationCollection::extend(NotificationCollection other) {
    for (auto& n : other.notifications) notify(n.kind, std::move(n.message));
    suppressed = ostrel::base::sat_add<std::uint64_t>(suppressed, other.suppressed);
    suppressed_errors = ostrel::base::sat_add<std::uint64_t>(suppressed_errors, other.suppressed_errors);
}

}  // namespace dravix
