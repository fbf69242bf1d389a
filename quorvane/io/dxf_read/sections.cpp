#include "quorvane/io/dxf_read/sections.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/handle_index.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/entities.hpp"
#include "quorvane/io/dxf_read/extras.hpp"
#include "quorvane/io/dxf_read/polyline.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

constexpr std::uint64_t kCeiling = doc::Drawing::HANDLE_CEILING;

// Reactor and extension-dictionary groups name other objects with 330 too;
// only a 330 outside them names the owner. A view of the tag's text.
std::optional<std::string_view> owner_of(Tags tags) {
    bool bracket = false;
    for (const Tag& t : tags) {
        if (t.code > 999) break;
        if (t.code == 102) {
            const std::string text = t.str();
            const std::string_view lead = ostrel::base::trim_ascii(text);
            bracket = !lead.empty() && lead.front() == '{';
            continue;
        }
        if (t.code == 330 && !bracket) return t.text();
    }
    return std::nullopt;
}

std::optional<doc::Handle> handle_of(const RecordView& t) {
    const Tag* h = t.first(5);
    if (h == nullptr) return std::nullopt;
    auto parsed = doc::Handle::parse_hex(h->str());
    // Handle 0 stands for "no object" and cannot name an entity.
    if (!parsed || parsed->value == 0) return std::nullopt;
    return parsed;
}

// A handle read from the file keeps the seed above itself.
void raise_seed(doc::Drawing& d, doc::Handle h) {
    if (h.value < kCeiling && h.value >= d.handle_seed) d.handle_seed = h.value + 1;
}

struct Walk {
    std::span<const ostrel::dxf::RecordRef> records;
    doc::Drawing& d;
    ReadContext& rx;
    std::uint64_t& skipped;
    std::uint64_t& table_budget;
    EntityRecords out;
    std::size_t i = 0;
};

// The record at w.i, whatever follows it that it owns, and its entities.
void one_record(Walk& w) {
    const ostrel::dxf::RecordRef& rec = w.records[w.i];
    const std::string name = ostrel::base::to_ascii_upper(rec.name);
    const RecordView t(rec.tags);
    const std::optional<std::string_view> owner = owner_of(rec.tags);
    const bool paper = t.id(67, 0) == 1;
    const std::optional<doc::Handle> handle = handle_of(t);

    if (name == "VIEWPORT" && dxf_ext::is_paper_view(rec.tags))
        w.rx.dropped_paper_views.push_back(
            PaperView{owner ? std::optional<std::string>(*owner) : std::nullopt, paper, w.rx.current_block});

    auto parts = entities::entity_with_table_budget(name, rec.tags, w.table_budget, w.rx.hatch_budget);
    std::optional<std::string> plot_style;
    if (parts) {
        plot_style = entities::entity_plot_style(rec.tags, w.rx);
        if (plot_style) parts->first.plot_style = *plot_style;
    }
    ++w.i;

    std::vector<doc::EntityKind> further;
    if (name == "INSERT") {
        if (t.id(66, 0) == 1) {
            auto attribs = entities::insert_attribs(w.records, w.i, parts ? std::string_view{parts->first.layer} : "");
            if (parts)
                if (auto* ins = doc::kind_if<doc::Insert>(parts->second)) ins->attribs = std::move(attribs);
        }
    } else if (name == "VERTEX" || name == "ATTRIB") {
        bump(w.skipped);
        return;
    } else if (name == "SEQEND") {
        return;
    } else if (name == "POLYLINE") {
        auto poly = entities::polyline_entity(w.records, w.i, t);
        if (!poly) {
            bump(w.skipped);
            return;
        }
        parts = entities::EntityParts{std::move(poly->common), std::move(poly->kind)};
        // The plot style is the record's as much as for any other entity.
        if (plot_style) parts->first.plot_style = *plot_style;
        further = std::move(poly->extra);
    }

    if (!parts) {
        if (name == "HATCH") bump(w.skipped);
        return;
    }
    std::optional<doc::Handle> h = handle;
    if (h) {
        raise_seed(w.d, *h);
    } else {
        h = fresh_handle(w.d);
        if (!h) return;
    }
    entities::entity_extras(name, rec.tags, *h, parts->second, w.rx);
    // Only a POLYLINE's further pieces share its properties; copying them for
    // every other record would cost a string copy per entity.
    const doc::Common common = further.empty() ? doc::Common{} : parts->first;
    w.out.push(w.rx.arena.make(*h, std::move(parts->first), std::move(parts->second)), owner, paper);
    for (doc::EntityKind& kind : further) {
        const auto extra = fresh_handle(w.d);
        if (!extra) break;
        w.out.push(w.rx.arena.make(*extra, common, std::move(kind)), owner, paper);
    }
}

// Within one run every handle names one entity; a repeat gets a fresh one.
void unique_handles(EntityRecords& out, doc::Drawing& d) {
    auto& es = out.entities;
    // Files list their entities in handle order as a rule: then no handle can
    // repeat, and the run needs no table of the handles seen.
    const bool ascending = std::ranges::adjacent_find(es, std::greater_equal<>{}, [](const auto& e) {
                               return e->handle.value;
                           }) == es.end();
    if (ascending) return;
    doc::HandleIndex seen;  // used as a set
    seen.reserve(es.size());
    for (auto& e : es) {
        if (!seen.find(e->handle)) {
            seen.insert_or_assign(e->handle, 0);
            continue;
        }
        auto h = fresh_handle(d);
        if (!h) continue;
        // Rare (a damaged file): the renamed entity is a copy, the list holding
        // entities that are read-only from here on.
        auto renamed = std::make_shared<doc::Entity>(*e);
        renamed->handle = *h;
        e = std::move(renamed);
        seen.insert_or_assign(*h, 0);
    }
}

// Records a window holds at least; its list of views is a few hundred KiB.
constexpr std::size_t kWindowRecords = 8192;

// Only these records are ever taken by the INSERT or POLYLINE before them.
bool continues_record(const Tag& t) {
    const std::string_view name = t.text();
    return name == "SEQEND" || name == "VERTEX" || name == "ATTRIB";
}

// The window of records from `start` (a group-0 tag) into `out`, in one walk:
// it ends at a record start past `kWindowRecords` records that no record
// before it can take. Returns where the next window starts.
std::size_t next_window(std::span<const Tag> body, std::size_t start, std::vector<ostrel::dxf::RecordRef>& out) {
    out.clear();
    std::size_t i = start;
    while (i < body.size()) {
        if (out.size() >= kWindowRecords && !continues_record(body[i])) break;
        std::size_t end = i + 1;
        while (end < body.size() && body[end].code != 0) ++end;
        // A code-0 value that is not text names no record kind: its name is empty.
        out.push_back({body[i].text(), body.subspan(i + 1, end - i - 1)});
        i = end;
    }
    return i;
}

}  // namespace

std::optional<doc::Handle> fresh_handle(doc::Drawing& d) {
    const auto h = d.next_handle();
    if (!h) return std::nullopt;
    d.handle_seed = h->value == std::numeric_limits<std::uint64_t>::max() ? kCeiling : h->value + 1;
    return h;
}

EntityRecords parse_entities(std::span<const ostrel::dxf::RecordRef> records, doc::Drawing& d, ReadContext& rx,
                             std::uint64_t& skipped, std::uint64_t& table_budget) {
    Walk w{records, d, rx, skipped, table_budget, {}};
    w.out.entities.reserve(records.size());
    while (w.i < records.size()) one_record(w);
    unique_handles(w.out, d);
    return std::move(w.out);
}

EntityRecords parse_entity_section(std::span<const Tag> body, doc::Drawing& d, ReadContext& rx,
                                   std::uint64_t& skipped, std::uint64_t& table_budget) {
    Walk w{{}, d, rx, skipped, table_budget, {}};
    std::vector<ostrel::dxf::RecordRef> records;
    records.reserve(kWindowRecords);
    std::size_t start = 0;
    while (start < body.size() && body[start].code != 0) ++start;
    while (start < body.size()) {
        start = next_window(body, start, records);
        w.records = records;
        w.i = 0;
        while (w.i < records.size()) one_record(w);
    }
    unique_handles(w.out, d);
    return std::move(w.out);
}

}  // namespace quorvane::io::dxf_read::document
