#include "quorvane/fonts/bidi.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <climits>
#include <memory>

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/ttf_face.hpp"

namespace quorvane::fonts::bidi {

namespace {

std::vector<char32_t> decode(std::string_view text) { return ostrel::base::code_points(text); }

bool is_scalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The characters as UTF-16 for ICU, with the character index of every code unit (and one
// past the end) so that ICU's offsets map back to characters.
struct Utf16 {
    std::vector<UChar> units;
    std::vector<std::size_t> char_of;
};

Utf16 to_utf16(std::span<const char32_t> chars) {
    Utf16 u;
    u.units.reserve(chars.size());
    u.char_of.reserve(chars.size() + 1);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = is_scalar(chars[i]) ? chars[i] : U'\uFFFD';
        if (c >= 0x10000) {
            c -= 0x10000;
            u.units.push_back(static_cast<UChar>(0xD800 + (c >> 10)));
            u.units.push_back(static_cast<UChar>(0xDC00 + (c & 0x3FF)));
            u.char_of.push_back(i);
        } else {
            u.units.push_back(static_cast<UChar>(c));
        }
        u.char_of.push_back(i);
    }
    u.char_of.push_back(chars.size());
    return u;
}

struct BidiCloser {
    void operator()(UBiDi* b) const { ubidi_close(b); }
};
using BidiPtr = std::unique_ptr<UBiDi, BidiCloser>;

// The paragraph level: given, or that of the first strong character (P2, P3).
UBiDiLevel para_level(std::span<const char32_t> chars, std::uint8_t base_dir) {
    if (base_dir == LTR) return 0;
    if (base_dir == RTL) return 1;
    return base_rtl(chars) == RTL ? 1 : 0;
}

// Resolves the levels of the text as one line; null when ICU refuses it (too long).
BidiPtr resolve(const Utf16& u, UBiDiLevel level) {
    if (u.units.empty() || u.units.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    UErrorCode err = U_ZERO_ERROR;
    BidiPtr b(ubidi_openSized(static_cast<int32_t>(u.units.size()), 0, &err));
    if (U_FAILURE(err) || !b) return nullptr;
    ubidi_setPara(b.get(), u.units.data(), static_cast<int32_t>(u.units.size()), level, nullptr, &err);
    if (U_FAILURE(err)) return nullptr;
    return b;
}

struct JoinRange {
    char32_t lo, hi;
    Jt jt;
};

constexpr JoinRange JOINING[] = {
    {0x0620, 0x0620, Jt::D}, {0x0622, 0x0625, Jt::R}, {0x0626, 0x0626, Jt::D},
    {0x0627, 0x0627, Jt::R}, {0x0628, 0x0628, Jt::D}, {0x0629, 0x0629, Jt::R},
    {0x062A, 0x062E, Jt::D}, {0x062F, 0x0632, Jt::R}, {0x0633, 0x063F, Jt::D},
    {0x0640, 0x0640, Jt::C}, {0x0641, 0x0647, Jt::D}, {0x0648, 0x0648, Jt::R},
    {0x0649, 0x064A, Jt::D}, {0x066E, 0x066F, Jt::D}, {0x0671, 0x0673, Jt::R},
    {0x0675, 0x0677, Jt::R}, {0x0678, 0x0687, Jt::D}, {0x0688, 0x0699, Jt::R},
    {0x069A, 0x06BF, Jt::D}, {0x06C0, 0x06C0, Jt::R}, {0x06C1, 0x06C2, Jt::D},
    {0x06C3, 0x06CB, Jt::R}, {0x06CC, 0x06CC, Jt::D}, {0x06CD, 0x06CD, Jt::R},
    {0x06CE, 0x06CE, Jt::D}, {0x06CF, 0x06CF, Jt::R}, {0x06D0, 0x06D1, Jt::D},
    {0x06D2, 0x06D3, Jt::R}, {0x06D5, 0x06D5, Jt::R}, {0x06EE, 0x06EF, Jt::R},
    {0x06FA, 0x06FC, Jt::D}, {0x06FF, 0x06FF, Jt::D}, {0x0750, 0x0758, Jt::D},
    {0x0759, 0x075B, Jt::R}, {0x075C, 0x076A, Jt::D}, {0x076B, 0x076C, Jt::R},
    {0x076D, 0x0770, Jt::D}, {0x0771, 0x0771, Jt::R}, {0x0772, 0x0772, Jt::D},
    {0x0773, 0x0774, Jt::R}, {0x0775, 0x0777, Jt::D}, {0x0778, 0x0779, Jt::R},
    {0x077A, 0x077F, Jt::D}, {0x200D, 0x200D, Jt::C},
};

// Base of the presentation forms of a letter and how many forms it has.
struct PresEntry {
    char32_t letter, base;
    std::uint8_t forms;
};

constexpr PresEntry PRESENTATION[] = {
    {0x0621, 0xFE80, 1}, {0x0622, 0xFE81, 2}, {0x0623, 0xFE83, 2}, {0x0624, 0xFE85, 2},
    {0x0625, 0xFE87, 2}, {0x0626, 0xFE89, 4}, {0x0627, 0xFE8D, 2}, {0x0628, 0xFE8F, 4},
    {0x0629, 0xFE93, 2}, {0x062A, 0xFE95, 4}, {0x062B, 0xFE99, 4}, {0x062C, 0xFE9D, 4},
    {0x062D, 0xFEA1, 4}, {0x062E, 0xFEA5, 4}, {0x062F, 0xFEA9, 2}, {0x0630, 0xFEAB, 2},
    {0x0631, 0xFEAD, 2}, {0x0632, 0xFEAF, 2}, {0x0633, 0xFEB1, 4}, {0x0634, 0xFEB5, 4},
    {0x0635, 0xFEB9, 4}, {0x0636, 0xFEBD, 4}, {0x0637, 0xFEC1, 4}, {0x0638, 0xFEC5, 4},
    {0x0639, 0xFEC9, 4}, {0x063A, 0xFECD, 4}, {0x0641, 0xFED1, 4}, {0x0642, 0xFED5, 4},
    {0x0643, 0xFED9, 4}, {0x0644, 0xFEDD, 4}, {0x0645, 0xFEE1, 4}, {0x0646, 0xFEE5, 4},
    {0x0647, 0xFEE9, 4}, {0x0648, 0xFEED, 2}, {0x0649, 0xFEEF, 2}, {0x064A, 0xFEF1, 4},
    {0x0671, 0xFB50, 2}, {0x0679, 0xFB66, 4}, {0x067E, 0xFB56, 4}, {0x0686, 0xFB7A, 4},
    {0x0688, 0xFB88, 2}, {0x0691, 0xFB8C, 2}, {0x0698, 0xFB8A, 2}, {0x06A9, 0xFB8E, 4},
    {0x06AF, 0xFB92, 4}, {0x06BA, 0xFB9E, 2}, {0x06BE, 0xFBAA, 4}, {0x06C0, 0xFBA4, 2},
    {0x06C1, 0xFBA6, 4}, {0x06CC, 0xFBFC, 4}, {0x06D2, 0xFBAE, 2},
};

// The lam-alef ligature (isolated form) for the alef that follows a lam, if any.
std::optional<char32_t> lam_alef_base(char32_t alef) {
    switch (alef) {
        case 0x0622: return 0xFEF5;
        case 0x0623: return 0xFEF7;
        case 0x0625: return 0xFEF9;
        case 0x0627: return 0xFEFB;
        default: return std::nullopt;
    }
}

// The joining type of the nearest non-transparent neighbour in direction `step`, or U
// at the end of the text.
Jt neighbour(std::span<const Jt> types, std::size_t i, int step) {
    for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + step;
         j >= 0 && j < static_cast<std::ptrdiff_t>(types.size()); j += step) {
        if (types[static_cast<std::size_t>(j)] != Jt::T) return types[static_cast<std::size_t>(j)];
    }
    return Jt::U;
}

}  // namespace

std::uint8_t base_rtl(std::span<const char32_t> chars) {
    int depth = 0;
    for (char32_t c : chars) {
        switch (u_charDirection(static_cast<UChar32>(c))) {
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
                if (depth == 0) return RTL;
                break;
            case U_LEFT_TO_RIGHT:
                if (depth == 0) return LTR;
                break;
            case U_LEFT_TO_RIGHT_ISOLATE:
            case U_RIGHT_TO_LEFT_ISOLATE:
            case U_FIRST_STRONG_ISOLATE:
                ++depth;
                break;
            case U_POP_DIRECTIONAL_ISOLATE:
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return AUTO;
}

std::uint8_t base_rtl(std::string_view text) { return base_rtl(decode(text)); }

std::vector<std::uint8_t> char_levels(std::span<const char32_t> chars, std::uint8_t base_dir) {
    if (chars.empty()) return {};
    UBiDiLevel level = para_level(chars, base_dir);
    std::vector<std::uint8_t> out(chars.size(), level);
    Utf16 u = to_utf16(chars);
    BidiPtr b = resolve(u, level);
    if (!b) return out;
    UErrorCode err = U_ZERO_ERROR;
    const UBiDiLevel* levels = ubidi_getLevels(b.get(), &err);
    if (U_FAILURE(err) || !levels) return out;
    for (std::size_t k = u.units.size(); k-- > 0;) out[u.char_of[k]] = levels[k];
    return out;
}

std::vector<std::uint8_t> char_levels(std::string_view text, std::uint8_t base_dir) {
    return char_levels(decode(text), base_dir);
}

std::vector<VisualRun> visual_runs(std::span<const char32_t> chars, std::uint8_t base_dir) {
    if (chars.empty()) return {};
    UBiDiLevel level = para_level(chars, base_dir);
    Utf16 u = to_utf16(chars);
    BidiPtr b = resolve(u, level);
    if (!b) return {VisualRun{0, chars.size(), level == 1}};
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ubidi_countRuns(b.get(), &err);
    if (U_FAILURE(err)) return {VisualRun{0, chars.size(), level == 1}};
    std::vector<VisualRun> runs;
    runs.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        int32_t start = 0, length = 0;
        UBiDiDirection dir = ubidi_getVisualRun(b.get(), i, &start, &length);
        auto s = static_cast<std::size_t>(start);
        VisualRun r{u.char_of[s], u.char_of[s + static_cast<std::size_t>(length)], dir == UBIDI_RTL};
        if (r.end > r.start) runs.push_back(r);
    }
    return runs;
}

bool is_nsm(char32_t c) {
    return u_charDirection(static_cast<UChar32>(c)) == U_DIR_NON_SPACING_MARK;
}

Jt joining_type(char32_t c) {
    for (const auto& r : JOINING)
        if (c >= r.lo && c <= r.hi) return r.jt;
    return is_nsm(c) ? Jt::T : Jt::U;
}

std::vector<std::optional<Form>> joining_forms(std::span<const char32_t> chars) {
    std::vector<Jt> types;
    types.reserve(chars.size());
    for (char32_t c : chars) types.push_back(joining_type(c));
    std::vector<std::optional<Form>> forms(chars.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] != Jt::R && types[i] != Jt::D) continue;
        Jt before = neighbour(types, i, -1);
        bool prev = before == Jt::D || before == Jt::C;
        Jt after = neighbour(types, i, 1);
        bool next = types[i] == Jt::D && (after == Jt::R || after == Jt::D || after == Jt::C);
        forms[i] = prev ? (next ? Form::Medial : Form::Final) : (next ? Form::Initial : Form::Isolated);
    }
    return forms;
}

std::optional<char32_t> presentation_form(char32_t letter, Form form) {
    for (const auto& e : PRESENTATION) {
        if (e.letter != letter) continue;
        unsigned f = static_cast<unsigned>(form);
        if (f >= e.forms) f &= 1;  // two-form letters: isolated for initial, final for medial
        if (f >= e.forms) return std::nullopt;
        return e.base + f;
    }
    return std::nullopt;
}

std::vector<PresChar> presentation_forms(std::span<const char32_t> chars,
                                         const std::function<bool(char32_t)>& has_glyph) {
    auto forms = joining_forms(chars);
    std::vector<PresChar> out;
    out.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == 0x0644 && forms[i] && i + 1 < chars.size()) {
            std::size_t j = i + 1;
            while (j < chars.size() && is_nsm(chars[j])) ++j;
            auto lig = j < chars.size() ? lam_alef_base(chars[j]) : std::nullopt;
            if (lig) {
                bool joined = *forms[i] == Form::Final || *forms[i] == Form::Medial;
                char32_t ligature = *lig + (joined ? 1 : 0);
                if (has_glyph(ligature)) {
                    out.push_back({ligature, i});
                    for (std::size_t m = i + 1; m < j; ++m) out.push_back({chars[m], m});
                    i = j;
                    continue;
                }
            }
        }
        if (forms[i]) {
            auto pf = presentation_form(chars[i], *forms[i]);
            if (pf && has_glyph(*pf)) {
                out.push_back({*pf, i});
                continue;
            }
        }
        out.push_back({chars[i], i});
    }
    return out;
}

std::vector<PresChar> presentation_forms(std::span<const char32_t> chars, const ttf::Face& face) {
    return presentation_forms(chars, [&face](char32_t c) { return face.has_glyph(c); });
}

}  // namespace quorvane::fonts::bidi
