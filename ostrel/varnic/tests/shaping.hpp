// Test help: loads a system font by path and shapes a text with HarfBuzz into the glyph
// run the PDF library draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ostrel/varnic/font.hpp"
#include "ostrel/varnic/glyph.hpp"

namespace varnic_test {

std::optional<ostrel::varnic::Font> load_font(const std::string& path);
std::vector<ostrel::varnic::VarnicGlyph> shape(const ostrel::varnic::Font& font, const std::string& text);

}  // namespace varnic_test
