#include <gtest/gtest.h>

#include <limits>

#include "dravix/document/diagnostics.hpp"
#include "dravix/document/dxf_error.hpp"

namespace dravix {
namespace {

std::string repeat(std::string_view unit, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

TEST(DxfError, Messages) {
    using K = DxfError::Kind;
    struct Case {
        DxfError e;
        const char* text;
    } cases[] = {
        {DxfError::invalid_handle(31), "Invalid handle: 0x1F"},
        {DxfError::object_not_found(0xABC), "Object not found: handle 0xABC"},
        {DxfError::checksum_mismatch(0xC0C1, 0), "CRC checksum mismatch: expected 0xC0C1, got 0x0"},
        {DxfError::invalid_dxf_code(-1), "Invalid DXF code: -1"},
        {DxfError::text(K::UnsupportedVersion, "AC1099"), "Unsupported CAD version: \"AC1099\""},
        {DxfError::text(K::UnsupportedVersion, "a\"b\\\n\x01"), "Unsupported CAD version: \"a\\\"b\\\\\\n\\u{1}\""},
        {DxfError::text(K::Parse, "bad pair"), "Parse error: bad pair"},
        {DxfError::text(K::Custom, "Something broke."), "Something broke."},
        {DxfError::text(K::NotImplemented, "x"), "Not implemented: x"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.e.message(), c.text);
    EXPECT_TRUE(DxfError::io(std::make_error_code(std::errc::no_such_file_or_directory)).message().starts_with("IO error: "));
}

TEST(Diagnostics, TruncationCountsCharacters) {
    EXPECT_EQ(truncate_message(repeat("a", 2000)), repeat("a", 2000));
    EXPECT_EQ(truncate_message(repeat("a", 2001)), repeat("a", 2000) + "\u2026 [message truncated]");
    EXPECT_EQ(truncate_message(repeat("€", 1500)).size(), 4500u);
    EXPECT_EQ(truncate_message(repeat("€", 2001)), repeat("€", 2000) + "\u2026 [message truncated]");
    EXPECT_EQ(ReadDiagnostic::make("c", ReadArea::Header, repeat("b", 3000)).message.size(), 2000u + 23u);
}

TEST(Diagnostics, CapLeavesAMarker) {
    std::vector<ReadDiagnostic> list;
    for (int i = 0; i < 1005; ++i) push_read_diagnostic(list, ReadDiagnostic::make("x", ReadArea::Objects, std::to_string(i)));
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list[998].message, "998");
    EXPECT_EQ(list[999].code, "diagnostic-limit-reached");
    EXPECT_EQ(list[999].message, "Additional reader diagnostics were omitted after the safety limit");
    EXPECT_EQ(list[999].area, ReadArea::Records);
    EXPECT_FALSE(list[999].handle);
}

TEST(Notifications, CapCountsWhatIsDropped) {
    NotificationCollection c;
    for (int i = 0; i < 1000; ++i) c.notify(NotificationKind::Unsupported, "n");
    c.notify(NotificationKind::Warning, "w");
    c.notify(NotificationKind::Error, "e");
    EXPECT_EQ(c.notifications.size(), 1000u);
    EXPECT_EQ(c.suppressed, 2u);
    EXPECT_EQ(c.suppressed_errors, 1u);
    c.notify(static_cast<NotificationKind>(1), "");  // unknown kinds and empty messages are only counted here
    EXPECT_EQ(c.suppressed, 3u);

    NotificationCollection near_max;
    near_max.suppressed = std::numeric_limits<std::uint64_t>::max() - 1;
    near_max.suppressed_errors = std::numeric_limits<std::uint64_t>::max();
    NotificationCollection other;
    other.notify(static_cast<NotificationKind>(1), "");
    other.suppressed = 5;
    other.suppressed_errors = 5;
    near_max.extend(other);
    EXPECT_EQ(near_max.suppressed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(near_max.suppressed_errors, std::numeric_limits<std::uint64_t>::max());
    ASSERT_EQ(near_max.notifications.size(), 1u);
    EXPECT_EQ(static_cast<int>(near_max.notifications[0].kind), 1);

    // Extending a nearly full collection applies the cap to each merged note.
    NotificationCollection full;
    for (int i = 0; i < 999; ++i) full.notify(NotificationKind::Warning, "w");
    NotificationCollection two;
    two.notify(NotificationKind::Error, "a");
    two.notify(NotificationKind::Error, "b");
    full.extend(two);
    EXPECT_EQ(full.notifications.back().message, "a");
    EXPECT_EQ(full.suppressed, 1u);
    EXPECT_EQ(full.suppressed_errors, 1u);
}

}  // namespace
}  // namespace dravix
