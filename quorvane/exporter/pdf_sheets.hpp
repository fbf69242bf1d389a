// Which sheets a PDF export or plot makes: the one space named, a list of
// layouts (or all of them in tab order), or a list of model-space pages each
// with its own window and paper. A document holds at most 256 pages. When
// writing the drawing's texts as real text fails on a font, the document is
// written once more with the texts drawn as geometry.
#pragma once

#include <expected>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/exporter/pdf_page.hpp"

namespace quorvane::exporter::pdf {

inline constexpr std::size_t SHEET_LIMIT = 256;

std::expected<Output, io::IoError> plot(const doc::Drawing& drawing, const doc::Space& space,
                                        const nlohmann::json& request);
std::expected<Output, io::IoError> pdf_sheets(const doc::Drawing& drawing, const std::vector<doc::Space>& spaces,
                                              const PdfOptions& options);
std::expected<Output, io::IoError> pdf_items(const doc::Drawing& drawing, const std::vector<SheetItem>& items,
                                             const PdfOptions& options);

}  // namespace quorvane::exporter::pdf
