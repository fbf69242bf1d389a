// Texts and multiline texts in display lists: the text style by name (the built-in
// "Standard" style when the drawing has none of that name), its font, and the entity's
// placement handed to the text layout; multiline texts are drawn piece by piece with
// their inline colours. Dimensions, tolerance frames and picking use the style lookup
// and the layouts directly.
#pragma once

#include <string_view>

#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/doc/styles/text_style.hpp"
#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/text_font.hpp"
#include "quorvane/render/builder.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::render::text_entity {

// The drawing's style of that name (ASCII case ignored, first match), else the default.
doc::TextStyle text_style(const doc::Drawing& drawing, std::string_view name);

// The placed glyphs of a single-line text showing `value` (its own, or an attribute
// definition's tag).
fonts::Shaped place_text_entity(const doc::Drawing& drawing, const doc::Text& text, std::string_view value);

fonts::mtext::MTextLayout layout_mtext_entity(const doc::Drawing& drawing, const doc::MText& mtext);

void text(Builder& b, const Ctx& ctx, const doc::Text& text, const Ink& ink, float lineweight);
void mtext(Builder& b, const Ctx& ctx, const doc::MText& mtext, const Ink& ink, float lineweight);

// The ink of an MText piece: its inline colour, or the entity's.
Ink piece_ink(const fonts::mtext::ColorChoice& colour, const Ink& entity);

}  // namespace quorvane::render::text_entity
