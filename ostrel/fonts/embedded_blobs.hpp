// The bytes of the font files compiled into the program, by their slot in the
// embedded-font table (generated at build time from the installed font packages).
#pragma once

#include <cstddef>
#include <span>

// Slot i of the embedded fonts; an empty span past the last slot.
std::span<const std::byte> ostrel_fonts_blob(std::size_t i);
