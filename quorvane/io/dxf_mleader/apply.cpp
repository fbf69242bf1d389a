#include <cmath>
#include <set>

#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"

namespace quorvane::io::dxf_mleader {

namespace {

// Block coordinates to the drawing, in the plane: the content's placement.
geom::Mat3 placement(const doc::Insert& ins, geom::Vec3 base) {
    const double c = std::cos(ins.rotation), s = std::sin(ins.rotation);
    const geom::Vec2 xa{ins.scale.x * c, ins.scale.x * s};
    const geom::Vec2 ya{-ins.scale.y * s, ins.scale.y * c};
    const geom::Vec2 o = ins.insert.xy() - xa * base.x - ya * base.y;
    return geom::Mat3{{xa.x, xa.y, ya.x, ya.y, o.x, o.y}};
}

std::vector<doc::Attrib> attribs_of(const doc::Block& block, const doc::Insert& ins,
                                    const std::vector<std::pair<std::string, std::string>>& pairs) {
    const geom::Mat3 m = placement(ins, block.base_point);
    std::vector<doc::Attrib> out;
    for (const auto& [text, value] : pairs) {
        const auto h = doc::Handle::parse_hex(text);
        const doc::Entity* e = h ? block.entities.get(*h) : nullptr;
        const auto* def = e ? doc::kind_if<doc::Attrib>(e->kind) : nullptr;
        if (def == nullptr) continue;
        doc::EntityKind k{std::in_place_index<doc::EntityKind::AttDefKind>, doc::Attrib{.tag = def->tag, .text = def->text}};
        k.transform(m);
        doc::Attrib a = doc::kind_get<doc::Attrib>(std::move(k));
        a.text.value = value;
        out.push_back(std::move(a));
    }
    return out;
}

void change(const doc::Drawing& drawing, doc::MLeader& ml, const Pending& p, const HandleNames& styles) {
    if (p.style)
        if (auto it = styles.find(*p.style); it != styles.end() && !it->second.empty()) ml.style = it->second;
    if (p.attribs.empty() || !ml.block) return;
    const doc::Block* block = drawing.block(ml.block->block);
    ml.block->attribs = block ? attribs_of(*block, *ml.block, p.attribs) : std::vector<doc::Attrib>{};
}

}  // namespace

void apply(doc::Drawing& drawing, const std::vector<std::pair<doc::Handle, Pending>>& pending,
           const HandleNames& styles) {
    auto in_spaces = [&](doc::Handle h) {
        if (drawing.model.get(h)) return true;
        for (const doc::Layout& l : drawing.layouts)
            if (l.paper.get(h)) return true;
        return false;
    };
    // One scan of the block definitions finds every multileader kept in one.
    std::set<doc::Handle> wanted;
    for (const auto& [h, p] : pending)
        if ((p.style || !p.attribs.empty()) && !in_spaces(h)) wanted.insert(h);
    std::map<doc::Handle, std::string> in_block;
    for (const auto& [name, block] : drawing.blocks) {
        if (wanted.empty()) break;
        if (!block) continue;
        for (const doc::Entity& e : block->entities)
            if (wanted.erase(e.handle) > 0) in_block.emplace(e.handle, name);
    }

    for (const auto& [h, p] : pending) {
        if (!p.style && p.attribs.empty()) continue;
        doc::EntityStore* store = nullptr;
        if (auto b = in_block.find(h); b != in_block.end()) {
            auto it = drawing.blocks.find(b->second);
            if (it == drawing.blocks.end() || !it->second) continue;
            const doc::Entity* e = it->second->entities.get(h);
            if (e == nullptr || !doc::kind_is<doc::MLeader>(e->kind)) continue;
            store = &make_mut(it->second).entities;
        } else if (const doc::Entity* e = drawing.entity(h); e && doc::kind_is<doc::MLeader>(e->kind)) {
            auto space = drawing.space_of(h);
            store = space ? drawing.space_mut(*space) : nullptr;
        }
        if (store == nullptr) continue;
        doc::MLeader ml = doc::kind_get<doc::MLeader>(store->get(h)->kind);
        change(drawing, ml, p, styles);
        store->modify(h, [&](doc::Entity& e) { e.kind = std::move(ml); });
    }
}

}  // namespace quorvane::io::dxf_mleader
