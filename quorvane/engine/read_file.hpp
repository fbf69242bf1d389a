// A drawing file that a file command has read (or converted) and that waits to
// become an open document, and the resolution of file names a drawing refers
// to (an external reference, a table's data link) into local paths.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <expected>

#include "ostrel/docpath/resolve.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine {

struct ReadFile {
    std::shared_ptr<const doc::Drawing> drawing;
    std::string path_text;                  // the path as it was given
    std::optional<std::string> doc_path;    // where a save writes again; none for a template or recovery
    bool binary = false;                    // the bytes began with the binary DXF sentinel
    std::vector<std::string> notes;         // the reader's notes, echoed once the document is open
};

namespace doc_path {
// An absolute local path for `name`, relative names taken against `base` (the
// folder of the drawing that holds the name); a refusal for names that cannot
// be a local file.
std::expected<std::string, ostrel::docpath::Refused> resolve(std::string_view name,
                                                             std::optional<std::string_view> base);
}  // namespace doc_path

}  // namespace quorvane::engine
