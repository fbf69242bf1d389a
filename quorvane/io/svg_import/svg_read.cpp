#include "quorvane/io/svg_import/svg_read.hpp"

#include "ostrel/base/utf8.hpp"
#include "ostrel/svg/svgz.hpp"
#include "quorvane/io/svg_import/parser.hpp"

namespace quorvane::io::svg_read {

std::expected<doc::Drawing, IoError> read(std::span<const std::byte> bytes) {
    // The content decides, not the name: gzip data named .svg is inflated, and
    // plain text named .svgz is read as it is.
    std::string inflated;
    std::string_view text = ostrel::base::as_chars(bytes);
    if (bytes.size() >= 2 && bytes[0] == std::byte{0x1F} && bytes[1] == std::byte{0x8B}) {
        auto r = ostrel::svg::svgz::inflate(bytes, MAX_INFLATED);
        if (!r) return std::unexpected(IoError{"this SVGZ file's gzip stream is damaged"});
        inflated = std::move(*r);
        text = inflated;
    }
    if (!ostrel::base::is_valid_utf8(text)) return std::unexpected(IoError{"SVG files must be UTF-8"});

    Parser parser;
    if (auto r = parser.parse(text); !r) return std::unexpected(IoError{std::move(r.error())});
    std::vector<std::string> notes = parser.notes();
    doc::Drawing drawing = parser.take();
    for (std::string& n : notes) drawing.warnings.push_back(std::move(n));
    return drawing;
}

}  // namespace quorvane::io::svg_read
