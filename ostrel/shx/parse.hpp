// Reading compiled SHX font files: shape files (one-byte codes), big fonts
// (double-byte East Asian codes with lead-byte escape ranges) and unicode fonts
// (16-bit codes). The parser keeps a copy of the file and indexes each
// character's shape program by byte range; running the programs is the
// interpreter's job (program.hpp).
//
// Files come from anywhere a drawing names, so the parser treats them as
// hostile: every offset is checked against the file size, damaged definitions
// are left out of the index rather than failing the font, and the file size is
// capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrel::shx::parse {

// Files beyond this size are refused outright.
inline constexpr std::size_t MAX_FILE_BYTES = 33'554'432;
// A big font declaring more escape ranges than this is refused.
inline constexpr std::size_t MAX_ESCAPE_RANGES = 256;

enum class ErrorKind : std::uint8_t { NotShx, Truncated, TooLarge, NoShapes };

struct Error {
    ErrorKind kind = ErrorKind::NotShx;

    std::string message() const;
    bool operator==(const Error&) const = default;
};

// One index entry: byte ranges into Font::data. The name excludes its NUL; the
// program starts right after it and runs to the end of the definition.
struct Record {
    std::uint16_t code = 0;
    std::uint32_t name_start = 0;
    std::uint32_t name_end = 0;
    std::uint32_t program_start = 0;
    std::uint32_t program_end = 0;

    bool operator==(const Record&) const = default;
};

// Font kinds as the files declare them.
inline constexpr std::uint8_t KIND_SHAPES = 0;
inline constexpr std::uint8_t KIND_BIGFONT = 1;
inline constexpr std::uint8_t KIND_UNIFONT = 2;

struct EscapeRange {
    std::uint16_t low = 0;
    std::uint16_t high = 0;

    bool operator==(const EscapeRange&) const = default;
};

struct Font {
    // Latin-1 reading of at most 255 bytes of the font-info name, as UTF-8.
    std::string name;
    std::vector<EscapeRange> escape_ranges;  // big fonts only; low <= high
    std::vector<std::uint8_t> data;          // the whole file
    std::unordered_map<std::uint16_t, Record> shapes;  // never holds code 0
    double above = 0.0;
    double below = 0.0;
    double width = 0.0;
    bool font_info_seen = false;
    bool dual = false;
    std::uint8_t kind = KIND_SHAPES;
    std::uint8_t encoding = 0;

    // The bytes of a record's program, or of its name.
    std::span<const std::uint8_t> program(const Record& r) const;
    std::string_view shape_name(const Record& r) const;
};

std::expected<Font, Error> parse(std::span<const std::uint8_t> bytes);

}  // namespace ostrel::shx::parse
