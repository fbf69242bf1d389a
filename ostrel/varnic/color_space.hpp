// The colour space a colour is written in: a device space named inline, or a numbered
// ICC-based, Separation or DeviceN space written once per document. DeviceN spaces carry
// a PostScript calculator tint transform that prints their inks as CMYK.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/color.hpp"
#include "ostrel/varnic/postscript.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct ColorSpaceEntry {
    std::string_view device;  // when `object` is empty
    std::optional<Ref> object;
    void write(Chunk& c) const;
};

// Device spaces unless device colour is forbidden; then the built-in profiles, or device
// CMYK with a missing-profile finding when there is no CMYK profile.
ColorSpaceEntry regular_color_space(RegularColor::Kind kind, SerializeContext& ctx, ChunkContainer& cc);
ColorSpaceEntry color_space(const Color& c, SerializeContext& ctx, ChunkContainer& cc);
// The grey space that carries opacities as levels.
ColorSpaceEntry opacity_color_space(SerializeContext& ctx, ChunkContainer& cc);

// Written once per distinct colorant list.
Ref register_device_n(const DeviceNSpace& space, SerializeContext& ctx, ChunkContainer& cc);

// The body of the tint transform from the inks' tints to cyan, magenta, yellow, black.
PostScriptProgram device_n_tint_transform(const std::vector<Colorant>& inks);

}  // namespace ostrel::varnic
