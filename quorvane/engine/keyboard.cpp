#include "quorvane/engine/keyboard.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"

namespace quorvane::engine::keyboard {
namespace {

constexpr char32_t ACUTE = 0x0301, DIAERESIS = 0x0308, FINAL_SIGMA = 0x03C2, SIGMA = 0x03C3;

// The single-character lower case of the Greek capitals; other characters stay.
char32_t greek_lower(char32_t c) {
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return c + 0x20;
    switch (c) {
        case 0x0386: return 0x03AC;
        case 0x0388: return 0x03AD;
        case 0x0389: return 0x03AE;
        case 0x038A: return 0x03AF;
        case 0x038C: return 0x03CC;
        case 0x038E: return 0x03CD;
        case 0x038F: return 0x03CE;
        default: return c;
    }
}

// The Latin key of a lowered character, or 0 when the layout has none.
char latin_of(char32_t c) {
    switch (c) {
        case 0x03B1: case 0x03AC: return 'a';
        case 0x03B2: return 'b';
        case 0x03C8: return 'c';
        case 0x03B4: return 'd';
        case 0x03B5: case 0x03AD: return 'e';
        case 0x03C6: return 'f';
        case 0x03B3: return 'g';
        case 0x03B7: case 0x03AE: return 'h';
        case 0x03B9: case 0x03AF: case 0x03CA: case 0x0390: return 'i';
        case 0x03BE: return 'j';
        case 0x03BA: return 'k';
        case 0x03BB: return 'l';
        case 0x03BC: return 'm';
        case 0x03BD: return 'n';
        case 0x03BF: case 0x03CC: return 'o';
        case 0x03C0: return 'p';
        case 0x037E: return 'q';
        case 0x03C1: return 'r';
        case 0x03C3: return 's';
        case 0x03C4: return 't';
        case 0x03B8: return 'u';
        case 0x03C9: case 0x03CE: return 'v';
        case 0x03C2: return 'w';
        case 0x03C7: return 'x';
        case 0x03C5: case 0x03CD: case 0x03CB: case 0x03B0: return 'y';
        case 0x03B6: return 'z';
        default: return 0;
    }
}

bool is_greek_letter(char32_t c) { return c >= 0x0386 && c <= 0x03CE && c != 0x0387; }

}  // namespace

std::optional<std::string> latin_keys(std::string_view text) {
    if (!ostrel::base::is_valid_utf8(text)) return std::nullopt;
    std::string out;
    bool seen_greek = false;
    // After a Greek letter: the marks it may still take.
    bool after_greek = false, had_acute = false, had_diaeresis = false;
    for (char32_t c : ostrel::base::code_points(text)) {
        if (c == ACUTE || c == DIAERESIS) {
            bool& had = c == ACUTE ? had_acute : had_diaeresis;
            if (!after_greek || had) return std::nullopt;
            had = true;
            continue;
        }
        after_greek = had_acute = had_diaeresis = false;
        if (c < 0x80) {
            out += c == ';' ? 'q' : ostrel::base::ascii_lower(static_cast<char>(c));
            continue;
        }
        if (c < 0xC0) return std::nullopt;
        const char32_t lower = greek_lower(c);
        const char key = latin_of(lower);
        if (key == 0) return std::nullopt;
        out += key;
        if (is_greek_letter(lower)) seen_greek = after_greek = true;
    }
    if (!seen_greek) return std::nullopt;
    return out;
}

std::string plain_sigma(std::string_view text) {
    std::u32string cps = ostrel::base::to_utf32(text);
    for (char32_t& c : cps)
        if (c == FINAL_SIGMA) c = SIGMA;
    return ostrel::base::to_utf8(cps);
}

}  // namespace quorvane::engine::keyboard
