#include "ostrel/varnic/image.hpp"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/icc.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/stream.hpp"

namespace ostrel::varnic {
namespace {

struct Reader {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    char message[256] = {};
};

void read_fn(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->pos + n > r->data.size()) png_error(png, "unexpected end of file");
    std::memcpy(out, r->data.data() + r->pos, n);
    r->pos += n;
}

void error_fn(png_structp png, png_const_charp msg) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", msg);
    png_longjmp(png, 1);
}

void warning_fn(png_structp, png_const_charp) {}

struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, color_type = 0;
};

// Decodes into `pixels` (sized by the caller from the header). Plain C state only
// between setjmp and longjmp.
bool decode(Reader& r, Header& h, std::vector<std::uint8_t>* pixels, std::size_t row_bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, error_fn, warning_fn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (pixels) rows.resize(h.height);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &r, read_fn);
    png_read_info(png, info);
    h.width = png_get_image_width(png, info);
    h.height = png_get_image_height(png, info);
    h.depth = png_get_bit_depth(png, info);
    h.color_type = png_get_color_type(png, info);
    if (pixels) {
        for (std::uint32_t y = 0; y < h.height; ++y) rows[y] = pixels->data() + y * row_bytes;
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

ImageRepr::Data split(const std::vector<std::uint8_t>& px, int channels, bool alpha, int bytes) {
    ImageRepr::Data d;
    d.bits = bytes * 8;
    if (!alpha) {
        d.color = deflate_encode(std::span(px.data(), px.size()));
        return d;
    }
    std::string color, a;
    std::size_t pixel = static_cast<std::size_t>(channels) * bytes;
    bool opaque = true;
    for (std::size_t i = 0; i + pixel <= px.size(); i += pixel) {
        color.append(reinterpret_cast<const char*>(px.data() + i), pixel - bytes);
        for (int k = 0; k < bytes; ++k) {
            std::uint8_t v = px[i + pixel - bytes + k];
            a += static_cast<char>(v);
            opaque = opaque && v == 255;
        }
    }
    d.color = deflate_encode(color);
    if (!opaque || bytes == 2) d.alpha = deflate_encode(a);
    return d;
}

}  // namespace

std::expected<Image, std::string> Image::from_png(std::span<const std::uint8_t> png, bool interpolate) {
    auto r = std::make_shared<ImageRepr>();
    StableHasher hasher = cache_hasher(CacheKind::Image);
    hasher.count(png.size());
    hasher.bytes(png);
    r->identity = hasher.finish();
    r->interpolate = interpolate;
    Reader reader{png};
    Header h;
    if (!decode(reader, h, nullptr, 0)) return std::unexpected(ostrel::base::to_ascii_lower(reader.message));
    if (h.color_type == PNG_COLOR_TYPE_PALETTE)
        return std::unexpected(std::string("image uses an indexed color space, which is unsupported"));
    int channels = h.color_type == PNG_COLOR_TYPE_GRAY ? 1 : h.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                   : h.color_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
    unsigned __int128 row = (static_cast<unsigned __int128>(h.width) * channels * h.depth + 7) / 8;
    unsigned __int128 size = row * h.height;
    if (size > (1u << 30)) return std::unexpected(std::string("image is too large"));
    r->width = h.width;
    r->height = h.height;
    r->rgb = channels >= 3;
    r->alpha = channels == 2 || channels == 4;
    r->sixteen = h.depth == 16;
    if (h.depth != 8 && h.depth != 16) {
        r->data = std::unexpected(std::string("image has an unsupported bit-depth"));
        return Image(std::move(r));
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size), 0);
    Reader second{png};
    if (!decode(second, h, &pixels, static_cast<std::size_t>(row))) {
        r->data = std::unexpected(ostrel::base::to_ascii_lower(second.message));
        return Image(std::move(r));
    }
    r->data = split(pixels, channels, r->alpha, h.depth / 8);
    return Image(std::move(r));
}

Ref register_image(const Image& img, SerializeContext& ctx, ChunkContainer& cc) {
    const ImageRepr& im = img.repr();
    StableHasher h = cache_hasher(CacheKind::Image);
    h.hash(im.identity);
    h.boolean(im.interpolate);
    return ctx.register_cached(h.finish(), [&](Ref r) {
        std::optional<Ref> smask;
        if (im.alpha) {
            ctx.report(ValidationKind::Transparency);
            ctx.transparency.insert(r);
            smask = ctx.new_ref();
        }
        if (im.interpolate) ctx.report(ValidationKind::ImageInterpolation);
        if (im.sixteen && ctx.settings().pdf_version == PdfVersion::Pdf14) {
            cc.images.push_back(std::unexpected(VarnicError::of(VarnicError::Kind::SixteenBitImage, ctx.location)));
            return;
        }
        if (!im.data) {
            VarnicError e = VarnicError::of(VarnicError::Kind::Image, ctx.location);
            e.text = im.data.error();
            cc.images.push_back(std::unexpected(e));
            return;
        }
        const auto& d = *im.data;
        Chunk c = cc.new_chunk();
        std::optional<Ref> icc;
        if (ctx.settings().no_device_cs) icc = register_icc_space(im.rgb, ctx, cc);
        auto write = [&](Ref ref, const std::string& bytes, const char* space, std::optional<Ref> mask) {
            FilterStream(bytes, FilterStream::Kind::AlreadyFlate, ctx.settings()).write_object(c, ref, [&](Chunk& s) {
                s.key("Type");
                s.name("XObject");
                s.key("Subtype");
                s.name("Image");
                s.key("Width");
                s.integer(im.width);
                s.key("Height");
                s.integer(im.height);
                s.key("ColorSpace");
                // A soft-mask image stays DeviceGray: it is a mask, not colour.
                if (icc && ref == r) s.ref(*icc);
                else s.name(space);
                if (im.interpolate) {
                    s.key("Interpolate");
                    s.boolean(true);
                }
                s.key("BitsPerComponent");
                s.integer(d.bits);
                if (mask) {
                    s.key("SMask");
                    s.ref(*mask);
                }
            });
        };
        std::optional<Ref> mask_ref = d.alpha ? smask : std::nullopt;
        if (d.alpha) write(*smask, *d.alpha, "DeviceGray", std::nullopt);
        write(r, d.color, im.rgb ? "DeviceRGB" : "DeviceGray", mask_ref);
        cc.images.push_back(std::move(c));
    });
}

}  // namespace ostrel::varnic
