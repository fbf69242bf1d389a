// Applying the gathered objects of a DXF file to the drawing, in a fixed
// order: header variables kept in objects, styles, constraints, annotation
// scales, layer states, plot style tables, layout views and coordinate
// systems, groups and dimension associations. `Objects::apply` runs the steps;
// the pieces here are shared by the steps in other files and by tests.
//
// A file may hold millions of records, so the steps never search the
// drawing's lists once per item: names and handles are indexed once, keeping
// the rule that the first record of a name (or the first space holding a
// handle) wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/objects.hpp"

namespace quorvane::io::dxf_read::objects {

// Which store holds an entity, as `Drawing::space_of` and `space_mut` find it
// (model space first, then the first layout of the holding layout's name),
// built once for many look-ups.
class HandleSpaces {
public:
    explicit HandleSpaces(const doc::Drawing& drawing);

    // Whether model space or any layout holds the handle.
    bool held(doc::Handle h) const;
    // Runs `change` on the entity; false when no space holds it.
    template <class F>
    bool modify(doc::Drawing& drawing, doc::Handle h, F&& change) const {
        doc::EntityStore* store = store_of(drawing, h);
        return store != nullptr && store->modify(h, std::forward<F>(change));
    }

private:
    doc::EntityStore* store_of(doc::Drawing& drawing, doc::Handle h) const;

    // (handle, 0 for model space or 1 + the position of the first layout of the
    // holding layout's name), sorted by handle; model space before layouts.
    std::vector<std::pair<std::uint64_t, std::size_t>> spaces_;
};

// Positions of a list's records by exact name; the first record of a name counts.
template <class List>
std::map<std::string, std::size_t, std::less<>> exact_names(const List& list) {
    std::map<std::string, std::size_t, std::less<>> index;
    for (std::size_t k = 0; k < list.size(); ++k) index.try_emplace(list[k].name, k);
    return index;
}

// The steps of `Objects::apply` that live here, in their order.
void current_ucs_name(const Objects& objects, doc::Drawing& drawing);
void annotation_scales(const Objects& objects, doc::Drawing& drawing);
void layout_views(const Objects& objects, doc::Drawing& drawing);
void layout_ucs(const Objects& objects, doc::Drawing& drawing, const ReadContext& rx);
void groups(const Objects& objects, doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_read::objects
