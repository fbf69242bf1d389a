#include "ostrel/varnic/optional_content.hpp"

namespace ostrel::varnic {

void OptionalContent::write_catalog_entries(Chunk& c, const std::vector<Ref>& map) const {
    if (groups.empty()) return;
    std::vector<Ref> all, hidden;
    for (const auto& g : groups) {
        if (static_cast<std::size_t>(g.ref) >= map.size() || map[g.ref] == 0) continue;
        all.push_back(map[g.ref]);
        if (!g.visible) hidden.push_back(map[g.ref]);
    }
    // These are final numbers: write them as plain integers with " 0 R", not as
    // provisional references that the assembler would rewrite again.
    auto refs = [&](const std::vector<Ref>& v) {
        c.begin_array();
        for (Ref r : v) c.final_ref(r);
        c.end_array();
    };
    c.key("OCProperties");
    c.begin_dict();
    c.key("OCGs");
    refs(all);
    c.key("D");
    c.begin_dict();
    c.key("Name");
    c.text("Layers");
    c.key("Order");
    refs(all);
    if (!hidden.empty()) {
        c.key("OFF");
        refs(hidden);
    }
    c.end_dict();
    c.end_dict();
    if (show_layers_panel) {
        c.key("PageMode");
        c.name("UseOC");
    }
}

}  // namespace ostrel::varnic
