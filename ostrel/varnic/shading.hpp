// Gradients as PDF shadings: axial and radial shadings driven by exponential and
// stitching functions; sweeps and reflected or repeated linear gradients as
// function-based shadings whose PostScript program computes the colour at each point;
// meshes as Coons patch shadings. Also the shading patterns that select them as paint
// and the soft masks that carry their stops' opacities.
#pragma once

#include <optional>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/paint.hpp"
#include "ostrel/varnic/postscript.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct GradientProperties {
    enum class Kind : std::uint8_t { Axial, Radial, PostScript, Mesh };
    Kind kind = Kind::Axial;
    std::vector<float> coords;  // axial: 4, radial: 6
    std::vector<Stop> stops;
    bool anti_alias = false;
    Transform transform;  // shading space to the space it is painted in
    // PostScript: the parameter runs from `min` to `max` over `domain`.
    float min = 0, max = 1;
    Rect domain;
    SpreadMethod spread = SpreadMethod::Pad;
    bool sweep = false;
    Point center;
    // Mesh
    std::shared_ptr<const std::vector<MeshPatch>> patches;
};

// The stops with their colours brought into one colour space where one exists.
std::vector<Stop> in_common_color_space(std::vector<Stop> stops);

// The shading of a gradient paint drawn over `bbox` (the drawn object's box in the space
// the paint is given in), its colours in one space where one exists; none for a solid
// colour or a pattern.
std::optional<GradientProperties> gradient_properties(const Paint& p, const Rect& bbox);

// The box, in shading space, that a shading placed by `t` must cover to paint `bbox`.
Rect expanded_bbox(const Rect& bbox, const Transform& t);

// The type 4 function of a function-based shading: from (x, y) to the colour components,
// or to the opacity alone.
PostScriptProgram shading_program(const GradientProperties& g, bool use_opacities);

// Registers the shading (colours, or opacities as grey) and gives its number.
Ref register_shading(const GradientProperties& g, bool use_opacities, SerializeContext& ctx, ChunkContainer& cc);
Ref register_shading_pattern(const GradientProperties& g, const Transform& matrix, SerializeContext& ctx,
                             ChunkContainer& cc);
// A luminosity soft mask painting the opacities over `bbox`, when some stop or mesh
// corner is not opaque; its number.
std::optional<Ref> register_opacity_mask(const GradientProperties& g, const Rect& bbox, SerializeContext& ctx,
                                         ChunkContainer& cc);

}  // namespace ostrel::varnic
