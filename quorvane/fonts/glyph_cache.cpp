#include "quorvane/fonts/glyph_cache.hpp"

#include <mutex>

namespace quorvane::fonts::ttf {

std::size_t CacheKeyHash::operator()(const CacheKey& k) const {
    std::size_t h = std::hash<const void*>{}(k.data);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(k.size);
    mix(k.index);
    mix(k.glyph.code);
    mix(k.glyph.by_glyph_id ? 1 : 0);
    return h;
}

SharedOutline GlyphCache::get(const CacheKey& key) const {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

void GlyphCache::insert(const CacheKey& key, SharedOutline outline) {
    if (map.size() >= kCacheMaxOutlines || cache_points + outline->point_count > kCacheMaxPoints) {
        map.clear();
        cache_points = 0;
    }
    // Two threads may make the same outline at once; the later one replaces the earlier
    // and the point total stays exact.
    auto [it, inserted] = map.try_emplace(key, outline);
    if (!inserted) {
        cache_points -= it->second->point_count;
        it->second = outline;
    }
    cache_points += outline->point_count;
}

CacheKey cache_key(const Face& face, GlyphKey glyph) {
    return CacheKey{face.data.get(), face.data ? face.data->size() : 0, face.index, glyph};
}

LockedGlyphCache& glyph_cache() {
    static LockedGlyphCache cache;
    return cache;
}

}  // namespace quorvane::fonts::ttf
