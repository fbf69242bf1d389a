// The two pieces every part of the DXF writer shares during one write: the
// `TagWriter`, which owns the growing tag list and the write's handle issuer
// (handles that never collide with any already used in the file) and keeps a
// few per-write maps, and the `ctx::WriteContext`, which holds what the write
// plan decided (handles of tables, styles, blocks and generated objects, keyed
// by name or entity handle), the release being written and two mode flags.
//
// The group builders only append typed tags: numbers are turned into text
// when the finished list is written out. Every name key of these maps is in
// ASCII upper case, so lookups ignore ASCII case; handle texts are upper-case
// hexadecimal without leading zeros. Both live for one write and are dropped
// with it; nothing here depends on the iteration order of a hash map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "ostrel/dxf/version.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/store/handle_index.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/dxf_cplx/image.hpp"
#include "quorvane/io/dxf_layer_states.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"
#include "quorvane/io/handle_issuer.hpp"
#include "quorvane/io/dxf_cplx/mline.hpp"

namespace quorvane::io::dxf_write {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using ostrel::dxf::version::Version;

// Upper-case name -> handle text.
using NameHandles = std::unordered_map<std::string, std::string>;
// Entity handle -> reactor handle texts, in the order they are written.
using ReactorLists = std::unordered_map<doc::Handle, std::vector<std::string>>;

using dxf_shared::degrees;

class TagWriter {
public:
    // The file's tags in output order; every builder appends at its end.
    TagList tags;
    // The write's one source of handles: every record of the file, the kept
    // records merged in at the end included, draws from it.
    HandleIssuer handles;

    // Filled by the write plan: reactors to add to entity records, and the
    // plot-style placeholder handles by upper-case plot-style name.
    ReactorLists reactors;
    NameHandles plot_styles;
    // Filled by the tables writer: LAYER and UCS record handles by upper-case name.
    NameHandles layers;
    NameHandles ucs;
    // 345 placeholders of the VPORT table (tag position, upper-case UCS name),
    // filled in by the tables writer once the UCS records have handles.
    std::vector<std::pair<std::size_t, std::string>> pending_ucs;

    // One text tag; the text is copied into the list (an empty text too).
    void s(std::int32_t code, std::string_view text);
    void i(std::int32_t code, std::int64_t value);
    // One real tag; NaN and infinities are written as 0.0.
    void r(std::int32_t code, double value);
    // (code, x), (code + 10, y), (code + 20, z); non-finite coordinates as 0.0.
    void p(std::int32_t code, const geom::Vec3& point);
    // (102, "{name"), one (code, item) per item, (102, "}"); the braces are
    // written also for an empty list.
    void group(std::string_view name, std::int32_t code, std::span<const std::string> items);
    // One value of a dimension style: under its own code for a DIMSTYLE record
    // (an empty text or the handle "0" is left out), or under the extended-data
    // codes 1040, 1070, 1000 and 1005 when `xdata` is set.
    void dimval(std::int32_t code, dxf_ext::DimValue value, bool xdata);

    // Replaces the tag at `pos` (which must be inside the list) by a text tag,
    // for placeholders whose value is known only after later records.
    void set_s(std::size_t pos, std::int32_t code, std::string_view text);
};

namespace ctx {

// One object-snap reference of an associative dimension.
struct OsnapRef {
    std::int64_t osnap_type = 0;
    doc::Handle object;
    // 0 when the reference names no subentity.
    std::int64_t subentity = 0;
    double near_param = 0.0;
    geom::Vec3 point;
    std::optional<doc::Handle> intersection;
};

// What one associative dimension adds to the file: its extension dictionary,
// its associativity object and what that object holds.
struct AssocObj {
    std::string xdict;
    std::string assoc;
    std::uint64_t flags = 0;
    std::vector<OsnapRef> refs;
};

// The block generated to draw one TABLE entity.
struct TableBlock {
    std::string name;
    std::string record;
};

// (style name, handle text) in the drawing's style order.
using StylePairs = std::vector<std::pair<std::string, std::string>>;

struct WriteContext {
    dxf_mline::Plan mline;
    StylePairs table_styles;
    StylePairs mleader_styles;
    dxf_image::Plan images;
    dxf_layer_states::Plan layer_states;
    // Viewport handle -> layout index, for layouts that lack viewport 1.
    std::unordered_map<doc::Handle, std::size_t> paper_views;
    // Dimension handle -> name of its generated block.
    std::unordered_map<doc::Handle, std::string> dim_blocks;
    NameHandles text_styles;
    NameHandles arrow_blocks;
    NameHandles linetypes;
    std::unordered_map<doc::Handle, AssocObj> assoc;
    std::unordered_map<doc::Handle, TableBlock> table_blocks;
    // The drawing's own written blocks (no space or generated blocks).
    NameHandles blocks;
    // A VIEWPORT's frozen layers go under 341 instead of 331.
    bool frozen_341 = false;
    // Set only when one entity is converted on its own: MText columns then
    // never take the embedded form of release 2018.
    bool single_entity = false;
    Version release = Version::R2018;

    // The STYLE handle of a text style name (ASCII case ignored, not trimmed).
    std::optional<std::string> style(std::string_view name) const;
    // The handle of the first pair named `name` (ASCII case ignored, not
    // trimmed); the first pair's when none is; "0" for an empty list.
    static std::string named(std::span<const std::pair<std::string, std::string>> pairs, std::string_view name);
    // Arrowhead block and linetype handles: the name trimmed and upper-cased.
    std::optional<std::string> arrow_block(std::string_view name) const;
    std::optional<std::string> linetype(std::string_view name) const;
    // The three name lookups of dimension-style values, in the order text
    // style, arrowhead block, linetype. They refer to this context.
    dxf_ext::DimLookups lookups() const;
    // A dimension-style field value in the form `TagWriter::dimval` writes; none when
    // it cannot be encoded.
    std::optional<dxf_ext::DimValue> encode(dxf_ext::DimVarKind kind, const nlohmann::json& value) const;
};

}  // namespace ctx

}  // namespace quorvane::io::dxf_write
