// The process-wide cache of flattened glyphs, keyed by the face's identity and the glyph.
// It is bounded by outline count and total points and emptied whole when full; outlines
// already handed out stay valid because they are shared.
#pragma once

#include "quorvane/fonts/ttf_outline.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <unordered_map>

namespace quorvane::fonts::ttf {

inline constexpr std::size_t kCacheMaxOutlines = 40'000;
inline constexpr std::size_t kCacheMaxPoints = 8'000'000;

struct CacheKey {
    const void* data = nullptr;  // address of the face's bytes
    std::size_t size = 0;        // and their length
    std::uint32_t index = 0;
    GlyphKey glyph;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const;
};

struct GlyphCache {
    std::unordered_map<CacheKey, SharedOutline, CacheKeyHash> map;
    std::size_t cache_points = 0;

    SharedOutline get(const CacheKey& key) const;
    // Enters an outline, emptying the cache first when it is full.
    void insert(const CacheKey& key, SharedOutline outline);
};

CacheKey cache_key(const Face& face, GlyphKey glyph);

// The process-wide cache with its reader-writer lock.
struct LockedGlyphCache {
    std::shared_mutex mutex;
    GlyphCache cache;
};
LockedGlyphCache& glyph_cache();

}  // namespace quorvane::fonts::ttf
