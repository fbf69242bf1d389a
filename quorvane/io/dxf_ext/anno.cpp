#include "quorvane/io/dxf_ext/anno.hpp"

#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/base/json_text.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_ext {

namespace {

constexpr std::size_t MAX_DOC_ITEMS = 1000000;
constexpr std::size_t MAX_SCALES = 1000;

bool annotative_kind(const doc::Entity& e) {
    using A = doc::EntityKind;
    switch (e.kind.index()) {
        case A::TextKind: case A::MTextKind: case A::InsertKind: case A::DimensionKind: case A::MLeaderKind:
        case A::HatchKind: return true;
        default: return false;
    }
}

bool usable_units(double paper, double drawing) {
    const double q = drawing / paper;
    return std::isfinite(paper) && paper > 0.0 && std::isfinite(drawing) && drawing > 0.0 && std::isfinite(q) &&
           q > 0.0;
}

void collect_objects(const doc::EntityStore& store, std::vector<AnnoObject>& out) {
    for (const doc::Entity& e : store) {
        if (annotative_kind(e) && !e.common.anno_scales.empty()) out.push_back({e.handle.hex(), e.common.anno_scales});
    }
}

std::vector<doc::AnnoScale> usable_scales(std::vector<doc::AnnoScale> given) {
    std::vector<doc::AnnoScale> out;
    for (doc::AnnoScale& s : given) {
        if (out.size() >= MAX_SCALES) break;
        if (!usable_units(s.paper_units, s.drawing_units) || ostrel::base::trim_ascii(s.name).empty()) continue;
        bool seen = false;
        for (const doc::AnnoScale& t : out) seen = seen || ostrel::base::equals_ascii_nocase(t.name, s.name);
        if (!seen) out.push_back(std::move(s));
    }
    return out;
}

void apply_blocks(doc::Drawing& d, const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::string> by_upper;
    for (const auto& [name, block] : d.blocks) by_upper[ostrel::base::to_ascii_upper(name)] = name;
    for (const std::string& n : names) {
        const auto it = by_upper.find(ostrel::base::to_ascii_upper(n));
        if (it == by_upper.end()) continue;
        auto b = d.blocks.find(it->second);
        if (b != d.blocks.end() && !b->second->annotative) make_mut(b->second).annotative = true;
    }
}

void apply_objects(doc::Drawing& d, std::vector<AnnoObject>& objects) {
    std::unordered_map<doc::Handle, std::size_t> layout_of;
    for (std::size_t i = 0; i < d.layouts.size(); ++i) {
        for (const doc::Entity& e : d.layouts[i].paper) layout_of.emplace(e.handle, i);
    }
    for (AnnoObject& o : objects) {
        const auto h = doc::Handle::parse_hex(o.handle);
        if (!h) continue;
        doc::EntityStore* store = nullptr;
        if (d.model.get(*h)) {
            store = &d.model;
        } else if (auto it = layout_of.find(*h); it != layout_of.end()) {
            store = &d.layouts[it->second].paper;
        }
        if (!store) continue;
        store->modify(*h, [scales = usable_scales(std::move(o.scales))](doc::Entity& e) mutable {
            if (annotative_kind(e)) e.common.anno_scales = std::move(scales);
        });
    }
}

}  // namespace

std::optional<std::vector<std::string>> anno_chunks(const doc::Drawing& d) {
    AnnoPayload p;
    const doc::HVal* canno = d.header.get("CANNOSCALE");
    p.cannoscale = canno && canno->is_str() ? *canno->get_str() : std::string("1:1");
    p.annoallvisible = d.header.integer("ANNOALLVISIBLE").value_or(1);
    for (const auto& [name, block] : d.blocks) {
        if (block->annotative) p.blocks.push_back(name);
    }
    collect_objects(d.model, p.objects);
    for (const doc::Layout& l : d.layouts) collect_objects(l.paper, p.objects);
    if (*p.cannoscale == "1:1" && *p.annoallvisible == 1 && p.blocks.empty() && p.objects.empty()) return std::nullopt;
    return json_chunks(record::write_text(p));
}

std::optional<AnnoPayload> parse_anno(std::string_view text) {
    if (text.size() > MAX_JOINED_BYTES) return std::nullopt;
    auto doc = json::parse_document(text);
    if (!doc || !doc->value.is_object()) return std::nullopt;
    // Counted on the parsed value, before a model object is built for any entry.
    for (const char* key : {"objects", "blocks"}) {
        const auto it = doc->value.find(key);
        if (it != doc->value.end() && it->is_array() && it->size() > MAX_DOC_ITEMS) return std::nullopt;
    }
    auto p = record::read<AnnoPayload>(*doc);
    if (!p || p->version != 1) return std::nullopt;
    return std::move(*p);
}

void apply_anno(doc::Drawing& d, AnnoPayload p) {
    if (p.cannoscale && !ostrel::base::trim_ascii(*p.cannoscale).empty() && p.cannoscale->size() < 256) {
        d.header.set("CANNOSCALE", doc::HVal::str(*p.cannoscale));
    }
    if (p.annoallvisible) d.header.set("ANNOALLVISIBLE", doc::HVal::integer(*p.annoallvisible != 0 ? 1 : 0));
    apply_blocks(d, p.blocks);
    apply_objects(d, p.objects);
}

std::optional<doc::AnnoScale> read_scale(Tags tags) {
    const Tag* name = nullptr;
    const Tag* paper = nullptr;
    const Tag* drawing = nullptr;
    for (const Tag& t : tags) {
        if (t.code == 300 && !name) name = &t;
        if (t.code == 140 && !paper) paper = &t;
        if (t.code == 141 && !drawing) drawing = &t;
    }
    if (!name || !paper || !drawing) return std::nullopt;
    std::string buf;
    const std::string_view n = ostrel::base::trim_ascii(detail::text_of(*name, buf));
    const double pu = paper->f64(), du = drawing->f64();
    if (!usable_units(pu, du) || n.empty() || n.size() > 255) return std::nullopt;
    return doc::AnnoScale{std::string(n), pu, du};
}

}  // namespace quorvane::io::dxf_ext
