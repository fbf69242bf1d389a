#include <gtest/gtest.h>

#include <limits>

#include "dravix/io/read/read_outcome.hpp"

namespace dravix {
namespace {

TEST(ReadStats, CountsTheFinishedDocument) {
    auto doc = CadDocument::make();
    for (const auto& e : {EntityType(Block{}), EntityType(Line{}), EntityType(BlockEnd{})}) doc.add_entity(e);
    doc.notifications.notify(NotificationKind::Error, "One error.");
    doc.notifications.notify(NotificationKind::Warning, "One warning.");
    doc.notifications.suppressed_errors = 4;
    doc.maintenance_version = 7;
    doc.version = DxfVersion::Unknown;
    const std::size_t tables = doc.block_records.size() + doc.layers.size() + doc.line_types.size() +
                               doc.text_styles.size() + doc.dim_styles.size() + doc.app_ids.size() +
                               doc.views.size() + doc.vports.size() + doc.ucss.size() + doc.vx_table.size();

    ReadCounters c;
    c.from_dxf = true;
    c.records_total = 9;
    c.records_read = 8;
    c.records_skipped = 1;
    c.reader_flag = 3;
    c.completed = true;
    std::vector<ReadDiagnostic> diagnostics = {ReadDiagnostic::make("x", ReadArea::Records, "A diagnostic.")};
    const auto s = ReadStats::from_document(doc, c, diagnostics);
    EXPECT_EQ(s.version, "Unknown");
    EXPECT_EQ(s.entities, 1u);
    EXPECT_EQ(s.objects, doc.objects.size());
    EXPECT_EQ(s.table_entries, tables);
    EXPECT_EQ(s.errors, 5u);
    EXPECT_EQ(s.diagnostics, diagnostics);
    EXPECT_EQ(s.from_dxf, 1);
    EXPECT_EQ(s.failsafe, 0);
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(s.reader_flag, 3);
    EXPECT_EQ(s.records_total, 9u);
    EXPECT_EQ(s.maintenance_version, 7);

    doc.notifications.suppressed_errors = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(ReadStats::from_document(doc, c, {}).errors, std::numeric_limits<std::uint64_t>::max());
    doc.version = DxfVersion::AC1018;
    EXPECT_EQ(ReadStats::from_document(doc, c, {}).version, "AC1018");
}

}  // namespace
}  // namespace dravix
