// Decoded raster images of a drawing's image references.
//
// The registry lets the renderer draw an image reference without decoding its
// file every frame. It is keyed by the path text exactly as the image entity
// stores it, and shared between drawing versions: registering a raster in a
// shared registry copies only the map of keys and pointers, never pixels.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::doc {

// Never changed once registered: every drawing version and display list shares it.
struct Raster {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class Rasters {
public:
    using Map = std::map<std::string, std::shared_ptr<const Raster>, std::less<>>;

    // Exact, byte-for-byte lookup; nullptr when nothing is registered under `path`.
    const std::shared_ptr<const Raster>* get(std::string_view path) const;
    // Replaces any raster registered earlier under the same path.
    void insert(std::string path, std::shared_ptr<const Raster> raster);

    std::size_t size() const { return map_ ? map_->size() : 0; }
    const std::shared_ptr<const Map>& map() const { return map_; }

private:
    std::shared_ptr<const Map> map_ = std::make_shared<const Map>();
};

}  // namespace quorvane::doc
