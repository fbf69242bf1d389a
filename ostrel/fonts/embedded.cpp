#include "ostrel/fonts/embedded.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/fonts/embedded_blobs.hpp"

#include <algorithm>

namespace ostrel::fonts {

std::string OstrelFont::stem() const {
    std::string s;
    auto add = [&](std::string_view part) {
        for (char c : part) {
            if (c == ' ') continue;
            s += base::ascii_lower(c);
        }
    };
    add(family);
    s += '-';
    add(style);
    return s;
}

const std::vector<OstrelFont>& embedded_fonts() {
    // The order of the slots is the order of the files in the build's embed list.
    static const std::vector<OstrelFont> fonts = [] {
        struct Row {
            std::string_view family, style;
            std::vector<std::string_view> scripts;
        };
        const Row rows[] = {
            {"Shippori Mincho", "Regular", {"Jpan", "Latn"}},
            {"BIZ UDPGothic", "Regular", {"Jpan", "Latn"}},
            {"BIZ UDPGothic", "Bold", {"Jpan", "Latn"}},
            {"BIZ UDMincho", "Regular", {"Jpan", "Latn"}},
            {"Noto Sans Arabic", "Regular", {"Arab"}},
            {"Noto Sans Thai", "Regular", {"Thai"}},
            {"Noto Sans Georgian", "Regular", {"Geor"}},
            {"NanumGothic", "Regular", {"Hang", "Kore"}},
            {"Noto Sans Symbols", "Regular", {"Zsym"}},
            {"Noto Sans Symbols 2", "Regular", {"Zsym"}},
            {"Noto Sans Hebrew", "Regular", {"Hebr"}},
            {"Noto Sans Devanagari", "Regular", {"Deva"}},
        };
        std::vector<OstrelFont> out;
        std::size_t slot = 0;
        for (const auto& r : rows) out.push_back({r.family, r.style, r.scripts, ostrel_fonts_blob(slot++)});
        return out;
    }();
    return fonts;
}

bool is_embedded(std::string_view stem) {
    const auto& fonts = embedded_fonts();
    return std::any_of(fonts.begin(), fonts.end(), [&](const OstrelFont& f) { return f.stem() == stem; });
}

}  // namespace ostrel::fonts
