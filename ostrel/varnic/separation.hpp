// Spot colours as Separation colour spaces: one tint, the ink's name, and a tint
// transform from the paper colour to the fallback colour for devices without the ink.
#pragma once

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/color.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

// Written once per distinct ink and fallback; an ink seen before with another fallback
// records a finding.
Ref register_separation(const SpotColor& c, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
