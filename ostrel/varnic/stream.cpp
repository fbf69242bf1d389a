#include "ostrel/varnic/stream.hpp"

#include <zlib.h>

#include <algorithm>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

std::string_view filter_name(StreamFilter f) {
    switch (f) {
        case StreamFilter::Flate: return "FlateDecode";
        case StreamFilter::AsciiHex: return "ASCIIHexDecode";
        case StreamFilter::Dct: return "DCTDecode";
    }
    return "";
}

}  // namespace

std::string deflate_encode(std::span<const std::uint8_t> data) {
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string out(bound, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &bound, data.data(),
                       static_cast<uLong>(data.size()), 6);
    OSTREL_CHECK(rc == Z_OK, "deflate failed");
    out.resize(bound);
    return out;
}

std::string deflate_encode(std::string_view data) {
    return deflate_encode(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::string hex_encode(std::string_view data) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(2 * data.size() + data.size() / 35);
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
        if ((i + 1) % 35 == 0) out += '\n';
    }
    return out;
}

FilterStream::FilterStream(std::string data, Kind kind, const SerializeSettings& s)
    : data_(std::move(data)) {
    bool binary = kind == Kind::Binary;
    if ((kind == Kind::Content && s.compress_content_streams) || binary) {
        data_ = deflate_encode(data_);
        filters_.push_back(StreamFilter::Flate);
    } else if (kind == Kind::AlreadyFlate) {
        filters_.push_back(StreamFilter::Flate);
    } else if (kind == Kind::AlreadyDct) {
        filters_.push_back(StreamFilter::Dct);
    }
    if (!s.ascii_compatible || data_.empty()) return;
    bool hex = false;
    if (!filters_.empty()) {
        hex = filters_.back() != StreamFilter::AsciiHex;
    } else if (binary) {
        hex = std::any_of(data_.begin(), data_.end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    if (hex) {
        data_ = hex_encode(data_);
        filters_.push_back(StreamFilter::AsciiHex);
    }
}

void FilterStream::write_filters(Chunk& d) const {
    if (filters_.empty()) return;
    d.key("Filter");
    if (filters_.size() == 1) {
        d.name(filter_name(filters_[0]));
        return;
    }
    d.begin_array();
    for (auto it = filters_.rbegin(); it != filters_.rend(); ++it) d.name(filter_name(*it));
    d.end_array();
}

}  // namespace ostrel::varnic
