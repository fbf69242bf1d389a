#include "quorvane/io/dxf_read/objects.hpp"

#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/anno.hpp"
#include "quorvane/io/dxf_read/common.hpp"
#include "quorvane/io/dxf_read/name_index.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_read::objects {

namespace {

using ostrel::dxf::Tag;

std::string record_handle(Tags tags) {
    for (const Tag& t : tags)
        if (t.code == 5) return handle_text(t);
    return {};
}

void dictionary(Objects& o, const std::string& handle, Tags tags) {
    std::optional<std::string> pending;
    for (const Tag& t : tags) {
        if (t.code == 3) {
            pending = t.str();
            continue;
        }
        if ((t.code != 350 && t.code != 360) || !pending) continue;
        std::string name = std::move(*pending);
        pending.reset();
        if (o.entry_names.size() >= MAX_ITEMS) continue;
        std::string entry = handle_text(t);
        if (o.dict_links.size() < MAX_ITEMS) o.dict_links.emplace_back(handle, entry);
        o.entry_names.insert_or_assign(std::move(entry), std::move(name));
    }
}

void xrecord(Objects& o, const std::string& handle, Tags tags) {
    if (o.xrecords.size() >= MAX_ITEMS) return;
    const auto [it, fresh] = o.xrecords.insert_or_assign(handle, tags);
    if (fresh) o.xrecord_order.push_back(it->first);
}

void scale(Objects& o, Tags tags) {
    if (o.scales.size() >= MAX_SCALES) return;
    auto s = dxf_ext::read_scale(tags);
    if (!s) return;
    const std::string key = ostrel::base::to_ascii_lower(s->name);
    for (const auto& kept : o.scales)
        if (ostrel::base::to_ascii_lower(kept.name) == key) return;
    o.scales.push_back(std::move(*s));
}

void layout(Objects& o, Tags tags) {
    if (o.layout_views.size() >= MAX_ITEMS || o.layout_ucs.size() >= MAX_ITEMS) return;
    Tags part;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code == 100 && tags[k].text() == "AcDbLayout") {
            part = tags.subspan(k + 1);
            break;
        }
    }
    const Tag* name_tag = ostrel::dxf::first_tag(part, 1);
    if (name_tag == nullptr) return;
    const std::string name = name_tag->str();

    const Tags view = dxf_ext::xdata_list(dxf_ext::xdata(tags, dxf_ext::APP), "PSVIEW");
    const Tag* cx = ostrel::dxf::first_tag(view, 1010);
    const Tag* cy = ostrel::dxf::first_tag(view, 1020);
    const Tag* height = ostrel::dxf::first_tag(view, 1040);
    if (cx != nullptr && cy != nullptr && height != nullptr && std::isfinite(cx->f64()) &&
        std::isfinite(cy->f64()) && std::isfinite(height->f64()))
        o.layout_views.push_back(LayoutView{name, {cx->f64(), cy->f64()}, height->f64()});

    const RecordView t{part};
    if (!t.has(13) || !t.has(16) || !t.has(17)) return;
    std::optional<std::string> ucs;
    if (const Tag* h = t.first(345)) ucs = handle_text(*h);
    o.layout_ucs.push_back(LayoutUcs{name, t.p(13), t.p(16), t.p(17), std::move(ucs)});
}

void wipeout(Objects& o, Tags tags) {
    const Tag* t = ostrel::dxf::first_tag(tags, 70);
    const std::int64_t v = t != nullptr ? t->value.as_i64() : -1;
    o.wipeout_frame = (v >= 0 && v <= 2) ? std::optional<std::int64_t>{v} : std::nullopt;
}

template <class Item>
void keep(std::vector<Item>& list, Item item) {
    if (list.size() < MAX_ITEMS) list.push_back(std::move(item));
}

}  // namespace

std::string handle_text(const Tag& tag) {
    if (tag.value.is_text()) return dxf_shared::key_form(tag.text());
    return dxf_shared::key_form(tag.str());
}

void Objects::add(std::string_view type, Tags tags) {
    const auto handle = [&] { return record_handle(tags); };
    if (type == "DICTIONARY") dictionary(*this, handle(), tags);
    else if (type == "XRECORD") xrecord(*this, handle(), tags);
    else if (type == "SCALE") scale(*this, tags);
    else if (type == "GROUP") keep(groups, Kept{handle(), tags});
    else if (type == "TABLESTYLE") keep(table_styles, Kept{handle(), tags});
    else if (type == "MLEADERSTYLE") keep(mleader_styles, Kept{handle(), tags});
    else if (type == "DIMASSOC") keep(dim_assocs, tags);
    else if (type == "LAYOUT") layout(*this, tags);
    else if (type == "SORTENTSTABLE") {
        if (sort_tables.size() >= MAX_ITEMS) return;
        if (auto table = document::sortents_table(tags)) sort_tables.push_back(std::move(*table));
    } else if (type == "WIPEOUTVARIABLES") wipeout(*this, tags);
}

std::optional<std::string> Objects::xrecord_text(std::string_view entry_name) const {
    for (const auto& [entry, name] : entry_names) {
        if (name != entry_name) continue;
        const auto it = xrecords.find(entry);
        if (it == xrecords.end()) return std::nullopt;
        return dxf_ext::join_chunks(it->second);
    }
    return std::nullopt;
}

std::optional<std::string> owner(Tags tags) {
    bool in_group = false;
    for (const Tag& t : tags) {
        if (t.code == 102) {
            in_group = ostrel::base::trim_ascii(t.str()).starts_with('{');
            continue;
        }
        if (t.code == 100) return std::nullopt;
        if (t.code == 330 && !in_group) return handle_text(t);
    }
    return std::nullopt;
}

}  // namespace quorvane::io::dxf_read::objects
