#include "quorvane/io/source/read_source.hpp"

#include <array>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/orvi_dwg_hatch.hpp"
#include "quorvane/io/source/dwg_pending.hpp"
#include "quorvane/io/source/extension.hpp"
#include "quorvane/io/svg_import/svg_read.hpp"

namespace quorvane::io::source {

namespace {

std::span<const std::byte> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

std::expected<doc::Drawing, IoError> read_dxf(std::span<const std::byte> bytes) {
    auto read = dxf_read::read_budgeted(bytes);
    if (!read) return std::unexpected(std::move(read.error()));
    return std::move(read->drawing);
}

std::expected<doc::Drawing, IoError> read_dwg(std::span<const std::byte> bytes) {
    auto text = dwg_decode(bytes);
    if (!text) return std::unexpected(IoError{dwg_message(text.error())});
    std::optional<std::string> corrected = orvi_dwg_hatch::degrees(text->dxf);
    const std::string& dxf = corrected ? *corrected : text->dxf;
    auto read = dxf_read::read_budgeted(as_bytes(dxf));
    if (!read) return std::unexpected(IoError{read.error().message() + " (in the DXF converted from this DWG)"});
    doc::Drawing drawing = std::move(read->drawing);
    drawing.warnings.clear();
    for (const std::string& note : text->notes) drawing.warnings.push_back(dwg_message(note));
    return drawing;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

bool is_dwg(std::span<const std::byte> bytes) {
    if (bytes.size() < 7) return false;
    const auto at = [&](std::size_t i) { return static_cast<char>(bytes[i]); };
    return at(0) == 'A' && at(1) == 'C' && at(2) == '1' && at(3) == '0' && ostrel::base::is_ascii_digit(at(4)) &&
           ostrel::base::is_ascii_digit(at(5));
}

std::string dwg_message(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kWords = {{
        {"accepted by this bridge", "Quorvane opens"},
        {"types this bridge can't preserve", "types Quorvane doesn't keep"},
        {"this bridge writes", "Quorvane writes"},
        {"accepted for DWG conversion", "Quorvane converts to DWG"},
    }};
    std::string out(text);
    for (const auto& [from, to] : kWords) out = replace_all(std::move(out), from, to);
    return out;
}

std::expected<doc::Drawing, IoError> read_source(std::span<const std::byte> bytes, std::string_view name) {
    if (is_dwg(bytes)) return read_dwg(bytes);
    const std::optional<std::string> extension = extension_of(name);
    if (!extension || extension->empty() || *extension == "dxf") return read_dxf(bytes);
    if (*extension == "svg" || *extension == "svgz") return svg_read::read(bytes);
    if (bytes.size() <= 4) return std::unexpected(IoError::unsupported_type(*extension));
    auto read = dxf_read::read_budgeted(bytes);
    if (!read) return std::unexpected(IoError::unsupported_type(*extension));
    return std::move(read->drawing);
}

}  // namespace quorvane::io::source
