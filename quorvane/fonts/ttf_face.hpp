// One face of a TrueType or OpenType file (a single font or one member of a collection),
// and the per-face queries the text layer asks of it: names, character coverage, glyph
// ids and Arabic joining features. A face is a shared pointer to the file's immutable
// bytes plus a face index, so it is cheap to copy and safe to use from any thread; the
// bytes stay alive for as long as any face, outline or open HarfBuzz font refers to them.
#pragma once

#include <hb.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts::ttf {

using Bytes = std::vector<std::byte>;
using SharedBytes = std::shared_ptr<const Bytes>;

// A HarfBuzz font opened over a face, immutable, at its design scale (units per em).
// Holding it keeps the face's bytes alive.
using HbFont = std::shared_ptr<hb_font_t>;

struct Face {
    SharedBytes data;        // the whole file, shared by all faces of the file
    std::uint32_t index = 0; // face number inside the file; 0 for a single font

    // Same bytes (pointer identity) and same index.
    bool operator==(const Face& other) const { return data == other.data && index == other.index; }

    // The face opened for reading; null when the bytes hold no usable face at `index`.
    // Opened fonts are shared through a small process-wide cache.
    HbFont open() const;

    // Normalised family (1), typographic family (16) and full (4) names, in that order.
    std::vector<std::string> names() const;
    bool has_glyph(char32_t ch) const;
    std::vector<std::optional<std::uint32_t>> glyph_ids(std::span<const char32_t> chars) const;
    bool has_joining_features() const;
};

// The faces of a font file: one for a single font, up to 32 for a collection, none for
// anything else.
std::vector<Face> faces(const SharedBytes& data);

// Font-name normal form: blanks, hyphens and underscores dropped, full Unicode lower-casing.
std::string norm(std::string_view text);

// The database's generation. It is built once and never rescanned, so this stays 0; the
// canvas combines it with the SHX table's generation.
inline std::atomic<std::uint64_t> GENERATION{0};

}  // namespace quorvane::fonts::ttf
