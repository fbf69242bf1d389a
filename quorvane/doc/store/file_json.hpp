// JSON text of the program's own data files (plot-style tables, plotter
// configurations), read as one document. Unlike the strict reader of
// quorvane/base/json_text.hpp, a key given twice in one object counts with its
// last value: users edit these files by hand and add an override further down
// rather than hunt for the first entry, so the later one must win. Nesting
// depth is still capped so hostile files cannot exhaust the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "quorvane/base/record_errors.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/doc/doc_error.hpp"

namespace quorvane::doc {

// One JSON value with nothing after it but white space. Malformed text gives
// "... at line L column C".
std::expected<nlohmann::json, record::Error> parse_file_json(std::string_view text);

// A data file kind: an object that carries its format version under `marker`.
// `what` names the kind in messages ("plot style table").
struct VersionedFile {
    std::string_view what;
    std::string_view marker;
    std::uint64_t version = 0;
    std::size_t max_bytes = 0;
};

// The file's document once its size and version are known to be ones this
// program reads; otherwise an error whose message is the system's display text
// for the user. Versions are whole numbers from 1: 0 and versions newer than
// `file.version` are refused.
std::expected<nlohmann::json, DocError> parse_versioned_file(std::string_view text, const VersionedFile& file);

// The file's record, before any clean-up its type makes.
template <class T>
std::expected<T, DocError> read_versioned_file(std::string_view text, const VersionedFile& file) {
    auto doc = parse_versioned_file(text, file);
    if (!doc) return std::unexpected(std::move(doc.error()));
    auto value = record::read<T>(*doc);
    if (!value) return std::unexpected(DocError::other(fmt::format("bad {}: {}", file.what, value.error().message())));
    return std::move(*value);
}

}  // namespace quorvane::doc
