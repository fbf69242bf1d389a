#include "quorvane/io/dxf_raw/reinsert.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/tags.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::Value;

// Types that would break the structure of the file if written as an entity.
constexpr std::array<std::string_view, 11> kRefused = {"EOF",    "TABLE",  "BLOCK",  "CLASS",  "ENDSEC", "ENDTAB",
                                                        "ENDBLK", "SEQEND", "VERTEX", "ATTRIB", "SECTION"};

bool writable_type(std::string_view type) {
    const std::string upper = upper_name(type);
    if (upper.empty() || std::find(kRefused.begin(), kRefused.end(), upper) != kRefused.end()) return false;
    return ostrel::base::trim_unicode(type) == type;
}

Tag text_tag(Inserted& r, std::int32_t code, std::string_view text) {
    return Tag{code, Value::str(r.texts.store(text))};
}

Tag paper_mark() { return Tag{67, Value::integer(1)}; }

// The kept tags of an unknown entity as they are written again: no extended
// data, no application groups (reactors and extension dictionary come back
// through the kept extras), no old handle, old owner or old paper-space flag,
// and the entity's current layer.
class KeptCopy {
public:
    KeptCopy(Inserted& r, const doc::Entity& e, bool paper) : r_(r), e_(e), paper_marked_(!paper) {}

    void copy(const std::vector<doc::RawTag>& kept) {
        for (const doc::RawTag& k : kept) {
            if (k.code >= 1000) break;
            step(k);
        }
    }

    std::vector<Tag> copied;
    bool paper_marked() const { return paper_marked_; }
    bool has_layer() const { return has_layer_; }

private:
    void step(const doc::RawTag& k) {
        // A group 0 would end the record here and start a broken one.
        if (k.code == 0) return;
        if (k.code == 102) {
            in_group_ = ostrel::base::trim_unicode(k.value).starts_with('{');
            return;
        }
        if (in_group_ || k.code == 5 || k.code == 67) return;
        if (k.code == 8) {
            copied.push_back(text_tag(r_, 8, e_.common.layer));
            has_layer_ = true;
        } else if (k.code == 330 && !owner_met_) {
            owner_met_ = true;
        } else if (k.code == 100) {
            copied.push_back(tag(k, r_.texts));
            owner_met_ = true;
            if (ostrel::base::trim_unicode(k.value) == "AcDbEntity" && !paper_marked_) {
                copied.push_back(paper_mark());
                paper_marked_ = true;
            }
        } else {
            copied.push_back(tag(k, r_.texts));
        }
    }

    Inserted& r_;
    const doc::Entity& e_;
    bool in_group_ = false;
    bool owner_met_ = false;
    bool paper_marked_;
    bool has_layer_ = false;
};

void append(Insertions& insertions, std::size_t position, std::vector<Inserted>& pending) {
    if (pending.empty()) return;
    auto& list = insertions[position];
    for (Inserted& r : pending) list.push_back(std::move(r));
    pending.clear();
}

void reinsert_space(const PlanEntry& entry, const Placement& plan, const std::set<doc::Handle>& data_store_entities,
                    bool modeler_in_data_store, Insertions& insertions) {
    std::vector<Inserted> pending;
    for (const doc::Entity& e : *entry.store) {
        if (const auto* unknown = std::get_if<doc::Unknown>(&e.kind)) {
            if (auto r = unknown_record(e, *unknown, entry, data_store_entities, modeler_in_data_store))
                pending.push_back(std::move(*r));
            continue;
        }
        if (pending.empty()) continue;
        if (const auto found = plan.entity_positions.find(e.handle)) append(insertions, *found, pending);
    }
    append(insertions, *entry.position, pending);
}

}  // namespace

std::optional<Inserted> unknown_record(const doc::Entity& entity, const doc::Unknown& kind, const PlanEntry& entry,
                                       const std::set<doc::Handle>& data_store_entities, bool modeler_in_data_store) {
    if (modeler_in_data_store && doc::sat_text_acis(kind.dxf_type, kind.tags, entity.handle, data_store_entities))
        return std::nullopt;
    if (!writable_type(kind.dxf_type)) return std::nullopt;

    Inserted r{entry.section, {}, {}};
    KeptCopy copy(r, entity, entry.paper);
    copy.copy(kind.tags);

    r.tags.reserve(copy.copied.size() + 5);
    r.tags.push_back(text_tag(r, 0, kind.dxf_type));
    r.tags.push_back(text_tag(r, 5, entity.handle.hex()));
    r.tags.push_back(text_tag(r, 330, entry.owner.value_or("0")));
    if (!copy.paper_marked()) r.tags.push_back(paper_mark());
    if (!copy.has_layer()) r.tags.push_back(text_tag(r, 8, entity.common.layer));
    r.tags.insert(r.tags.end(), copy.copied.begin(), copy.copied.end());
    return r;
}

void renumber_proxies(Insertions& insertions, const doc::Foreign& store, const ClassNumbers& numbers) {
    for (auto& [position, list] : insertions) {
        std::erase_if(list, [&](Inserted& r) {
            if (r.tags.empty() || !is_proxy(r.tags.front().str())) return false;
            const auto number = proxy_class_number(store, numbers, class_number(r.tags));
            if (!number) return true;
            set_class_number(r.tags, *number);
            return false;
        });
    }
}

Insertions reinsert(const Placement& plan, const std::set<doc::Handle>& data_store_entities,
                    bool modeler_in_data_store, const doc::Foreign& store, const ClassNumbers& numbers) {
    Insertions insertions;
    for (const PlanEntry& entry : plan.entries) {
        if (!entry.position || !entry.owner || entry.store == nullptr) continue;
        reinsert_space(entry, plan, data_store_entities, modeler_in_data_store, insertions);
    }
    renumber_proxies(insertions, store, numbers);
    std::erase_if(insertions, [](const auto& p) { return p.second.empty(); });
    return insertions;
}

}  // namespace quorvane::io::dxf_raw
