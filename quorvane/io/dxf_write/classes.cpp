#include "quorvane/io/dxf_write/classes.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "ostrel/base/ascii.hpp"

namespace quorvane::io::dxf_write::classes {

namespace {

// What of the whole drawing (model space, every layout, every block) decides
// an optional row.
struct Held {
    bool helix = false;
    bool mleader = false;
    bool wipeout = false;

    void note(const doc::Entity& e) {
        switch (e.kind.index()) {
            case doc::EntityKind::HelixKind: helix = true; break;
            case doc::EntityKind::MLeaderKind: mleader = true; break;
            case doc::EntityKind::WipeoutKind: wipeout = true; break;
            default: break;
        }
    }
};

Held held(const doc::Drawing& d) {
    Held out;
    for (const doc::Entity& e : d.model) out.note(e);
    for (const doc::Layout& l : d.layouts) {
        for (const doc::Entity& e : l.paper) out.note(e);
    }
    for (const auto& [name, block] : d.blocks) {
        if (!block) continue;
        for (const doc::Entity& e : block->entities) out.note(e);
    }
    return out;
}

constexpr ClassRow TABLESTYLE{"TABLESTYLE", "AcDbTableStyle", 4095, false};
constexpr ClassRow MLEADERSTYLE{"MLEADERSTYLE", "AcDbMLeaderStyle", 4095, false};
constexpr ClassRow DICTIONARY_DEFAULT{"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, false};
constexpr ClassRow PLACEHOLDER{"ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, false};
constexpr ClassRow TABLE{"ACAD_TABLE", "AcDbTable", 1025, true};
constexpr ClassRow HELIX{"HELIX", "AcDbHelix", 4095, true};
constexpr ClassRow DIMASSOC{"DIMASSOC", "AcDbDimAssoc", 0, false};
constexpr ClassRow MULTILEADER{"MULTILEADER", "AcDbMLeader", 1025, true};
constexpr ClassRow WIPEOUT{"WIPEOUT", "AcDbWipeout", 127, true};
constexpr std::array<ClassRow, 4> IMAGE{{
    {"IMAGE", "AcDbRasterImage", 127, true},
    {"IMAGEDEF", "AcDbRasterImageDef", 0, false},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, false},
    {"RASTERVARIABLES", "AcDbRasterVariables", 0, false},
}};
constexpr ClassRow SCALE{"SCALE", "AcDbScale", 0, false};

}  // namespace

std::vector<ClassRow> class_rows(const doc::Drawing& drawing, const ctx::WriteContext& c) {
    const Held h = held(drawing);
    std::vector<ClassRow> rows{TABLESTYLE, MLEADERSTYLE, DICTIONARY_DEFAULT, PLACEHOLDER};
    if (!c.table_blocks.empty()) rows.push_back(TABLE);
    if (h.helix) rows.push_back(HELIX);
    if (!c.assoc.empty()) rows.push_back(DIMASSOC);
    if (c.release >= Version::R2007 && h.mleader) rows.push_back(MULTILEADER);
    if (h.wipeout) rows.push_back(WIPEOUT);
    if (!c.images.defs.empty()) rows.insert(rows.end(), IMAGE.begin(), IMAGE.end());
    rows.push_back(SCALE);
    return rows;
}

void write_classes(TagWriter& w, const doc::Drawing& drawing, const ctx::WriteContext& c) {
    w.s(0, "SECTION");
    w.s(2, "CLASSES");
    for (const ClassRow& row : class_rows(drawing, c)) {
        w.s(0, "CLASS");
        w.s(1, row.record);
        w.s(2, row.name);
        w.s(3, "ObjectDBX Classes");
        w.i(90, row.proxy_flags);
        w.i(280, 0);
        w.i(281, row.entity ? 1 : 0);
    }
    w.s(0, "ENDSEC");
}

}  // namespace quorvane::io::dxf_write::classes

namespace quorvane::io::dxf_write::sections {

namespace {

bool starts_class(const Tag& t) { return t.code == 0 && t.value.is_text() && t.text() == "CLASS"; }

// The record running from `begin` to the next group 0 (or the end).
std::size_t record_end(std::span<const Tag> tags, std::size_t begin) {
    std::size_t end = begin + 1;
    while (end < tags.size() && tags[end].code != 0) ++end;
    return end;
}

void copy(TagList& out, const Tag& t) {
    switch (t.value.kind()) {
        case ostrel::dxf::ValueKind::Str: out.push_str(t.code, t.text()); break;
        case ostrel::dxf::ValueKind::Binary: out.push_binary(t.code, t.text()); break;
        default: out.push(t); break;
    }
}

// The tags from the first CLASS record to the end of the last one; empty
// when there is none. Only these change, so the rest of a list of millions
// of tags is left where it is.
std::pair<std::size_t, std::size_t> class_span(std::span<const Tag> tags) {
    std::size_t first = tags.size(), last = tags.size();
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (!starts_class(tags[k])) continue;
        if (first == tags.size()) first = k;
        last = record_end(tags, k);
        k = last - 1;
    }
    return {first, last};
}

void drop_counts(TagList& tags) {
    const auto [first, last] = class_span(tags.tags());
    TagList out;
    bool in_class = false;
    for (const Tag& t : tags.tags().subspan(first, last - first)) {
        if (t.code == 0) in_class = starts_class(t);
        if (in_class && t.code == 91) continue;
        copy(out, t);
    }
    tags.replace(first, last, std::move(out));
}

using Counts = std::unordered_map<std::string, std::int64_t>;

Counts count_records(std::span<const Tag> tags) {
    // Counted by the names as written first: a drawing of a million entities
    // names a handful of kinds.
    std::unordered_map<std::string_view, std::int64_t> as_written;
    Counts counts;
    for (const Tag& t : tags) {
        if (t.code != 0 || starts_class(t)) continue;
        if (t.value.is_text()) {
            ++as_written[t.text()];
        } else {
            ++counts[ostrel::base::to_ascii_upper(t.str())];
        }
    }
    for (const auto& [name, n] : as_written) counts[ostrel::base::to_ascii_upper(name)] += n;
    return counts;
}

void counted_class(TagList& out, std::span<const Tag> record, const Counts& counts) {
    std::int64_t count = 0;
    for (const Tag& t : record) {
        if (t.code != 1) continue;
        if (const auto it = counts.find(ostrel::base::to_ascii_upper(t.str())); it != counts.end()) count = it->second;
        break;
    }
    bool has_count = false;
    for (const Tag& t : record) has_count = has_count || t.code == 91;
    const Tag counted{91, ostrel::dxf::Value::integer(count)};
    bool placed = false;
    for (const Tag& t : record) {
        if (!placed && t.code == 91) {
            out.push(counted);
            placed = true;
            continue;
        }
        copy(out, t);
        if (!placed && !has_count && t.code == 90) {
            out.push(counted);
            placed = true;
        }
    }
}

}  // namespace

void add_class_instance_counts(TagList& tags, Version record_release) {
    if (record_release == Version::R2000) {
        drop_counts(tags);
        return;
    }
    const auto [first, last] = class_span(tags.tags());
    if (first == last) return;
    const Counts counts = count_records(tags.tags());
    const std::span<const Tag> span = tags.tags().subspan(first, last - first);
    TagList out;
    for (std::size_t k = 0; k < span.size();) {
        if (!starts_class(span[k])) {
            copy(out, span[k]);
            ++k;
            continue;
        }
        const std::size_t end = record_end(span, k);
        counted_class(out, span.subspan(k, end - k), counts);
        k = end;
    }
    tags.replace(first, last, std::move(out));
}

}  // namespace quorvane::io::dxf_write::sections
