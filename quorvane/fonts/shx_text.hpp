// Text laid out in SHX fonts: a style's main font (single-byte characters) and
// optional big font (double-byte East Asian characters) paired with the big
// font's code page. Characters neither font has are drawn by the built-in
// stroke font, one by one, so a text always lays out.
//
// The shaper is immutable and shared (TextFont::Shx holds it); the fonts guard
// their own glyph caches, so any thread may shape with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "ostrel/dxf/whatwg_encoding.hpp"
#include "ostrel/shx/shx_font.hpp"
#include "quorvane/fonts/text_font.hpp"

namespace quorvane::fonts::shx::text {

using FontPtr = std::shared_ptr<const ::ostrel::shx::ShxFont>;
using Encoding = ::ostrel::dxf::whatwg::Encoding;

class ShxText {
public:
    // `big_font_name` is the big font's name as the style gave it; it decides
    // the code page. The vertical flag is kept only for a dual main font.
    ShxText(FontPtr main, FontPtr big, std::string_view big_font_name, bool vertical);

    static std::shared_ptr<const ShxText> make(FontPtr main, FontPtr big, std::string_view big_font_name,
                                               bool vertical) {
        return std::make_shared<const ShxText>(std::move(main), std::move(big), big_font_name, vertical);
    }

    Encoding code_page() const { return code_page_; }
    const FontPtr& main_font() const { return main_; }
    const FontPtr& big_font() const { return big_; }
    bool vertical() const { return vertical_; }

private:
    Encoding code_page_ = Encoding::Gbk;
    FontPtr main_;
    FontPtr big_;
    bool vertical_ = false;
};

// The code page of a big font from its name and escape ranges.
Encoding big_font_code_page(std::string_view name, const ::ostrel::shx::ShxFont* big);

// A font and the code to draw a character with.
struct Pick {
    const ::ostrel::shx::ShxFont* font = nullptr;
    std::uint16_t code = 0;
};

// The main-font rule and the big-font rule.
std::optional<Pick> pick_main(const ShxText& t, char32_t c);
std::optional<Pick> pick_big(const ShxText& t, char32_t c);
// Both rules in their order for c.
std::optional<Pick> pick(const ShxText& t, char32_t c);

// The text in text space: baseline from the origin along +x, height applied.
Shaped shape(const ShxText& t, std::string_view text, double h, double w, double q);
// The advance width, at least 0.
double width(const ShxText& t, std::string_view text, double h, double w);

}  // namespace quorvane::fonts::shx::text
