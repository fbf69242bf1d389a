// Finished content streams and the filter pipeline every stream object goes through:
// Flate for content (when asked) and binary data (always), hex encoding for output that
// must stay ASCII, and the matching "Filter" entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/resources.hpp"
#include "ostrel/varnic/validation.hpp"

namespace ostrel::varnic {

struct SerializeSettings;

// What one drawing surface delivers.
struct Stream {
    std::string content;
    std::vector<ValidationError> validation_errors;
    ResourceDictionary resources;
    Rect bbox{0, 0, 0, 0};
    bool uses_soft_mask = false;

    static Stream empty() { return {}; }
};

enum class StreamFilter : std::uint8_t { Flate, AsciiHex, Dct };

std::string deflate_encode(std::span<const std::uint8_t> data);
std::string deflate_encode(std::string_view data);
std::string hex_encode(std::string_view data);

class FilterStream {
public:
    enum class Kind { Content, Binary, AlreadyFlate, AlreadyDct };
    FilterStream(std::string data, Kind kind, const SerializeSettings& settings);

    const std::string& data() const { return data_; }
    const std::vector<StreamFilter>& filters() const { return filters_; }
    void write_filters(Chunk& dict) const;
    // Writes a whole stream object: begin, `extra` entries, filters, data.
    template <class F>
    void write_object(Chunk& c, Ref r, F&& extra) const {
        c.begin_obj(r);
        c.begin_stream(data_.size());
        extra(c);
        write_filters(c);
        c.end_stream(data_);
        c.end_obj();
    }

private:
    std::string data_;
    std::vector<StreamFilter> filters_;
};

}  // namespace ostrel::varnic
