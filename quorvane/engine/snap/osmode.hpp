// The object snap mode word (OSMODE) and the labels shown beside a snapped
// point. The word is what the user sets and what one search runs under; every
// snap result carries exactly one of its bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::engine::snap {

namespace osmode {
inline constexpr std::uint32_t ENDPOINT = 1;
inline constexpr std::uint32_t MIDPOINT = 2;
inline constexpr std::uint32_t CENTER = 4;
inline constexpr std::uint32_t NODE = 8;
inline constexpr std::uint32_t QUADRANT = 16;
inline constexpr std::uint32_t INTERSECTION = 32;
inline constexpr std::uint32_t INSERTION = 64;
inline constexpr std::uint32_t PERPENDICULAR = 128;
inline constexpr std::uint32_t TANGENT = 256;
inline constexpr std::uint32_t NEAREST = 512;
inline constexpr std::uint32_t GEOMETRIC_CENTER = 1024;
inline constexpr std::uint32_t APPARENT_INTERSECTION = 2048;
inline constexpr std::uint32_t EXTENSION = 4096;
inline constexpr std::uint32_t PARALLEL = 8192;
// Every object snap is off while this bit is set.
inline constexpr std::uint32_t SUSPENDED = 16384;
// Hatches offer points only with this bit.
inline constexpr std::uint32_t HATCHES = 65536;
}  // namespace osmode

// The label of a single mode bit; "Snap" for any other word.
std::string_view label_of(std::uint32_t mode);
// The label of a deferred perpendicular (128) or tangent (any other mode).
std::string_view deferred_label(std::uint32_t mode);

}  // namespace quorvane::engine::snap
