// Why a file could not be read or written at all, for every format of the
// file front. message() is the display text shown to the user as it stands:
// the texts the formats define (the tag codec's "not a DXF file", the DXF
// reader's "no sections found") are the system's display texts, fragments by
// design; texts this layer makes up itself are sentences.
#pragma once

#include <string>

namespace quorvane::io {

struct IoError {
    std::string text;

    const std::string& message() const { return text; }
    bool operator==(const IoError&) const = default;

    // Memory ran out while the drawing was being built.
    static IoError out_of_memory() { return {"There is not enough memory to read this drawing."}; }
};

}  // namespace quorvane::io
