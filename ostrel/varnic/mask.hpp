// Soft masks and tiling patterns: resources whose content is itself a drawn stream.
#pragma once

#include <optional>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/color.hpp"
#include "ostrel/varnic/paint.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct Mask {
    enum class Kind : std::uint8_t { Luminosity, Alpha };
    std::shared_ptr<const Stream> stream;
    Kind kind = Kind::Luminosity;
    std::optional<Rect> bbox;
    std::optional<Color> backdrop;
    // Absent: no transfer function; empty: the identity.
    std::optional<std::vector<float>> transfer;
};

Ref register_mask(const Mask& m, SerializeContext& ctx, ChunkContainer& cc);
// `matrix` maps pattern space to the page's default space. The steps must not be zero
// (checked by the surface before drawing).
Ref register_tiling_pattern(const PatternPaint& p, const Transform& matrix, float opacity, SerializeContext& ctx,
                            ChunkContainer& cc);

}  // namespace ostrel::varnic
