// Reading DXF files into tag lists. parse_with_limit is the one entry: it tells
// binary from ASCII DXF by the binary sentinel and returns the file's tags, or
// the first error; never a partial list.
//
// ASCII files are counted before anything is decoded, so a file over the tag
// limit is refused at once; the tag array is then reserved once. Text values are
// views into the file's bytes (or into its decoded text, kept by the list) and
// are copied only when an escape or a code page changes them. The caller keeps
// the bytes alive as long as the list is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "ostrel/dxf/codepage.hpp"
#include "ostrel/dxf/dxf_error.hpp"
#include "ostrel/dxf/tag_list.hpp"

namespace ostrel::dxf {

// The 22 bytes that open a binary DXF file.
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

std::expected<TagList, DxfError> parse_with_limit(std::span<const std::byte> bytes, std::uint64_t limit);

// The group/value pairs of raw ASCII DXF bytes, up to and including the EOF pair.
std::uint64_t count_ascii_pairs(std::string_view bytes);

// The lines of a text, each without its ending (CR LF, CR or LF). A final line
// ending is not followed by an empty line.
class AsciiLines {
public:
    explicit AsciiLines(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next();

private:
    std::size_t line_end(std::size_t pos);

    std::string_view text_;
    std::size_t pos_ = 0;
    // The line ends (CR or LF bytes) of the last 16 bytes scanned, one bit per
    // byte from window_: most windows hold the ends of two or three lines.
    std::size_t window_ = static_cast<std::size_t>(-1);
    unsigned ends_ = 0;
};

// The tags of decoded ASCII DXF text; estimate is the pair count, used to
// reserve the tag array. Text values are views into text.
std::expected<TagList, DxfError> ascii_tags(std::string_view text, std::uint64_t limit, std::uint64_t estimate);

// Binary DXF: the data after the sentinel. One pass, or two when the first one
// met both UTF-8 strings and code-page strings of a double-byte code page.
std::expected<TagList, DxfError> parse_binary_with_limit(std::span<const std::byte> data, std::uint64_t limit);
std::expected<TagList, DxfError> parse_binary_pass(std::span<const std::byte> data, std::uint64_t limit,
                                                   codepage::BinaryText& decoder);

}  // namespace ostrel::dxf
