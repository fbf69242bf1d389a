#include "quorvane/io/dxf_raw/appids.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ostrel/base/saturating_add.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/records.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"
#include "quorvane/io/dxf_raw/write_kept.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using ostrel::dxf::Value;

constexpr std::uint64_t kMaxHandle = std::numeric_limits<std::uint64_t>::max();

// Upper-cased name -> the name as last written, in key order.
std::map<std::string, std::string> used_applications(const TagList& tags) {
    std::map<std::string, std::string> used;
    for (const Tag& t : tags) {
        if (t.code != 1001) continue;
        const std::string value = t.str();
        used.insert_or_assign(upper_name(value), std::string(ostrel::base::trim_unicode(value)));
    }
    return used;
}

std::optional<std::string> record_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code > 999) break;
        if (t.code == 2) return upper_name(t.str());
    }
    return std::nullopt;
}

// Where the APPID table is in a stream.
struct AppTable {
    const Rec* head = nullptr;
    const Rec* endtab = nullptr;
    std::set<std::string> names;
};

// The records from the start of the stream to the ENDTAB that closes the
// APPID table, which comes early in a file: no need to go further.
std::vector<Rec> records_to_appid_end(std::span<const Tag> stream) {
    std::vector<Rec> recs;
    bool in_table = false;
    visit_records(stream, [&](Rec&& r) {
        if (r.section == "TABLES" && r.kind == "TABLE" && record_name(body(r, stream)) == "APPID") in_table = true;
        const bool done = in_table && r.kind == "ENDTAB";
        recs.push_back(std::move(r));
        return !done;
    });
    return recs;
}

std::optional<AppTable> find_table(std::span<const Rec> recs, std::span<const Tag> stream) {
    const auto is_head = [&](const Rec& r) {
        return r.section == "TABLES" && r.kind == "TABLE" && record_name(body(r, stream)) == "APPID";
    };
    const auto head = std::find_if(recs.begin(), recs.end(), is_head);
    if (head == recs.end()) return std::nullopt;
    const auto endtab = std::find_if(head, recs.end(), [](const Rec& r) { return r.kind == "ENDTAB"; });
    if (endtab == recs.end()) return std::nullopt;
    AppTable table{&*head, &*endtab, {}};
    for (auto r = head + 1; r != recs.end() && r->kind == "APPID"; ++r)
        if (auto name = record_name(body(*r, stream))) table.names.insert(std::move(*name));
    return table;
}

void push_appid(TagList& out, std::uint64_t handle, const std::string& table, const std::string& name) {
    push_text(out, 0, "APPID");
    push_text(out, 5, doc::Handle{handle}.hex());
    push_text(out, 330, table);
    push_text(out, 100, "AcDbSymbolTableRecord");
    push_text(out, 100, "AcDbRegAppTableRecord");
    push_text(out, 2, name);
    out.push(Tag{70, Value::integer(0)});
}

std::uint64_t largest_handle(const TagList& tags) {
    std::uint64_t largest = 0;
    for (const Tag& t : tags) {
        if (t.code != 5 && t.code != 105) continue;
        const auto h = t.value.is_text() ? doc::Handle::parse_hex(t.value.text()) : doc::Handle::parse_hex(t.str());
        if (h) largest = std::max(largest, h->value);
    }
    return largest;
}

}  // namespace

void add_appids(TagList& tags, HandleIssuer& handles) {
    const auto used = used_applications(tags);
    if (used.empty()) return;
    const std::vector<Rec> recs = records_to_appid_end(tags);
    const auto table = find_table(recs, tags);
    if (!table) return;

    std::vector<const std::string*> missing;
    for (const auto& [key, name] : used)
        if (!table->names.contains(key)) missing.push_back(&name);
    if (missing.empty()) return;

    const std::span<const Tag> head_body = body(*table->head, tags);
    const std::string table_handle = head(head_body).handle.value_or("0");
    std::optional<std::size_t> count_at;
    for (std::size_t i = 0; i < head_body.size() && !count_at; ++i)
        if (head_body[i].code == 70) count_at = table->head->start + 1 + i;

    handles.take_written(tags);
    TagList added;
    std::vector<ostrel::dxf::TagSplice> edits;
    if (count_at) {
        const auto n = static_cast<std::int64_t>(missing.size());
        added.push(Tag{70, Value::integer(ostrel::base::sat_add(tags[*count_at].value.as_i64(), n))});
        edits.push_back({*count_at, *count_at + 1, 0, 1});
    }
    const std::size_t from = added.size();
    for (const std::string* name : missing) push_appid(added, handles.issue(), table_handle, *name);
    edits.push_back({table->endtab->start, table->endtab->start, from, added.size() - from});
    tags.splice(edits, std::move(added));
}

void raise_seed(TagList& tags) {
    const auto at = seed_index(tags);
    if (!at) return;
    const std::uint64_t largest = largest_handle(tags);
    const std::uint64_t seed = largest == kMaxHandle ? kMaxHandle : largest + 1;
    const auto old = doc::Handle::parse_hex(tags[*at].str());
    if (old && old->value >= seed) return;

    TagList raised;
    push_text(raised, 5, doc::Handle{seed}.hex());
    tags.replace(*at, *at + 1, std::move(raised));
}

}  // namespace quorvane::io::dxf_raw
