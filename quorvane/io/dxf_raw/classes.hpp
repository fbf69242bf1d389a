// What kept records need besides themselves to be written back: the CLASS
// records of their types (in source order when proxies name classes by
// number), the identities of the table records, blocks and root dictionary
// they point at, and the source's data store, release name and identities.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/io/dxf_raw/source.hpp"

namespace quorvane::io::dxf_raw {

// The class number a proxy names: its first group 91 outside 102 groups and
// before its extended data, read as a strict decimal integer.
std::optional<std::int64_t> proxy_class_number(std::span<const doc::RawTag> tags);

// Keeps the CLASS records the kept objects and raw entities need, or all of
// them in order when a proxy is kept.
void keep_classes(const Source& src, const doc::Drawing& drawing, doc::Foreign& store);

// Remembers, by identity, the table records, blocks and root dictionary that
// kept data points at. Kept objects are re-identified on their own.
void keep_references(const Source& src, const doc::Drawing& drawing, const std::unordered_set<std::string>& kept,
                     doc::Foreign& store);

// The data-store section's tags.
void keep_data_store(const Source& src, doc::Foreign& store);

// The source's "$ACADVER", trimmed.
std::optional<std::string> source_version(const Source& src);

// The source's identities of records that are not entities, in file order.
void keep_source_identities(const Source& src, doc::Foreign& store);

}  // namespace quorvane::io::dxf_raw
