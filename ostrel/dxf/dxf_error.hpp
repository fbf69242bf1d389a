// The error of tag parsing. Its message() is the system's display text
// ("not a DXF file", "line 3: bad group code `x`"), which the whole-file reader
// shows to the user as it stands.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel::dxf {

struct DxfError {
    enum class Kind { NotDxf, BadGroupCode, UnexpectedEof, TooLarge, OutOfMemory };

    Kind kind = Kind::NotDxf;
    std::uint64_t line = 0;  // BadGroupCode: 1-based line number
    std::string text;        // BadGroupCode: the trimmed line, first 40 characters
    std::uint64_t count = 0; // TooLarge, OutOfMemory
    std::uint64_t limit = 0; // TooLarge

    static DxfError not_dxf() { return {}; }
    static DxfError bad_group_code(std::uint64_t line, std::string text);
    static DxfError unexpected_eof();
    static DxfError too_large(std::uint64_t count, std::uint64_t limit);
    static DxfError out_of_memory(std::uint64_t count);

    std::string message() const;
    bool operator==(const DxfError&) const = default;
};

// The tag limit for one DXF file: QUORVANE_MAX_DXF_TAGS when it holds a positive
// decimal count ("_" separators and surrounding blanks allowed), else 100,000,000.
// Read anew on every call, so a change takes effect on the next file.
inline constexpr std::uint64_t kDefaultMaxTags = 100'000'000;
std::uint64_t max_tags();

}  // namespace ostrel::dxf
