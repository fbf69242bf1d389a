// The program's own data in DXF files: extended data of the application
// "QUORVANE" on tables, entities and objects, and the JSON documents stored as
// the strings of XRECORD objects under root-dictionary names beginning
// "QUORVANE_".
//
// The writers give the tags of one record (without the 1001 tag, which the
// file writer adds once per object); the readers take all tags of one record
// of a file and find their data themselves. Readers never fail: what cannot be
// used is skipped and the model keeps its default. Every count a file gives is
// bounded before anything is allocated for it.
//
// Texts in group 1000 must stay within 255 bytes as written, and a file written
// for an older release spells each non-ASCII character as a \U+XXXX escape, so
// texts that may be long are measured and cut by their escaped length
// (`written_length`), never by their UTF-8 length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/entities/dim_assoc.hpp"
#include "quorvane/doc/entities/dim_marks.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/styles/layer_state.hpp"
#include "quorvane/doc/store/parametric.hpp"
#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/doc/store/view_records.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::io::dxf_ext {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using Tags = std::span<const Tag>;

// The application name of the program's own extended data.
inline constexpr std::string_view APP = "QUORVANE";

// ---------------------------------------------------------------- lookup

// The tags after the first 1001 tag naming `app` (trimmed, ASCII case ignored)
// up to the next 1001 tag; empty when there is none.
Tags xdata(Tags tags, std::string_view app);
// The body of the named list `name` (1000 name, 1002 "{" ... balanced "}"),
// braces left out; runs to the end when never closed; empty when absent.
Tags xdata_list(Tags tags, std::string_view name);

// ---------------------------------------------------------------- text pieces

// Bytes one character takes at most when written: 1 below U+0080, 7 for a
// \U+XXXX escape (also for a backslash and "%", which some writes escape), 14
// for the two escapes of a character above U+FFFF.
std::size_t written_length(char32_t cp);
std::size_t written_length(std::string_view text);
// Cuts a text into pieces of at most `limit` written bytes on character
// boundaries; no piece is empty and an empty text gives none.
std::vector<std::string> written_pieces(std::string_view text, std::size_t limit);
// The longest prefix of at most `limit` written bytes (default: what one group
// 1000 can hold), ending on a character boundary.
std::string_view fit_written(std::string_view text, std::size_t limit = 255);
// Every pair of backslashes becomes the JSON escape "\u005c", so that no piece
// of the text holds two backslashes in a row; the JSON keeps its meaning.
std::string escape_backslash_pairs(std::string_view json_text);

// ---------------------------------------------------------------- records

// ARRAY from the compact JSON text of the array parameters: pieces of at most
// 240 written bytes. Empty for an empty text.
TagList array_xdata_text(std::string_view json_text);
// The joined 1000 texts of the ARRAY list (first 4096 tags); none without it.
// The caller parses it as the array parameters and checks them.
std::optional<std::string> read_array_text(Tags record);

TagList assoc_xdata(std::span<const doc::DimAssoc> assoc);
std::vector<doc::DimAssoc> read_assoc(Tags record);

// Empty when nothing is set but the oblique angle, which this record never holds.
TagList marks_xdata(const doc::DimMarks& marks);
doc::DimMarks read_marks(Tags record);

TagList arclen_xdata(const geom::Vec3& p15);
std::optional<geom::Vec3> read_arclen(Tags record);

TagList frozen_xdata(std::span<const std::string> layers);
std::vector<std::string> read_frozen(Tags record);

TagList layer_colors_xdata(std::span<const doc::LayerColor> colors);
std::vector<doc::LayerColor> read_layer_colors(Tags record);

bool is_paper_view(Tags record);

// Finite, both longer than 1e-12 and not parallel.
bool usable_axes(const geom::Vec3& x, const geom::Vec3& y);
// The named UCS whose name (ASCII case ignored) and frame match; null when none.
const doc::Ucs* named_ucs(std::span<const doc::Ucs> table, std::string_view name, const geom::Vec3& origin,
                          const geom::Vec3& x_axis, const geom::Vec3& y_axis);

// ---------------------------------------------------------------- chunked JSON entries

// The joined text stops growing past this many bytes, and parsers refuse longer texts.
inline constexpr std::size_t MAX_JOINED_BYTES = 67108864;

// The strings of one XRECORD: backslash pairs escaped, then pieces of at most
// 250 written bytes (250 characters for ASCII text).
std::vector<std::string> json_chunks(std::string_view json_text);
// The texts of the group 1 and 3 tags of an object, in tag order, joined
// without separators; stops once the text is longer than MAX_JOINED_BYTES.
std::string join_chunks(Tags object);
// The XRECORD that holds an entry's strings, from its 0 "XRECORD" on.
TagList chunk_xrecord(doc::Handle handle, doc::Handle root, std::span<const std::string> chunks);

// The constraints document: the drawing's constraints and its parametric data.
struct ConstraintsPayload {
    std::uint32_t version = 1;
    std::vector<doc::Constraint> constraints;
    doc::Parametric parametric;

    bool operator==(const ConstraintsPayload&) const = default;

    static constexpr std::string_view record_name = "ConstraintsPayload";
    static constexpr auto fields() {
        using P = ConstraintsPayload;
        return record::fields(record::field("version", &P::version),
                              record::field("constraints", &P::constraints, record::dflt),
                              record::field("parametric", &P::parametric, record::dflt));
    }
};

// Nothing when there are no constraints and the parametric data is the default.
std::optional<std::vector<std::string>> constraint_chunks(std::span<const doc::Constraint> constraints,
                                                          const doc::Parametric& parametric);
std::optional<ConstraintsPayload> parse_constraints(std::string_view text);

std::optional<std::vector<std::string>> plot_style_chunks(std::span<const doc::PlotStyleTable> tables);
std::optional<std::vector<doc::PlotStyleTable>> parse_plot_styles(std::string_view text);

std::optional<std::vector<std::string>> layer_state_chunks(std::span<const doc::LayerState> states);
std::optional<std::vector<doc::LayerState>> parse_layer_states(std::string_view text);

}  // namespace quorvane::io::dxf_ext
