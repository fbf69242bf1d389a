// Cheap boxes around texts, for extents, picking and selection.
//
// These run on every pick and redraw, so they never load a font, consult a
// text style or read format codes: a single-line text is taken as 0.9 of its
// height wide per character, a multiline text as 0.8 of its height per
// character of its longest line and 1.66 of its height per line. The boxes run
// from the baseline to one height above it, so descenders are not included.
#pragma once

#include <cstddef>
#include <string_view>

#include "quorvane/doc/entities/mtext.hpp"
#include "quorvane/doc/entities/text.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc::extents {

// The box of a single-line text (also an attribute's or attribute
// definition's text record) showing `chars` characters; 0 counts as 1. The
// caller counts, since an attribute definition shows its tag, not its value.
// For "aligned" and "fit" the width comes from the count too, not from the
// distance between the two alignment points.
geom::Bounds2 text_box(const Text& text, std::size_t chars);

// The box of a multiline text, with its columns when it has a defined width.
geom::Bounds2 mtext_box(const MText& mtext);

// Whether the text shows nothing: white space and non-breaking-space codes
// ("\~") only. The paragraph code "\P" is not white space.
bool blank(std::string_view text);

}  // namespace quorvane::doc::extents
