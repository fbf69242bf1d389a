// Annotation scales in DXF files: the SCALE objects that carry the drawing's
// scale list, and the program's annotation document (the current scale, the
// visibility setting, the annotative blocks and the scale lists of annotative
// objects), stored as chunked JSON under "QUORVANE_ANNOTATION".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"

namespace quorvane::io::dxf_ext {

struct AnnoObject {
    std::string handle;  // upper-case hexadecimal
    std::vector<doc::AnnoScale> scales;

    bool operator==(const AnnoObject&) const = default;

    static constexpr std::string_view record_name = "AnnoObject";
    static constexpr auto fields() {
        return record::fields(record::field("handle", &AnnoObject::handle),
                              record::field("scales", &AnnoObject::scales));
    }
};

struct AnnoPayload {
    std::uint32_t version = 1;
    std::optional<std::string> cannoscale;
    std::optional<std::int64_t> annoallvisible;
    std::vector<std::string> blocks;
    std::vector<AnnoObject> objects;

    bool operator==(const AnnoPayload&) const = default;

    static constexpr std::string_view record_name = "AnnoPayload";
    static constexpr auto fields() {
        using record::dflt;
        return record::fields(record::field("version", &AnnoPayload::version),
                              record::field("cannoscale", &AnnoPayload::cannoscale, dflt),
                              record::field("annoallvisible", &AnnoPayload::annoallvisible, dflt),
                              record::field("blocks", &AnnoPayload::blocks, dflt),
                              record::field("objects", &AnnoPayload::objects, dflt));
    }
};

// Nothing when the document would hold only defaults.
std::optional<std::vector<std::string>> anno_chunks(const doc::Drawing& drawing);
std::optional<AnnoPayload> parse_anno(std::string_view text);
// Applies what is usable, item by item; shared blocks and entities are copied first.
void apply_anno(doc::Drawing& drawing, AnnoPayload payload);
std::optional<doc::AnnoScale> read_scale(Tags scale_object);

}  // namespace quorvane::io::dxf_ext
