// ICC profiles: the built-in sRGB and grey display profiles (version 2 for PDF 1.4 to
// 1.6, version 4 for 1.7 and 2.0), their header facts, and the ICC-based colour spaces
// used instead of device spaces when a document forbids device colour.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/hash.hpp"
#include "ostrel/varnic/validation.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct IccProfile {
    int channels = 3;
    std::string deflated;  // the profile bytes, compressed once
    std::uint8_t major = 0, minor = 0;
    Hash128 digest;
};

// A profile from outside, when its header's colour space fits the channel count (1:
// grey; 3: RGB and the other three-component spaces; 4: CMYK); none otherwise.
std::shared_ptr<const IccProfile> make_icc_profile(std::string_view bytes, int channels);

// The bytes of a built-in profile; `v4` picks version 4.2 over 2.1.
std::string builtin_profile_bytes(bool rgb, bool v4);
// The shared built-in profile for an output version.
std::shared_ptr<const IccProfile> builtin_profile(bool rgb, PdfVersion v);

// Writes the profile stream once and gives its number.
Ref register_icc_profile(const IccProfile& p, SerializeContext& ctx, ChunkContainer& cc);
// The [/ICCBased profile] colour space of a built-in profile, written once.
Ref register_icc_space(bool rgb, SerializeContext& ctx, ChunkContainer& cc);
Ref register_icc_space(const IccProfile& p, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
