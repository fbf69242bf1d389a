// Gradients as PDF shadings: axial and radial shadings driven by exponential and
// stitching functions, the shading patterns that select them as paint, and the soft
// masks that carry their stops' opacities.
#pragma once

#include <optional>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/paint.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct GradientProperties {
    bool radial = false;
    std::vector<float> coords;  // 4 for axial, 6 for radial
    std::vector<Stop> stops;
    bool anti_alias = false;
    Transform transform;  // gradient space to the space it is painted in
};

// The stops with their colours brought into one colour space where one exists.
std::vector<Stop> in_common_color_space(std::vector<Stop> stops);
// The shading of a gradient paint, its stops in one colour space where one exists; none
// for a solid colour or a pattern.
std::optional<GradientProperties> gradient_properties(const Paint& p);

// Registers the shading (stop colours, or their opacities as grey) and gives its number.
Ref register_shading(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc);
Ref register_shading_pattern(const GradientProperties& g, const Transform& matrix, SerializeContext& ctx,
                             ChunkContainer& cc);
// A luminosity soft mask painting the stops' opacities over `bbox`, when some stop is
// not opaque; its number.
std::optional<Ref> register_opacity_mask(const GradientProperties& g, const Rect& bbox, SerializeContext& ctx,
                                         ChunkContainer& cc);

}  // namespace ostrel::varnic
