// The open fonts built into the program. The TrueType database enters them as embedded
// sources and ranks them among the fallback faces; the interface theme takes its script
// fonts from them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::fonts {

struct OstrelFont {
    std::string_view family;
    std::string_view style;
    std::vector<std::string_view> scripts;  // ISO 15924 codes
    std::span<const std::byte> data;        // the font file, compiled in

    // family + "-" + style, spaces removed and lower-cased: "notosanssymbols2-regular".
    std::string stem() const;
};

// Every embedded font, in table order.
const std::vector<OstrelFont>& embedded_fonts();

// Whether an embedded font has exactly this stem (compared byte for byte).
bool is_embedded(std::string_view stem);

}  // namespace ostrel::fonts
