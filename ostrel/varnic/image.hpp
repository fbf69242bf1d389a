// Raster images for PDF: a PNG decoded once into Deflate-compressed colour samples and
// an optional alpha channel, written as an image XObject with a soft-mask image.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/hash.hpp"

namespace ostrel::varnic {

class SerializeContext;
class ChunkContainer;

struct ImageRepr {
    bool rgb = true;
    std::uint32_t width = 0, height = 0;
    bool alpha = false;
    bool sixteen = false;
    bool interpolate = false;
    Hash128 identity;
    // The decoded data, or why decoding stopped.
    struct Data {
        std::string color;                 // deflated
        std::optional<std::string> alpha;  // deflated
        int bits = 8;
    };
    std::expected<Data, std::string> data;
};

class Image {
public:
    // Fails with a sentence-free decoder text as the format's own readers give it.
    static std::expected<Image, std::string> from_png(std::span<const std::uint8_t> png, bool interpolate);
    const ImageRepr& repr() const { return *repr_; }
    std::uint32_t width() const { return repr_->width; }
    std::uint32_t height() const { return repr_->height; }

private:
    explicit Image(std::shared_ptr<const ImageRepr> r) : repr_(std::move(r)) {}
    std::shared_ptr<const ImageRepr> repr_;
};

// Writes each distinct image once; a failed image makes the document fail when finished.
Ref register_image(const Image& img, SerializeContext& ctx, ChunkContainer& cc);

}  // namespace ostrel::varnic
