#include "quorvane/doc/store/foreign.hpp"

#include <algorithm>
#include <unordered_map>

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

constexpr std::int32_t NAME = 1;
constexpr std::int32_t OWN_HANDLE = 5;
constexpr std::int32_t APP_GROUP = 102;
constexpr std::int32_t OWNER = 330;
constexpr std::int32_t SOFT_OWNER = 350;
constexpr std::int32_t HARD_OWNER = 360;
constexpr std::int32_t CLASS_NUMBER = 91;
constexpr std::int32_t LAST_PLAIN_CODE = 999;  // extended data follows

// The first object of each handle counts.
std::map<Handle, const ForeignObject*> index_objects(const std::vector<ForeignObject>& objects) {
    std::map<Handle, const ForeignObject*> index;
    for (const ForeignObject& o : objects) index.emplace(o.handle, &o);
    return index;
}

bool is_handle_reference(std::int32_t code) { return (code >= 320 && code <= 369) || (code >= 390 && code <= 399); }

bool class_names_kind(const std::vector<RawTag>& class_record, std::string_view kind) {
    return std::any_of(class_record.begin(), class_record.end(),
                       [&](const RawTag& t) { return t.code == NAME && names_equal(t.value, kind); });
}

}  // namespace

std::vector<Handle> Foreign::tree(Handle start) const {
    const auto index = index_objects(objects);
    std::vector<Handle> queue{start};
    std::set<Handle> visited{start};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto found = index.find(queue[i]);
        if (found == index.end()) continue;
        for (const RawTag& tag : found->second->tags) {
            if (tag.code != HARD_OWNER && tag.code != SOFT_OWNER) continue;
            const auto h = Handle::parse_hex(tag.value);
            if (!h || queue.size() >= MAX_TREE || !index.contains(*h) || visited.contains(*h)) continue;
            visited.insert(*h);
            queue.push_back(*h);
        }
    }
    return queue;
}

void Foreign::adopt_tree(const Foreign& source, std::span<const Handle> tree, std::span<const Handle> new_handles,
                         Handle new_owner) {
    if (new_handles.size() < tree.size() + 2) return;
    std::unordered_map<Handle, Handle> renamed;
    for (std::size_t i = 0; i < tree.size(); ++i) renamed.insert_or_assign(tree[i], new_handles[i]);

    const auto source_index = index_objects(source.objects);
    std::vector<std::string> kinds;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto found = source_index.find(tree[i]);
        if (found == source_index.end()) continue;
        ForeignObject copy{found->second->kind, found->second->tags, new_handles[i]};
        for (RawTag& tag : copy.tags) {
            if (tag.code == OWN_HANDLE) {
                tag.value = new_handles[i].hex();
            } else if (is_handle_reference(tag.code)) {
                // A reference that leaves the tree is cut; the root hangs under the new owner.
                const auto h = Handle::parse_hex(tag.value);
                const auto to = h ? renamed.find(*h) : renamed.end();
                if (to != renamed.end()) {
                    tag.value = to->second.hex();
                } else if (i == 0 && tag.code == OWNER) {
                    tag.value = new_owner.hex();
                } else {
                    tag.value = "0";
                }
            }
        }
        kinds.push_back(copy.kind);
        objects.push_back(std::move(copy));
    }

    const auto is_field_list = [](const ForeignObject& o) { return o.kind == "FIELDLIST"; };
    const auto source_list = std::find_if(source.objects.begin(), source.objects.end(), is_field_list);
    if (source_list != source.objects.end() && std::none_of(objects.begin(), objects.end(), is_field_list)) {
        const Handle field_list = new_handles[tree.size()];
        const Handle nod = new_handles[tree.size() + 1];
        ForeignObject copy{source_list->kind, source_list->tags, field_list};
        for (RawTag& tag : copy.tags) {
            if (tag.code == OWN_HANDLE) tag.value = field_list.hex();
            if (tag.code == OWNER) tag.value = "0";
        }
        const auto owner = std::find_if(copy.tags.begin(), copy.tags.end(),
                                        [](const RawTag& t) { return t.code == OWNER; });
        if (owner != copy.tags.end()) owner->value = nod.hex();
        dictionary_handles.insert_or_assign(nod, std::pair<std::string, std::string>{"NOD", ""});
        root_entries.emplace_back("ACAD_FIELDLIST", field_list);
        kinds.push_back(copy.kind);
        objects.push_back(std::move(copy));
    }

    for (const std::string& kind : kinds) {
        if (std::any_of(classes.begin(), classes.end(), [&](const auto& c) { return class_names_kind(c, kind); }))
            continue;
        for (const auto& c : source.classes)
            if (class_names_kind(c, kind)) classes.push_back(c);
    }
}

const std::string* Foreign::proxy_class(std::span<const RawTag> tags) const {
    bool in_group = false;
    for (const RawTag& tag : tags) {
        if (tag.code > LAST_PLAIN_CODE) break;
        if (tag.code == APP_GROUP) {
            in_group = ostrel::base::trim_unicode(tag.value).starts_with('{');
            continue;
        }
        if (tag.code != CLASS_NUMBER || in_group) continue;
        const auto n = ostrel::base::parse_i64_trimmed(tag.value);
        if (!n || *n < 500) return nullptr;
        const auto i = static_cast<std::uint64_t>(*n - 500);
        return i < class_names.size() ? &class_names[i] : nullptr;
    }
    return nullptr;
}

std::vector<std::span<const RawTag>> data_store_records(std::span<const RawTag> tags) {
    std::vector<std::span<const RawTag>> records;
    std::size_t start = tags.size();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code != 0) continue;
        if (start < i) records.push_back(tags.subspan(start, i - start));
        start = i;
    }
    if (start < tags.size()) records.push_back(tags.subspan(start));
    return records;
}

std::set<Handle> Foreign::data_store_entities() const {
    std::set<Handle> out;
    for (const auto record : data_store_records(data_store)) {
        if (!names_equal(ostrel::base::trim_unicode(record.front().value), "ACDSRECORD")) continue;
        const bool asm_data = std::any_of(record.begin(), record.end(), [](const RawTag& t) {
            return t.code == 2 && names_equal(ostrel::base::trim_unicode(t.value), "ASM_Data");
        });
        if (!asm_data) continue;
        const auto link = std::find_if(record.begin(), record.end(), [](const RawTag& t) { return t.code == 320; });
        if (link == record.end()) continue;
        if (const auto h = Handle::parse_hex(link->value)) out.insert(*h);
    }
    return out;
}

bool sat_text_acis(std::string_view dxf_type, std::span<const RawTag> tags, Handle handle,
                   const std::set<Handle>& data_store_set) {
    if (!names_equal(dxf_type, "BODY") && !names_equal(dxf_type, "REGION") && !names_equal(dxf_type, "3DSOLID"))
        return false;
    if (data_store_set.contains(handle)) return false;
    const auto plain_end = std::find_if(tags.begin(), tags.end(), [](const RawTag& t) { return t.code > LAST_PLAIN_CODE; });
    // Without any subclass marker the SAT lines count from the start.
    bool modeller = std::none_of(tags.begin(), plain_end, [](const RawTag& t) { return t.code == 100; });
    for (auto it = tags.begin(); it != plain_end; ++it) {
        if (it->code == 100) {
            modeller = names_equal(ostrel::base::trim_unicode(it->value), "AcDbModelerGeometry");
        } else if ((it->code == 1 || it->code == 3) && modeller) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane::doc
