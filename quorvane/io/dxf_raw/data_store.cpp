#include "quorvane/io/dxf_raw/data_store.hpp"

#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/names.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"
#include "quorvane/io/dxf_raw/write_kept.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;

std::unordered_set<std::string> written_handles(const TagList& tags) {
    std::unordered_set<std::string> handles;
    for (const Tag& t : tags)
        if (t.code == 5) handles.insert(norm(t.str()));
    return handles;
}

bool is_entity_record(std::span<const doc::RawTag> record) {
    return !record.empty() && doc::names_equal(ostrel::base::trim_unicode(record.front().value), "AcDsRecord");
}

std::optional<std::string> linked_entity(std::span<const doc::RawTag> record) {
    for (const doc::RawTag& t : record)
        if (t.code == 320) return norm(t.value);
    return std::nullopt;
}

std::size_t header_length(std::span<const doc::RawTag> kept) {
    std::size_t i = 0;
    while (i < kept.size() && kept[i].code != 0) ++i;
    return i;
}

std::size_t insertion_point(const TagList& tags) {
    for (std::size_t i = tags.size(); i > 0; --i)
        if (tags[i - 1].code == 0 && tags[i - 1].str() == "EOF") return i - 1;
    return tags.size();
}

}  // namespace

void data_store(TagList& tags, const doc::Drawing& drawing, bool modern) {
    const std::span<const doc::RawTag> kept = drawing.foreign->data_store;
    if (!modern || kept.empty()) return;
    const auto written = written_handles(tags);

    std::vector<std::span<const doc::RawTag>> selected;
    std::size_t linked = 0;
    for (const auto record : doc::data_store_records(kept)) {
        if (!is_entity_record(record)) {
            selected.push_back(record);
            continue;
        }
        const auto entity = linked_entity(record);
        if (!entity || !written.contains(*entity)) continue;
        selected.push_back(record);
        ++linked;
    }
    if (linked == 0) return;

    const std::size_t at = insertion_point(tags);
    TagList out;
    out.reserve(tags.size() + kept.size() + 3);
    for (std::size_t i = 0; i < at; ++i) push_copy(out, tags[i]);
    push_text(out, 0, "SECTION");
    push_text(out, 2, "ACDSDATA");
    for (const doc::RawTag& t : kept.first(header_length(kept))) out.push(tag(t, out));
    for (const auto record : selected)
        for (const doc::RawTag& t : record) out.push(tag(t, out));
    push_text(out, 0, "ENDSEC");
    for (std::size_t i = at; i < tags.size(); ++i) push_copy(out, tags[i]);
    tags = std::move(out);
}

}  // namespace quorvane::io::dxf_raw
