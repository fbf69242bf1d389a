// Multilines and multiline styles in DXF: the MLINE entity and the
// MLINESTYLE objects of the multiline style dictionary.
//
// On writing, a plan made once per file gives every style a handle, adding a
// style for each multiline whose style the drawing's table lacks. On reading,
// each MLINE rebuilds a style definition from its own vertex data, since a
// file's styles come later; `resolve` then reads the MLINESTYLE objects into
// the style table and swaps in the named style where it matches the record.
#pragma once

#include <cstdint>
#include <map>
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
#include "quorvane/doc/entities/mline.hpp"
#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/handle_issuer.hpp"

namespace quorvane::io::dxf_mline {

struct Plan {
    std::string dictionary;
    // In writing order, each with its handle.
    std::vector<std::pair<doc::MLineStyle, std::string>> styles;

    // The handle of the style a multiline names, else of "STANDARD", else "0".
    std::string handle(std::string_view style) const;
};

// What one MLINE vertex holds in the file, before it is turned into cuts.
struct RawVertex {
    std::vector<std::vector<double>> params;
    geom::Vec3 p;
    geom::Vec3 dir;
    geom::Vec3 miter;
};

// Reading limits: a record's vertices, a vertex's parameter lists, a list's
// values, a vertex's cuts, a file's styles and a style's elements.
inline constexpr std::size_t MAX_VERTICES = 100'000;
inline constexpr std::size_t MAX_LISTS = 16;
inline constexpr std::size_t MAX_PARAMS = 2002;
inline constexpr std::size_t MAX_CUTS = 1000;
inline constexpr std::size_t MAX_STYLES = 10'000;
inline constexpr std::size_t MAX_ELEMENTS = 16;

Plan plan(const doc::Drawing& drawing, std::span<const doc::Entity* const> entities, HandleIssuer& handles);

// The body of an MLINE entity, after the subclass marker "AcDbMline".
ostrel::dxf::TagList entity_tags(const doc::MLine& mline, std::string_view style_handle);

// The multiline style dictionary and every planned MLINESTYLE.
ostrel::dxf::TagList objects(const Plan& plan, std::string_view owner);

// The tags after an MLINE record's code-0 tag. Never fails.
doc::MLine read_entity(std::span<const ostrel::dxf::Tag> tags);

// Reads the file's styles into the drawing and gives each multiline its
// named style where the element counts agree.
void resolve(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing);

// The step of `resolve` for one store; `styles` is keyed by trimmed,
// upper-cased name.
void fill(doc::EntityStore& store, const std::map<std::string, doc::MLineStyle>& styles);

}  // namespace quorvane::io::dxf_mline
