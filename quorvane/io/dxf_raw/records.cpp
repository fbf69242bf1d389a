#include "quorvane/io/dxf_raw/records.hpp"

#include <algorithm>

#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

using ostrel::dxf::Tag;

namespace {

bool is_entity_record(std::string_view section, std::string_view kind) {
    return (section == "ENTITIES" || section == "BLOCKS") && kind != "BLOCK" && kind != "ENDBLK" &&
           kind != "SECTION" && kind != "ENDSEC";
}

std::string_view text_of(const Tag& t, std::string& scratch) {
    if (t.value.is_text()) return t.value.text();
    scratch = t.str();
    return scratch;
}

// The section a "SECTION" record opens: its first group 2.
std::string section_name(std::span<const Tag> body) {
    for (const Tag& t : body)
        if (t.code == 2) return t.str();
    return {};
}

}  // namespace

std::vector<Split> split(std::span<const Tag> tags) {
    std::vector<Split> out;
    std::optional<std::size_t> open;
    const auto close = [&](std::size_t end) {
        if (open) out.push_back(Split{tags[*open].str(), *open, tags.subspan(*open + 1, end - *open - 1)});
    };
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code != 0) continue;
        close(i);
        open = i;
    }
    close(tags.size());
    return out;
}

std::vector<Split> split_where(std::span<const Tag> tags, bool (*wanted)(std::int32_t code)) {
    std::vector<Split> out;
    std::size_t i = 0;
    while (i < tags.size() && tags[i].code != 0) ++i;
    while (i < tags.size()) {
        bool keep = false;
        std::size_t end = i + 1;
        for (; end < tags.size() && tags[end].code != 0; ++end) keep = keep || wanted(tags[end].code);
        if (keep) out.push_back(Split{tags[i].str(), i, tags.subspan(i + 1, end - i - 1)});
        i = end;
    }
    return out;
}

std::vector<Rec> written_records(std::span<const Tag> stream) {
    std::vector<Rec> out;
    visit_records(stream, [&](Rec&& r) {
        out.push_back(std::move(r));
        return true;
    });
    return out;
}

void visit_records(std::span<const Tag> stream, const std::function<bool(Rec&&)>& visit) {
    std::string section;
    std::size_t i = 0;
    while (i < stream.size() && stream[i].code != 0) ++i;
    while (i < stream.size()) {
        std::size_t end = i + 1;
        while (end < stream.size() && stream[end].code != 0) ++end;
        std::string kind = stream[i].str();
        if (kind == "SECTION") section = section_name(stream.subspan(i + 1, end - i - 1));
        const bool closes = kind == "ENDSEC";
        if (!visit(Rec{section, std::move(kind), i, end})) return;
        if (closes) section.clear();
        i = end;
    }
}


std::optional<std::uint64_t> record_handle(std::span<const Tag> body) {
    bool in_group = false;
    std::string scratch;
    for (const Tag& t : body) {
        if (t.code >= 1000) break;
        if (t.code == 102) {
            in_group = ostrel::base::trim_unicode(text_of(t, scratch)).starts_with('{');
        } else if (!in_group && (t.code == 5 || t.code == 105)) {
            const auto h = doc::Handle::parse_hex(text_of(t, scratch));
            if (!h) return std::nullopt;
            return h->value;
        }
    }
    return std::nullopt;
}

WrittenIndex index_written(std::span<const Tag> stream, const std::function<bool(std::uint64_t)>& labelled,
                           bool positions) {
    WrittenIndex out;
    std::string section;
    std::size_t i = 0;
    while (i < stream.size() && stream[i].code != 0) ++i;
    std::string scratch;
    while (i < stream.size()) {
        std::size_t end = i + 1;
        while (end < stream.size() && stream[end].code != 0) ++end;
        const std::string_view kind = text_of(stream[i], scratch);
        const std::span<const Tag> b = stream.subspan(i + 1, end - i - 1);
        const bool entity = is_entity_record(section, kind);
        const auto handle = record_handle(b);
        if (handle) {
            out.handles.push_back(*handle);
            if (entity && positions) out.entity_positions.emplace_back(*handle, i);
        }
        if (!entity || (handle && labelled(*handle))) {
            if (kind == "SECTION") section = section_name(b);
            out.recs.push_back(Rec{section, std::string(kind), i, end});
            if (kind == "ENDSEC") section.clear();
        }
        i = end;
    }
    std::sort(out.handles.begin(), out.handles.end());
    out.handles.erase(std::unique(out.handles.begin(), out.handles.end()), out.handles.end());
    std::stable_sort(out.entity_positions.begin(), out.entity_positions.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::span<const Tag> body(const Rec& rec, std::span<const Tag> stream) {
    if (rec.start >= rec.end || rec.end > stream.size()) return {};
    return stream.subspan(rec.start + 1, rec.end - rec.start - 1);
}

std::vector<Split> section_records(std::span<const Rec> recs, std::span<const Tag> stream,
                                   std::string_view section) {
    std::vector<Split> out;
    for (const Rec& r : recs) {
        if (r.section != section || r.kind == "SECTION" || r.kind == "ENDSEC") continue;
        out.push_back(Split{r.kind, r.start, body(r, stream)});
    }
    return out;
}

namespace {

ObjectRecord labelled(const Split& s, const Identities& ids) {
    ObjectRecord out{s.kind, {}, std::nullopt};
    out.tags.reserve(s.body.size());
    for (const Tag& t : s.body) out.tags.push_back(raw(t));
    if (const auto h = head(s.body).handle) {
        if (const Identity* id = identity_of(ids, *h)) out.identity = *id;
    }
    return out;
}

}  // namespace

std::vector<ObjectRecord> object_records(std::span<const Tag> stream) {
    const std::vector<Rec> recs = written_records(stream);
    const auto tables = section_records(recs, stream, "TABLES");
    const auto blocks = section_records(recs, stream, "BLOCKS");
    const auto objects = section_records(recs, stream, "OBJECTS");
    const Identities ids = identities(tables, blocks, objects);
    std::vector<ObjectRecord> out;
    for (const Split& s : tables)
        if (s.kind != "ENDTAB") out.push_back(labelled(s, ids));
    for (const Split& s : blocks)
        if (s.kind == "BLOCK") out.push_back(labelled(s, ids));
    for (const Split& s : objects) out.push_back(labelled(s, ids));
    return out;
}

}  // namespace quorvane::io::dxf_raw
