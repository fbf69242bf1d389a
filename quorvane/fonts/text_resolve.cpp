// Turning a text style's font names into a font.
#include <memory>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/shx/table.hpp"
#include "quorvane/fonts/fallback.hpp"
#include "quorvane/fonts/shx_text.hpp"
#include "quorvane/fonts/stroke_font.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/fonts/ttf_match.hpp"

namespace quorvane::fonts {

namespace {

using ShxPtr = std::shared_ptr<const ostrel::shx::ShxFont>;

// The alternative-font setting split into its main and big-font parts at the first comma.
struct AltFont {
    std::string main;
    std::string big;
};

AltFont alternative() {
    std::string alt = ttf::font_alt();
    auto comma = alt.find(',');
    if (comma == std::string::npos) return {alt, {}};
    std::string_view s = alt;
    return {std::string(ostrel::base::trim_unicode(s.substr(0, comma))),
            std::string(ostrel::base::trim_unicode(s.substr(comma + 1)))};
}

ShxPtr find_shx(std::string_view name) {
    if (name.empty()) return nullptr;
    return ostrel::shx::table::find(name);
}

}  // namespace

TextFont TextFont::resolve_style(std::string_view font, std::string_view big_font, bool vertical) {
    if (auto face = ttf::find(font)) return {Ttf{std::move(*face)}};
    std::string_view f = ostrel::base::trim_unicode(font);
    std::string_view b = ostrel::base::trim_unicode(big_font);
    bool stroke = ostrel::base::equals_ascii_nocase(f, STROKE_FONT_NAME);
    AltFont alt = alternative();

    ShxPtr main;
    if (!stroke) {
        main = find_shx(f);
        if (!main) main = find_shx(alt.main);
    }
    ShxPtr big;
    std::string big_name;
    if (!b.empty()) {
        big = find_shx(b);
        if (big) {
            big_name = b;
        } else {
            big = find_shx(alt.big);
            big_name = alt.big;
        }
    }
    if (main || big) return {Shx{shx::text::ShxText::make(main, big, big_name, vertical)}};
    if (stroke) return {Stroke{}};
    if (auto face = ttf::find(alt.main)) return {Ttf{std::move(*face)}};
    return {Stroke{}};
}

}  // namespace quorvane::fonts
