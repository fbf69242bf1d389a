#include "quorvane/io/dxf_raw/records.hpp"

#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

using ostrel::dxf::Tag;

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
    std::string section;
    for (Split& s : split(stream)) {
        if (s.kind == "SECTION") {
            section.clear();
            for (const Tag& t : s.body) {
                if (t.code != 2) continue;
                section = t.str();
                break;
            }
        }
        const std::size_t end = s.start + 1 + s.body.size();
        const bool closes = s.kind == "ENDSEC";
        out.push_back(Rec{section, std::move(s.kind), s.start, end});
        if (closes) section.clear();
    }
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
