// Reading a whole file up to a byte cap. Every command that loads a file reads
// it here, with the cap of its kind, so a huge file is refused before it is
// held in memory. Only regular files are read: a FIFO or a device would block
// or never end. Under automation roots the file is opened through the guard.
// Any thread may call it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <limits>
#include <string>

namespace quorvane::engine {

// The caps the file commands pass.
inline constexpr std::uint64_t DRAWING_CAP = 536'870'912;
inline constexpr std::uint64_t RASTER_CAP = 268'435'456;
inline constexpr std::uint64_t SCRIPT_CAP = 67'108'864;
inline constexpr std::uint64_t DATA_LINK_CAP = 8'388'608;
inline constexpr std::uint64_t PLOT_STYLE_CAP = 4'194'304;
inline constexpr std::uint64_t BLOCK_LIBRARY_LIST_CAP = 262'144;
// Reads without a limit.
inline constexpr std::uint64_t NO_CAP = std::numeric_limits<std::uint64_t>::max();

struct ReadError {
    enum class Kind { System, InvalidInput, InvalidData, Refused };
    Kind kind = Kind::System;
    int code = 0;  // the system's error number for System
    std::string text;
    const std::string& message() const { return text; }
};

std::expected<std::string, ReadError> read_capped(const std::filesystem::path& path, std::uint64_t cap);

}  // namespace quorvane::engine
