// What a finished read gives back: the document with the statistics of the read.
// Every reader of the codec builds the statistics from the finished document and
// its own counters, then wraps both in an outcome, which also turns the data that
// round-trip records kept back into modelled data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dravix/document/cad_document.hpp"

namespace dravix {

struct ReadCounters {
    bool from_dxf = false;
    std::uint64_t sections_read = 0;
    std::uint64_t records_total = 0;  // read plus skipped
    std::uint64_t records_read = 0;
    std::uint64_t records_skipped = 0;
    std::uint8_t reader_flag = 0;
    bool failsafe = false;
    bool completed = false;
};

struct ReadStats {
    std::string version;  // "Unknown" or the release code
    std::vector<ReadDiagnostic> diagnostics;
    std::uint64_t sections_read = 0, records_total = 0, records_read = 0, records_skipped = 0;
    std::uint64_t entities = 0;       // without block-begin and block-end markers
    std::uint64_t objects = 0;
    std::uint64_t table_entries = 0;  // all ten symbol tables
    std::uint64_t errors = 0;         // error notifications, suppressed ones included
    std::uint8_t from_dxf = 0, failsafe = 0, completed = 0, reader_flag = 0, maintenance_version = 0;

    static ReadStats from_document(const CadDocument& doc, const ReadCounters& counters,
                                   std::vector<ReadDiagnostic> diagnostics);
    bool operator==(const ReadStats&) const = default;
};

struct ReadOutcome {
    CadDocument document;
    ReadStats stats;

    // Runs the restore passes of the round-trip records on the document first.
    static ReadOutcome make(CadDocument document, ReadStats stats);
};

}  // namespace dravix
