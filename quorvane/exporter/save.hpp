// A drawing as the complete bytes of a file whose format the path's extension
// chooses: ASCII or binary DXF in a chosen release (2000 and 2004 in the
// drawing's code page, later releases in UTF-8), DWG through the DWG worker,
// and any other extension through the export by extension, so that saving to
// a PDF, PNG or SVG name exports. Nothing is written to disk here.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel/dxf/version.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/exporter/output.hpp"
#include "quorvane/io/io_error.hpp"

namespace quorvane::exporter {

struct SaveOptions {
    bool binary = false;
    std::optional<ostrel::dxf::version::Version> version;  // none: the drawing's own
};

std::expected<Output, io::IoError> write_with(const doc::Drawing& drawing, std::string_view path, const SaveOptions& options);

// The DXF bytes of the drawing in that release and form.
std::string write_dxf(const doc::Drawing& drawing, ostrel::dxf::version::Version release, bool binary);

std::expected<std::string, io::IoError> write_dwg(const doc::Drawing& drawing, ostrel::dxf::version::Version release);

// The release $ACADVER names, else 2018.
ostrel::dxf::version::Version own_release(const doc::Drawing& drawing);

}  // namespace quorvane::exporter
