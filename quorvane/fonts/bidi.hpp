// Direction of text and Arabic joining.
//
// Layout asks three direction questions: the base direction of a text, the embedding
// level of each character, and the runs of a line in display order. All three follow the
// Unicode Bidirectional Algorithm with the whole text taken as one paragraph and one
// line (ICU resolves the levels). Faces that carry no Arabic joining features of their
// own get their letters replaced here by the contextual presentation forms, lam-alef
// ligatures included, from our own tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane::fonts {

namespace ttf {
struct Face;
}

namespace bidi {

// Base direction arguments: left-to-right, right-to-left, or detected from the first
// strong character (left-to-right when there is none).
inline constexpr std::uint8_t LTR = 0;
inline constexpr std::uint8_t RTL = 1;
inline constexpr std::uint8_t AUTO = 2;

// A half-open range of character indices drawn in one direction.
struct VisualRun {
    std::size_t start = 0;
    std::size_t end = 0;
    bool rtl = false;
    bool operator==(const VisualRun&) const = default;
};

// Arabic joining type, numbered as the shaping data numbers them.
enum class Jt : std::uint8_t { U = 0, R = 1, D = 2, C = 3, T = 4 };

// Contextual form, in the order of the forms in the presentation-form blocks.
enum class Form : std::uint8_t { Isolated = 0, Final = 1, Initial = 2, Medial = 3 };

// One character to shape in place of the text, with the index of the text character it
// stands for (a lam-alef ligature stands for its lam).
struct PresChar {
    char32_t ch = 0;
    std::size_t src = 0;
    bool operator==(const PresChar&) const = default;
};

// Direction of the first strong character outside isolates: LTR, RTL, or 2 when the
// text (UTF-8) has none.
std::uint8_t base_rtl(std::string_view text);
std::uint8_t base_rtl(std::span<const char32_t> chars);

// The resolved embedding level of every character of the UTF-8 text (odd levels run
// right to left). Empty for an empty text.
std::vector<std::uint8_t> char_levels(std::string_view text, std::uint8_t base_dir);
std::vector<std::uint8_t> char_levels(std::span<const char32_t> chars, std::uint8_t base_dir);

// The level runs of the characters in display order. Empty for no characters.
std::vector<VisualRun> visual_runs(std::span<const char32_t> chars, std::uint8_t base_dir);

// True when the character's bidirectional class is NSM (a non-spacing mark).
bool is_nsm(char32_t c);

Jt joining_type(char32_t c);

// The contextual form of every character of type R or D; none for the others.
std::vector<std::optional<Form>> joining_forms(std::span<const char32_t> chars);

// The presentation-form character of an Arabic letter in the given form, if it has one.
std::optional<char32_t> presentation_form(char32_t letter, Form form);

// The characters to shape in place of `chars` for a face without joining features:
// letters by their presentation forms and lam-alef by its ligature, as far as the face
// has glyphs for them. `has_glyph` answers for the face.
std::vector<PresChar> presentation_forms(std::span<const char32_t> chars,
                                         const std::function<bool(char32_t)>& has_glyph);
std::vector<PresChar> presentation_forms(std::span<const char32_t> chars, const ttf::Face& face);

}  // namespace bidi
}  // namespace quorvane::fonts
