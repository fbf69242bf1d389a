// One shaped glyph of a run, as the shaper placed it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::varnic {

struct VarnicGlyph {
    std::uint32_t glyph_id = 0;
    std::size_t text_start = 0, text_end = 0;  // byte range of the run's text
    float x_advance = 0, x_offset = 0, y_offset = 0, y_advance = 0;  // em units, y up
    std::uint64_t location = 0;
};

}  // namespace ostrel::varnic
