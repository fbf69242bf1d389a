#include "dravix/io/read/read_outcome.hpp"

#include "dravix/io/loft_parameters/loft_parameters.hpp"
#include "dravix/io/loft_surface_curves/loft_references.hpp"
#include "dravix/io/surface_history/surface_history.hpp"
#include "ostrel/base/saturating_add.hpp"

namespace dravix {

ReadStats ReadStats::from_document(const CadDocument& doc, const ReadCounters& counters,
                                   std::vector<ReadDiagnostic> diagnostics) {
    ReadStats s;
    s.version = std::string(version_name(doc.version));
    s.diagnostics = std::move(diagnostics);
    s.sections_read = counters.sections_read;
    s.records_total = counters.records_total;
    s.records_read = counters.records_read;
    s.records_skipped = counters.records_skipped;
    const auto& list = doc.entities();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list.at(i)->get<Block>() && !list.at(i)->get<BlockEnd>()) ++s.entities;
    s.objects = doc.objects.size();
    s.table_entries = doc.block_records.size() + doc.layers.size() + doc.line_types.size() + doc.text_styles.size() +
                      doc.dim_styles.size() + doc.app_ids.size() + doc.views.size() + doc.vports.size() +
                      doc.ucss.size() + doc.vx_table.size();
    std::uint64_t errors = 0;
    for (const auto& n : doc.notifications.notifications)
        if (n.kind == NotificationKind::Error) ++errors;
    s.errors = ostrel::base::sat_add(errors, doc.notifications.suppressed_errors);
    s.from_dxf = counters.from_dxf ? 1 : 0;
    s.failsafe = counters.failsafe ? 1 : 0;
    s.completed = counters.completed ? 1 : 0;
    s.reader_flag = counters.reader_flag;
    s.maintenance_version = doc.maintenance_version;
    return s;
}

ReadOutcome ReadOutcome::make(CadDocument document, ReadStats stats) {
    loft_surface_curves::restore_references(document);
    surface_history::restore(document);
    loft_parameters::restore(document);
    return ReadOutcome{std::move(document), std::move(stats)};
}

}  // namespace dravix
