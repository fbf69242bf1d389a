#include "quorvane/exporter/save.hpp"

#include <fmt/format.h>

#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/doc/store/format.hpp"
#include "quorvane/exporter/framed.hpp"
#include "quorvane/io/dxf_write/header.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/source/dwg_pending.hpp"
#include "quorvane/io/source/extension.hpp"
#include "quorvane/io/source/read_source.hpp"

namespace quorvane::exporter {

using ostrel::dxf::version::Version;

namespace {

io::IoError binary_refused(std::string_view path) {
    return io::IoError{fmt::format("binary output is for DXF files, not `{}`", io::source::ext(path))};
}

std::string_view acadver(Version v) {
    switch (v) {
        case Version::R2000: return "AC1015";
        case Version::R2004: return "AC1018";
        case Version::R2007: return "AC1021";
        case Version::R2010: return "AC1024";
        case Version::R2013: return "AC1027";
        case Version::R2018: return "AC1032";
    }
    return "AC1032";
}

}  // namespace

Version own_release(const doc::Drawing& drawing) {
    const doc::HVal* v = drawing.header.get("ACADVER");
    const std::string* text = v != nullptr ? v->get_str() : nullptr;
    if (text != nullptr)
        if (auto r = ostrel::dxf::version::for_acadver(*text)) return *r;
    return Version::R2018;
}

std::string write_dxf(const doc::Drawing& drawing, Version release, bool binary) {
    const ostrel::dxf::TagList tags = io::dxf_write::sections::tags_for(drawing, release, release, release == Version::R2000);
    const std::string code_page = io::dxf_write::header::code_page(drawing, release);
    const bool legacy = release <= Version::R2004;
    if (binary) {
        const ostrel::dxf::TextMode mode =
            legacy ? ostrel::dxf::TextMode::from_encoder(ostrel::dxf::codepage::encoder(code_page))
                   : ostrel::dxf::TextMode::utf8();
        return ostrel::dxf::binary(tags, mode);
    }
    if (legacy) return ostrel::dxf::write_ascii_in(tags, code_page);
    return ostrel::dxf::write_ascii_as(tags, true);
}

std::expected<std::string, io::IoError> write_dwg(const doc::Drawing& drawing, Version release) {
    const std::string text = io::dxf_write::dwg_bridge(drawing, release);
    const std::string* source = drawing.foreign->source_version ? &*drawing.foreign->source_version : nullptr;
    auto bytes = io::source::dwg_encode(text, acadver(release), source);
    if (!bytes) return std::unexpected(io::IoError{io::source::dwg_message(bytes.error())});
    return std::move(*bytes);
}

std::expected<Output, io::IoError> write_with(const doc::Drawing& drawing, std::string_view path,
                                              const SaveOptions& options) {
    const Version own = options.version.value_or(own_release(drawing));
    const std::optional<doc::Format> format = doc::format_from_path(std::string(path));
    if (format == doc::Format::Dxf) return Output{write_dxf(drawing, own, options.binary), {}};
    if (options.binary) return std::unexpected(binary_refused(path));
    if (format == doc::Format::Dwg) {
        const Version release = options.version.value_or(own == Version::R2000 ? Version::R2004 : own);
        auto bytes = write_dwg(drawing, release);
        if (!bytes) return std::unexpected(bytes.error());
        return Output{std::move(*bytes), {}};
    }
    return write_framed(drawing, path, std::nullopt);
}

}  // namespace quorvane::exporter
