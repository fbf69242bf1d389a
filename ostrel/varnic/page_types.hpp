// What a page is started with (size, boxes, label) and what a finished page leaves
// behind until the document writes its dictionary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/varnic/chunk.hpp"
#include "ostrel/varnic/geometry.hpp"
#include "ostrel/varnic/link.hpp"
#include "ostrel/varnic/resources.hpp"

namespace ostrel::varnic {

enum class NumberingStyle : std::uint8_t { Arabic, LowerRoman, UpperRoman, LowerAlpha, UpperAlpha };

struct PageLabel {
    std::optional<NumberingStyle> style;
    std::optional<std::string> prefix;
    std::optional<std::uint32_t> start;  // positive
    bool is_empty() const { return !style && !prefix && !start; }
    bool operator==(const PageLabel&) const = default;
};

struct PageSettings {
    PageLabel label;
    float width = 595;
    float height = 842;
    std::optional<Rect> media_box = Rect{0, 0, 595, 842};
    std::optional<Rect> crop_box, bleed_box, trim_box, art_box;

    static PageSettings with_size(float w, float h) {
        PageSettings s;
        s.width = w;
        s.height = h;
        s.media_box = Rect{0, 0, w, h};
        return s;
    }
};

struct InternalPage {
    ResourceDictionary resources;
    Chunk content_chunk;
    Ref content_ref = 0;
    std::vector<Annotation> annotations;
    PageSettings settings;
    std::optional<std::int32_t> struct_parent;
    std::size_t page_index = 0;
    Rect bbox;
};

struct PageInfo {
    Ref ref = 0;
    PageLabel label;
    float height = 842;
    std::vector<Ref> annotations;
};

}  // namespace ostrel::varnic
