#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include <tiffio.h>

#include "ostrel/image_codecs/decode.hpp"

namespace ostrel::image_codecs::tiff::decode {

namespace {

// A TIFF file held in memory, read through libtiff's client interface.
struct Memory {
    std::span<const std::byte> bytes;
    toff_t pos = 0;
    std::string error;
};

tsize_t read_proc(thandle_t h, tdata_t buf, tsize_t n) {
    auto* m = static_cast<Memory*>(h);
    if (n <= 0 || m->pos >= m->bytes.size()) return 0;
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), m->bytes.size() - m->pos);
    std::memcpy(buf, m->bytes.data() + m->pos, take);
    m->pos += take;
    return static_cast<tsize_t>(take);
}
tsize_t write_proc(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seek_proc(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<Memory*>(h);
    toff_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->bytes.size() : 0;
    m->pos = base + off;
    return m->pos;
}
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t h) { return static_cast<Memory*>(h)->bytes.size(); }
int map_proc(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmap_proc(thandle_t, tdata_t, toff_t) {}

int on_error(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
    auto* m = static_cast<Memory*>(user);
    if (m->error.empty()) {
        char buf[256];
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        m->error = buf;
    }
    return 1;
}
int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using Handle = std::unique_ptr<TIFF, Closer>;

// The file opened at the given page.
std::expected<Handle, CodecError> open_page(Memory& m, std::uint16_t page) {
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(opts, on_error, &m);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, on_warning, &m);
    // A strip may be as large as a whole decoded page of a big file.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t{512} << 20);
    Handle t(TIFFClientOpenExt("memory", "rm", &m, read_proc, write_proc, seek_proc, close_proc, size_proc, map_proc,
                               unmap_proc, opts));
    TIFFOpenOptionsFree(opts);
    if (!t) return std::unexpected(CodecError{"The TIFF file cannot be read: " + m.error + "."});
    if (page != 0 && !TIFFSetDirectory(t.get(), page)) {
        return std::unexpected(CodecError{"The TIFF file has no page " + std::to_string(page + 1) + "."});
    }
    return t;
}

}  // namespace

std::expected<StoredSize, CodecError> stored_size(std::span<const std::byte> bytes) {
    Memory m{bytes, 0, {}};
    auto t = open_page(m, 0);
    if (!t) return std::unexpected(t.error());
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (!TIFFGetField(t->get(), TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t->get(), TIFFTAG_IMAGELENGTH, &h)) {
        return std::unexpected(CodecError{"The TIFF file stores no image size."});
    }
    return StoredSize{w, h};
}

std::expected<std::uint16_t, CodecError> orientation(std::span<const std::byte> bytes, std::uint16_t page) {
    Memory m{bytes, 0, {}};
    auto t = open_page(m, page);
    if (!t) return std::unexpected(t.error());
    std::uint16_t o = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(t->get(), TIFFTAG_ORIENTATION, &o);
    return o >= 1 && o <= 8 ? o : std::uint16_t{1};
}

std::expected<Image, CodecError> decode_page(std::span<const std::byte> bytes, std::uint16_t page,
                                             const DecodeOptions& options) {
    Memory m{bytes, 0, {}};
    auto t = open_page(m, page);
    if (!t) return std::unexpected(t.error());
    char why[1024] = {};
    TIFFRGBAImage img;
    if (!TIFFRGBAImageOK(t->get(), why) || !TIFFRGBAImageBegin(&img, t->get(), 0, why)) {
        return std::unexpected(CodecError{std::string("The TIFF image is not supported: ") + why + "."});
    }
    struct End {
        TIFFRGBAImage* img;
        ~End() { TIFFRGBAImageEnd(img); }
    } end{&img};
    if (auto r = options.limits.check(img.width, img.height, 4); !r) return std::unexpected(r.error());
    // Asking for the page's own orientation keeps the rows as stored.
    img.req_orientation = img.orientation;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(img.width) * img.height, 0);
    const int ok = TIFFRGBAImageGet(&img, raster.data(), img.width, img.height);
    Image image;
    image.width = img.width;
    image.height = img.height;
    image.pixels.resize(raster.size() * 4);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        const std::uint32_t px = raster[i];
        image.pixels[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(px));
        image.pixels[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(px));
        image.pixels[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(px));
        image.pixels[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(px));
    }
    if (!ok) {
        if (m.pos >= bytes.size() || m.error.find("Read error") != std::string::npos) {
            image.metadata.warnings.push_back({DecodeWarning::Kind::Truncated, "the TIFF data ends early"});
            return image;
        }
        return std::unexpected(CodecError{"The TIFF image data is damaged: " + m.error + "."});
    }
    return image;
}

}  // namespace ostrel::image_codecs::tiff::decode
