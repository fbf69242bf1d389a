// Why a file could not be read or written at all, for every format of the
// file front. message() is the display text shown to the user as it stands:
// the texts the formats define (the tag codec's "not a DXF file", the DXF
// reader's "no sections found") are the system's display texts, fragments by
// design; texts this layer makes up itself are sentences.
//
// Texts name the product ("Quorvane"); the display puts the running
// edition's name in its place, so one text serves every edition. A file type
// that no operation handles is kept as its lower-cased extension and shown in
// the fixed unsupported-type sentence, untouched by that replacement.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::io {

inline constexpr std::string_view PRODUCT_NAME = "Quorvane";
inline constexpr std::string_view EDITION_NAME = "Tirvano";

struct IoError {
    enum class Kind : unsigned char { Message, UnsupportedType };

    std::string text;
    Kind kind = Kind::Message;

    // The display text: the sentence with the edition's name in place of the
    // product's, or the unsupported-type sentence around the extension.
    std::string message() const;
    bool operator==(const IoError&) const = default;

    static IoError unsupported_type(std::string extension) { return {std::move(extension), Kind::UnsupportedType}; }

    // Memory ran out while the drawing was being built.
    static IoError out_of_memory() { return {"There is not enough memory to read this drawing."}; }
};

}  // namespace quorvane::io
