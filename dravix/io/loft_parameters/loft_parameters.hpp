// Keeping the loft options of solid-history loft nodes across a write and a
// later read, and the step that prepares a document for the writers: when
// anything must go into round-trip records, the writers get a private copy with
// the records stored; otherwise they get the document itself, untouched.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "dravix/document/cad_document.hpp"

namespace dravix::loft_parameters {

inline constexpr std::string_view OPTIONS_RECORD = "DEZIVEZU_LOFT_OPTIONS_V1";

// The document to write: the given one, or a prepared copy this value owns.
class PreparedDocument {
public:
    static PreparedDocument borrowed(const CadDocument& source) { return PreparedDocument(&source, std::nullopt); }
    static PreparedDocument owned(CadDocument copy) { return PreparedDocument(nullptr, std::move(copy)); }
    const CadDocument& document() const { return copy_ ? *copy_ : *source_; }
    bool is_copy() const { return copy_.has_value(); }

private:
    PreparedDocument(const CadDocument* source, std::optional<CadDocument> copy)
        : source_(source), copy_(std::move(copy)) {}
    const CadDocument* source_;
    std::optional<CadDocument> copy_;
};

PreparedDocument prepared(const CadDocument& doc);

// true, false, or none for an entry that is not a flag or a small integer 0 or 1.
std::optional<bool> boolean(const XRecordEntry& e);
std::vector<XRecordEntry> encode(const SolidHistoryLoftParameters& p);
std::optional<SolidHistoryLoftParameters> decode(const std::vector<XRecordEntry>& entries);
// Gives loft nodes the options their records keep, replacing what they held.
void restore(CadDocument& doc);

}  // namespace dravix::loft_parameters
