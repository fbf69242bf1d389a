// The JSON documents the program stores in XRECORD objects of the root
// dictionary: how their text is cut into strings and joined again, and the
// plot-style and layer-state documents.
#include <nlohmann/json.hpp>

#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_ext {

namespace {

constexpr std::size_t MAX_CONSTRAINTS = 1000000;
constexpr std::size_t MAX_PLOT_TABLES = 1000;
constexpr std::size_t MAX_LAYER_STATES = 100000;

struct PlotStylesPayload {
    std::uint32_t version = 1;
    std::vector<doc::PlotStyleTable> tables;

    static constexpr std::string_view record_name = "PlotStylesPayload";
    static constexpr auto fields() {
        return record::fields(record::field("version", &PlotStylesPayload::version),
                              record::field("tables", &PlotStylesPayload::tables, record::dflt));
    }
};

struct LayerStatesPayload {
    std::uint32_t version = 1;
    std::vector<doc::LayerState> states;

    static constexpr std::string_view record_name = "LayerStatesPayload";
    static constexpr auto fields() {
        return record::fields(record::field("version", &LayerStatesPayload::version),
                              record::field("states", &LayerStatesPayload::states, record::dflt));
    }
};

// The document, when the text is within bounds, parses, has version 1 and its
// list under `key` holds at most `max_items` entries. The count is checked on
// the parsed value, before any model object is built for the entries.
template <class P>
std::optional<P> parse_payload(std::string_view text, std::string_view key, std::size_t max_items) {
    if (text.size() > MAX_JOINED_BYTES) return std::nullopt;
    auto doc = json::parse_document(text);
    if (!doc || !doc->value.is_object()) return std::nullopt;
    const auto list = doc->value.find(key);
    if (list != doc->value.end() && list->is_array() && list->size() > max_items) return std::nullopt;
    auto payload = record::read<P>(*doc);
    if (!payload || payload->version != 1) return std::nullopt;
    return std::move(*payload);
}

}  // namespace

std::vector<std::string> json_chunks(std::string_view json_text) {
    // 250 written bytes is 250 characters for ASCII; text beyond ASCII is
    // measured with its escapes so that a string never outgrows what readers take.
    return written_pieces(escape_backslash_pairs(json_text), 250);
}

std::string join_chunks(Tags object) {
    std::string joined, buf;
    for (const Tag& t : object) {
        if (t.code != 1 && t.code != 3) continue;
        if (joined.size() > MAX_JOINED_BYTES) break;
        joined += detail::text_of(t, buf);
    }
    return joined;
}

TagList chunk_xrecord(doc::Handle handle, doc::Handle root, std::span<const std::string> chunks) {
    TagList out;
    const std::string owner = root.hex();
    out.push_str(0, "XRECORD");
    out.push_str(5, handle.hex());
    out.push_str(102, "{ACAD_REACTORS");
    out.push_str(330, owner);
    out.push_str(102, "}");
    out.push_str(330, owner);
    out.push_str(100, "AcDbXrecord");
    detail::push_int(out, 280, 1);
    for (const std::string& c : chunks) out.push_str(1, c);
    return out;
}

std::optional<std::vector<std::string>> constraint_chunks(std::span<const doc::Constraint> constraints,
                                                          const doc::Parametric& parametric) {
    if (constraints.empty() && parametric == doc::Parametric{}) return std::nullopt;
    const ConstraintsPayload p{1, {constraints.begin(), constraints.end()}, parametric};
    return json_chunks(record::write_text(p));
}

std::optional<ConstraintsPayload> parse_constraints(std::string_view text) {
    return parse_payload<ConstraintsPayload>(text, "constraints", MAX_CONSTRAINTS);
}

std::optional<std::vector<std::string>> plot_style_chunks(std::span<const doc::PlotStyleTable> tables) {
    if (tables.empty()) return std::nullopt;
    const PlotStylesPayload p{1, {tables.begin(), tables.end()}};
    return json_chunks(record::write_text(p));
}

std::optional<std::vector<doc::PlotStyleTable>> parse_plot_styles(std::string_view text) {
    auto p = parse_payload<PlotStylesPayload>(text, "tables", MAX_PLOT_TABLES);
    if (!p) return std::nullopt;
    std::vector<doc::PlotStyleTable> out;
    for (doc::PlotStyleTable& t : p->tables) {
        doc::PlotStyleTable clean = doc::PlotStyleTable::sanitized(std::move(t));
        if (!clean.name.empty()) out.push_back(std::move(clean));
    }
    return out;
}

std::optional<std::vector<std::string>> layer_state_chunks(std::span<const doc::LayerState> states) {
    if (states.empty()) return std::nullopt;
    const LayerStatesPayload p{1, {states.begin(), states.end()}};
    return json_chunks(record::write_text(p));
}

std::optional<std::vector<doc::LayerState>> parse_layer_states(std::string_view text) {
    auto p = parse_payload<LayerStatesPayload>(text, "states", MAX_LAYER_STATES);
    if (!p) return std::nullopt;
    return std::move(p->states);
}

}  // namespace quorvane::io::dxf_ext
