// A list of prepared sheets as one PDF document, one page per sheet: each
// sheet is laid out on its paper, its display list built for plotting and
// drawn as paths, texts and link annotations, and the drawing's layers become
// optional content groups a reader can switch. Groups, fonts and links are
// made once per document and shared by its pages; the document exists as
// bytes only when every page was written.
#pragma once

#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "ostrel/varnic/front.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/options.hpp"
#include "quorvane/exporter/output.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter::pdf {

inline constexpr std::size_t GROUP_LIMIT = 4096;
inline constexpr std::size_t TEXT_LIMIT = 1000;

struct SheetItem {
    doc::Space space;
    PdfOptions options;
};

// Why a PDF could not be written: a file-front error, or one of the PDF writer.
struct Failure {
    std::variant<io::IoError, ostrel::varnic::write::WriteError> error;
    io::IoError into_io() const;
    // A failure the writer could avoid by drawing text as geometry.
    bool is_text_failure() const;
};

// `point_limit` bounds each sheet's display list (tests make it small).
std::expected<Output, Failure> write_pdf(const doc::Drawing& drawing, const std::vector<SheetItem>& sheets,
                                         const PdfOptions& options, bool text_as_geometry,
                                         std::uint64_t point_limit = 64'000'000);

}  // namespace quorvane::exporter::pdf
