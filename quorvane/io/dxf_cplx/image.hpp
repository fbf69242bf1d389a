// Raster image references in DXF: the IMAGE entity, and the IMAGEDEF,
// IMAGEDEF_REACTOR and RASTERVARIABLES objects around it.
//
// The model keeps no image definitions. On writing they are derived from the
// image entities by a plan made once per file, before any entity is written,
// so every IMAGE can name its definition and reactor. On reading, each IMAGE
// is read alone; once the whole file is in, `resolve` finds each image's
// definition and copies its name, path, pixel size and units into the entity.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/entities/image.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/handle_issuer.hpp"

namespace quorvane::io::dxf_image {

// One IMAGEDEF to write.
struct PlannedDef {
    std::string handle;
    // Its entry name in the image dictionary, unique in the plan.
    std::string name;
    std::string path;
    // (reactor handle, image handle), one per image using the definition.
    std::vector<std::pair<std::string, doc::Handle>> reactors;
    // Taken from the first image that made the definition.
    geom::Vec2 size;
    geom::Vec2 pixel_size;
    std::uint8_t resolution_units = 0;
};

struct ImageRef {
    std::string def;
    std::string reactor;
    bool operator==(const ImageRef&) const = default;
};

struct Plan {
    std::vector<PlannedDef> defs;
    // Both empty when there is no definition.
    std::string dictionary;
    std::string variables;
    std::map<doc::Handle, ImageRef> refs;
};

// One IMAGEDEF as read.
struct Def {
    std::optional<geom::Vec2> pixel_size;
    std::string name;
    std::string path;
    std::uint8_t resolution_units = 0;
};

// Bytes of names and paths one resolve copies into images at most.
inline constexpr std::uint64_t RESOLVE_BUDGET = 67'108'864;
inline constexpr std::size_t MAX_CLIP_VERTICES = 100'000;

// The entities in writing order; handles are drawn from `handles` as needed.
Plan plan(std::span<const doc::Entity* const> entities, HandleIssuer& handles);

// The body of an IMAGE entity, after the subclass marker "AcDbRasterImage".
ostrel::dxf::TagList entity_tags(const doc::Image& image, std::string_view def_handle, std::string_view reactor_handle);

// The image dictionary, definitions, reactors and raster variables; empty
// without definitions. The owner is the named-object dictionary.
ostrel::dxf::TagList objects(const Plan& plan, std::string_view owner);

// The tags after an IMAGE record's code-0 tag. Never fails.
doc::Image read_entity(std::span<const ostrel::dxf::Tag> tags);

// Gives the images of model space, the layouts and the blocks their
// definition's data, after the whole file has been read.
void resolve(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing);

// The step of `resolve` for one store; lowers `budget` by the bytes copied.
void fill(doc::EntityStore& store, const std::map<doc::Handle, const Def*>& defs, std::uint64_t& budget);

}  // namespace quorvane::io::dxf_image
