// UTF-16 code units of compound-file names (read with decode_utf16le).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dravix {

std::vector<std::uint16_t> utf8_to_utf16(std::string_view text);

}  // namespace dravix
