// Whether a font file lets itself be embedded in a PDF as a subset. Only
// faces with TrueType outlines are embedded; the licence bits of the face's
// "OS/2" table decide the rest. Anything that cannot be read is unusable, and
// the caller draws such texts as outlines.
#pragma once

#include <cstdint>
#include <span>

namespace ostrel::font_catalog::embedding {

enum class Permission : std::uint8_t { Allowed, RestrictedLicense, NoSubsetting, BitmapOnly, Unusable };

Permission subset_embedding(std::span<const std::byte> font, std::uint32_t face_index);

}  // namespace ostrel::font_catalog::embedding
