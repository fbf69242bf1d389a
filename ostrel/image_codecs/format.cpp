#include "ostrel/image_codecs/format.hpp"

#include <cstring>

namespace ostrel::image_codecs::format {

namespace {

bool starts(std::span<const std::byte> b, std::string_view sig, std::size_t at = 0) {
    return b.size() >= at + sig.size() && std::memcmp(b.data() + at, sig.data(), sig.size()) == 0;
}

}  // namespace

std::optional<Format> detect(std::span<const std::byte> b) {
    using namespace std::string_view_literals;
    if (starts(b, "\x89PNG\r\n\x1A\n"sv)) return Format::Png;
    if (starts(b, "\xFF\xD8\xFF"sv)) return Format::Jpeg;
    if (starts(b, "GIF87a") || starts(b, "GIF89a")) return Format::Gif;
    if (starts(b, "BM") && b.size() >= 26) return Format::Bmp;
    if (starts(b, "II*\0"sv) || starts(b, "MM\0*"sv) || starts(b, "II+\0"sv) || starts(b, "MM\0+"sv)) return Format::Tiff;
    if (starts(b, "RIFF") && starts(b, "WEBP", 8)) return Format::WebP;
    if (starts(b, "\0\0\1\0"sv) && b.size() >= 6) return Format::Ico;
    if (starts(b, "DDS ")) return Format::Dds;
    if (starts(b, "\x76\x2F\x31\x01"sv)) return Format::Exr;
    if (starts(b, "#?RADIANCE") || starts(b, "#?RGBE")) return Format::Hdr;
    if (starts(b, "qoif")) return Format::Qoi;
    if (starts(b, "\xFF\x0A"sv) || starts(b, "\0\0\0\x0CJXL \x0D\x0A\x87\x0A"sv)) return Format::Jxl;
    if (starts(b, "\0\0\0\x0CjP  \x0D\x0A\x87\x0A"sv) || starts(b, "\xFF\x4F\xFF\x51"sv)) return Format::Jp2;
    if (starts(b, "8BPS")) return Format::Psd;
    if (b.size() >= 2 && b[0] == std::byte{'P'} && b[1] >= std::byte{'1'} && b[1] <= std::byte{'7'}) return Format::Pnm;
    return std::nullopt;
}

std::string_view name(Format f) {
    switch (f) {
        case Format::Png: return "PNG";
        case Format::Jpeg: return "JPEG";
        case Format::Gif: return "GIF";
        case Format::Bmp: return "BMP";
        case Format::Tiff: return "TIFF";
        case Format::WebP: return "WebP";
        case Format::Ico: return "ICO";
        case Format::Dds: return "DDS";
        case Format::Exr: return "OpenEXR";
        case Format::Hdr: return "Radiance HDR";
        case Format::Qoi: return "QOI";
        case Format::Jxl: return "JPEG XL";
        case Format::Jp2: return "JPEG 2000";
        case Format::Psd: return "PSD";
        case Format::Pnm: return "PNM";
    }
    return "unknown";
}

}  // namespace ostrel::image_codecs::format
