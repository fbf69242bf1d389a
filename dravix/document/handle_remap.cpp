// Rewriting references to objects that reference resolution moved to new
// handles. Only the places listed here are rewritten; everything else keeps its
// value, even the old handle of a moved object.

#include <fmt/format.h>

#include "dravix/document/cad_document.hpp"
#include "ostrel/base/hex_number.hpp"

namespace dravix {
namespace {

using Moves = std::map<std::uint64_t, Handle>;

struct Remapper {
    const Moves& moves;

    void operator()(Handle& h) const {
        if (auto it = moves.find(h.value); it != moves.end()) h = it->second;
    }
    void operator()(std::optional<Handle>& h) const {
        if (h) (*this)(*h);
    }
    void operator()(std::uint64_t& v) const {
        if (auto it = moves.find(v); it != moves.end()) v = it->second.value;
    }
    void all(std::vector<Handle>& hs) const {
        for (auto& h : hs) (*this)(h);
    }
    void references(std::vector<ProxyObjectReference>& refs) const {
        for (auto& r : refs) (*this)(r.handle);
    }
    void properties(std::vector<SemanticProperty>& props) const {
        for (auto& p : props)
            if (auto* h = std::get_if<std::uint64_t>(&p.value.value)) (*this)(*h);
    }
    void common(ObjectBaseX& o) const {
        (*this)(o.owner);
        all(o.reactors);
        (*this)(o.extension_dictionary);
    }
    HandleVisitor visitor() const {
        return [this](Handle& h) { (*this)(h); };
    }
};

// "+"? then hexadecimal digits, no blanks, no overflow.
std::optional<std::uint64_t> parse_hex_handle(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return ostrel::base::parse_hex_u64(text);
}

void remap_layout(Layout& l, const Remapper& r) {
    r.common(l);
    r.all(l.viewports);
    for (Handle* h : {&l.block_record, &l.last_viewport, &l.base_ucs, &l.named_ucs, &l.plot.plot_view,
                      &l.plot.shade_plot_visual_style})
        r(*h);
    if (!l.plot_pairs) return;
    for (auto& [code, text] : *l.plot_pairs) {
        if (code != 333) continue;
        auto v = parse_hex_handle(text);
        if (!v) continue;
        if (auto it = r.moves.find(*v); it != r.moves.end()) text = fmt::format("{:X}", it->second.value);
    }
}

void remap_object(ObjectType& object, const Remapper& r) {
    std::visit(
        [&](auto& held) {
            auto& o = [&]() -> auto& {
                if constexpr (requires { held.operator->(); }) return *held;
                else return held;
            }();
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, Dictionary>) {
                r(o.owner);
                for (auto& e : o.entries) r(e.handle);
            } else if constexpr (std::is_same_v<T, Layout>) {
                remap_layout(o, r);
            } else if constexpr (std::is_same_v<T, XRecord>) {
                r.common(o);
                for (auto& e : o.entries)
                    if (auto* h = std::get_if<Handle>(&e.value)) r(*h);
                r.references(o.object_references);
            } else if constexpr (std::is_same_v<T, MLineStyle> || std::is_same_v<T, DictionaryVariable> ||
                                 std::is_same_v<T, PlaceHolder>) {
                r(o.owner);
            } else if constexpr (std::is_same_v<T, PlotSettings>) {
                r.common(o);
                r(o.plot.plot_view);
                r(o.plot.shade_plot_visual_style);
            } else if constexpr (std::is_same_v<T, TableContent>) {
                o.table->visit_object_handles_mut(r.visitor());
            } else if constexpr (std::is_same_v<T, ObjectContextData> || std::is_same_v<T, GeoData> ||
                                 std::is_same_v<T, DataObject> || std::is_same_v<T, DgnLineStyleObject>) {
                r.common(o);
                visit_opaque_handles(o.data, r.visitor());
            } else if constexpr (std::is_same_v<T, DictionaryWithDefault>) {
                r(o.owner);
                for (auto& e : o.entries) r(e.handle);
                r(o.default_entry);
            } else if constexpr (requires { o.visit_handles_mut(r.visitor()); }) {
                o.visit_handles_mut(r.visitor());
            } else if constexpr (std::is_same_v<T, RegisteredClassObject>) {
                r.common(o);
                r.properties(o.properties);
                r.references(o.references);
            } else if constexpr (std::is_same_v<T, ProxyObject>) {
                r.common(o);
                r.references(o.references);
            }
        },
        object.variant());
}

template <class Map, class F>
void move_key(Map& map, std::uint64_t from, Handle to, F&& fix) {
    auto node = map.extract(Handle(from));
    if (node.empty()) return;
    fix(node.mapped());
    map.insert_or_assign(to, std::move(node.mapped()));
}

template <class Map, class F>
void move_raw_key(Map& map, std::uint64_t from, Handle to, F&& fix) {
    auto node = map.extract(from);
    if (node.empty()) return;
    fix(node.mapped());
    map.insert_or_assign(to.value, std::move(node.mapped()));
}

void remap_entity(EntityType& e, const Remapper& r) {
    EntityCommon& c = e.common_mut();
    r(c.book_color_handle);
    r(c.xdictionary_handle);
    if (auto* insert = e.get<Insert>()) r(insert->view_rep_reference);
    else if (auto* image = e.get<RasterImage>()) r(image->image_definition);
    else if (auto* underlay = e.get<Underlay>()) r(underlay->definition);
    else if (auto* section = e.get<SectionSymbol>()) r(section->reference_340), r(section->reference_330);
    else if (auto* view = e.get<ViewBorder>()) r(view->reference_330), r(view->reference_340);
}

}  // namespace

void CadDocument::remap_moved_objects(const Moves& moves) {
    Remapper r{moves};
    for (auto& [h, o] : objects) remap_object(o, r);

    auto fix_definition = [&](FieldDef& d) {
        r(d.handle);
        r(d.owner);
        r.all(d.handles);
    };
    for (const auto& [old, to] : moves) {
        move_key(visibility_parameters, old, to, [&](auto& p) { p.visit_handles_mut(r.visitor()); });
        move_key(field_definitions, old, to, fix_definition);
        move_raw_key(side.owners_as_read, old, to, [&](std::uint64_t& v) { r(v); });
        move_raw_key(side.next_entity_links, old, to, [&](std::uint64_t& v) { r(v); });
        move_key(field_data_chunks, old, to, [](auto&) {});
        move_key(object_extended_data, old, to, [](auto&) {});
        move_key(extension_dictionaries, old, to, [&](Handle& v) { r(v); });
        move_key(reactors, old, to, [&](std::vector<Handle>& v) { r.all(v); });
    }
    for (auto& [h, p] : visibility_parameters) p.visit_handles_mut(r.visitor());
    for (auto& [h, d] : field_definitions) {
        r(d.owner);
        r.all(d.handles);
    }
    for (auto& [k, v] : side.owners_as_read) r(v);
    for (auto& [k, v] : side.next_entity_links) r(v);
    for (auto& [k, v] : extension_dictionaries) r(v);
    for (auto& [k, v] : reactors) r.all(v);

    auto& hd = header;
    for (Handle* h : {&hd.named_objects_dictionary, &hd.group_dictionary, &hd.mline_style_dictionary,
                      &hd.layout_dictionary, &hd.plot_settings_dictionary, &hd.plot_style_name_dictionary,
                      &hd.material_dictionary, &hd.color_dictionary, &hd.visual_style_dictionary,
                      &hd.current_mline_style})
        r(*h);
    for (std::size_t i = 0; i < block_records.size(); ++i) r(block_records.record_at(i).layout);
    for (std::size_t i = 0; i < views.size(); ++i) {
        auto& v = views.record_at(i);
        for (Handle* h : {&v.background, &v.live_section, &v.visual_style, &v.sun}) r(*h);
    }
    for (std::size_t i = 0; i < vports.size(); ++i) {
        auto& v = vports.record_at(i);
        for (Handle* h : {&v.background, &v.visual_style, &v.sun}) r(*h);
    }
    for (std::size_t i = 0; i < entities_.size(); ++i) remap_entity(make_unique_value(entities_.slot_mut(i)), r);
}

}  // namespace dravix
