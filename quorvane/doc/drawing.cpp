#include "quorvane/doc/drawing.hpp"

#include <algorithm>
#include <limits>

#include "ostrel/base/saturating_add.hpp"
#include "quorvane/doc/store/extents.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

using ostrel::base::sat_add;

constexpr std::uint64_t MAX_HANDLE = std::numeric_limits<std::uint64_t>::max();

template <class T>
T* find_named(std::vector<T>& list, std::string_view name) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& r) { return names_equal(r.name, name); });
    return it == list.end() ? nullptr : &*it;
}

template <class T>
const T* find_named(const std::vector<T>& list, std::string_view name) {
    return find_named(const_cast<std::vector<T>&>(list), name);
}

}  // namespace

// ---- new drawings -------------------------------------------------------------------------

Drawing Drawing::bare() {
    Drawing d;
    Layer defpoints = Layer::make("0");
    d.layers.push_back(defpoints);
    defpoints.name = "Defpoints";
    defpoints.plot = false;
    d.layers.push_back(std::move(defpoints));
    d.linetypes.push_back(Linetype::simple("ByBlock", "", {}));
    d.linetypes.push_back(Linetype::simple("ByLayer", "", {}));
    d.linetypes.push_back(Linetype::simple("Continuous", "Solid line", {}));
    d.text_styles.push_back(TextStyle{});
    d.dim_styles.push_back(DimStyle{});
    d.mleader_styles.push_back(MLeaderStyle{});
    d.table_styles.push_back(TableStyle{});
    d.mline_styles.push_back(MLineStyle::default_style());
    d.layouts.push_back(Layout::make("Layout1", 1));
    d.layouts.push_back(Layout::make("Layout2", 2));
    d.anno_scales = imperial_scales();
    return d;
}

Drawing Drawing::new_metric() {
    Drawing d = bare();
    d.header = Header::metric();
    d.anno_scales = metric_scales();
    d.dim_styles.push_back(DimStyle::iso25());
    MLeaderStyle mleader;
    mleader.arrow_size = 2.5;
    mleader.text_height = 2.5;
    mleader.landing_gap = 0.625;
    mleader.dogleg = 5.0;
    d.mleader_styles = {mleader};
    TableStyle table;
    table.text_height = 2.5;
    table.margin = 1.0;
    d.table_styles = {table};
    d.header.set("DIMSTYLE", HVal::str("ISO-25"));
    return d;
}

// ---- handles ------------------------------------------------------------------------------

std::uint64_t Drawing::held_handle_count() const {
    std::uint64_t n = model.len();
    for (const Layout& l : layouts) n = sat_add<std::uint64_t>(n, l.paper.len());
    for (const auto& [name, block] : blocks) n = sat_add<std::uint64_t>(n, block->entities.len());
    return n;
}

std::optional<Handle> Drawing::next_handle() const {
    const auto held_anywhere = [&](Handle h) {
        if (model.chunk_id(h)) return true;
        for (const Layout& l : layouts)
            if (l.paper.chunk_id(h)) return true;
        for (const auto& [name, block] : blocks)
            if (block->entities.chunk_id(h)) return true;
        return false;
    };
    // Below the ceiling the seed rule keeps the stores clear of the search.
    const auto taken = [&](std::uint64_t v) {
        if (v == 0 || foreign->reserved_handles.contains(Handle{v})) return true;
        return v >= HANDLE_CEILING && (taken_handles.contains(v) || held_anywhere(Handle{v}));
    };
    std::uint64_t candidate = handle_seed;
    std::optional<std::uint64_t> budget;
    for (;;) {
        if (!taken(candidate)) return Handle{candidate};
        if (!budget) {
            // No more values than this besides 0 can be taken.
            const std::uint64_t held = sat_add<std::uint64_t>(held_handle_count(), foreign->reserved_handles.size());
            budget = sat_add<std::uint64_t>(held, taken_handles.size());
        } else if (*budget == 0) {
            return std::nullopt;  // inconsistent stores or handle sets: nothing fresh to issue
        } else {
            --*budget;
        }
        candidate = candidate == MAX_HANDLE ? HANDLE_CEILING : candidate + 1;
    }
}

// A missing space changes nothing; a fresh handle that a store already holds
// (left there without raising the seed) only moves the seed past it.
std::expected<Handle, DocError> Drawing::add(const Space& space, Common common, EntityKind kind) {
    EntityStore* store = space_mut(space);
    if (store == nullptr) return std::unexpected(DocError::other("no such space " + space.debug()));
    const std::optional<Handle> h = next_handle();
    if (!h) return std::unexpected(DocError::other("no free handle is left in this drawing"));
    // A seed left behind by whoever placed entities must not let a new entity
    // overwrite one that is already there; stepping past the held handle lets
    // the next add succeed.
    handle_seed = h->value == MAX_HANDLE ? HANDLE_CEILING : h->value + 1;
    if (store->chunk_id(*h))
        return std::unexpected(DocError::other("the handle " + h->debug() + " is already in use"));
    ensure_layer(common.layer);
    store->push(Entity{*h, std::move(common), std::move(kind)});
    return *h;
}

// ---- entities across spaces ---------------------------------------------------------------

const Entity* Drawing::entity(Handle h) const {
    if (const Entity* e = model.get(h)) return e;
    for (const Layout& l : layouts)
        if (const Entity* e = l.paper.get(h)) return e;
    return nullptr;
}

std::optional<Space> Drawing::space_of(Handle h) const {
    if (model.chunk_id(h)) return Space::model();
    for (const Layout& l : layouts)
        if (l.paper.chunk_id(h)) return Space::paper(l.name);
    return std::nullopt;
}

const EntityStore* Drawing::space(const Space& s) const {
    if (s.is_model()) return &model;
    for (const Layout& l : layouts)
        if (l.name == *s.layout) return &l.paper;
    return nullptr;
}

EntityStore* Drawing::space_mut(const Space& s) { return const_cast<EntityStore*>(std::as_const(*this).space(s)); }

EntityStore* Drawing::store_holding(Handle h) {
    // Through the space's name, as space_of and space_mut find it.
    const std::optional<Space> s = space_of(h);
    return s ? space_mut(*s) : nullptr;
}

std::shared_ptr<const Entity> Drawing::remove_entity(Handle h) {
    EntityStore* store = store_holding(h);
    return store ? store->remove(h) : nullptr;
}

// ---- tables -------------------------------------------------------------------------------

const Block* Drawing::block(std::string_view name) const {
    if (const auto it = blocks.find(name); it != blocks.end()) return it->second.get();
    for (const auto& [key, b] : blocks)
        if (names_equal(key, name)) return b.get();
    return nullptr;
}

Layer* Drawing::layer_mut(std::string_view name) { return find_named(layers, name); }
const Layer* Drawing::layer(std::string_view name) const { return find_named(layers, name); }
const TextStyle* Drawing::text_style(std::string_view name) const { return find_named(text_styles, name); }
const Linetype* Drawing::linetype(std::string_view name) const { return find_named(linetypes, name); }
const DimStyle* Drawing::dim_style(std::string_view name) const { return find_named(dim_styles, name); }
const Layout* Drawing::layout(std::string_view name) const { return find_named(layouts, name); }

bool Drawing::ensure_layer(std::string_view name) {
    if (layer(name) != nullptr) return false;
    layers.push_back(Layer::make(std::string(name)));
    return true;
}

std::vector<const Layout*> Drawing::paper_space_layouts() const {
    std::vector<const Layout*> out;
    out.reserve(layouts.size());
    for (const Layout& l : layouts) out.push_back(&l);
    std::stable_sort(out.begin(), out.end(),
                     [](const Layout* a, const Layout* b) { return a->tab_order < b->tab_order; });
    if (active_layout) {
        const auto it = std::find_if(out.begin(), out.end(),
                                     [&](const Layout* l) { return names_equal(l->name, *active_layout); });
        if (it != out.end()) std::rotate(out.begin(), it, it + 1);
    }
    return out;
}

std::optional<std::string> Drawing::anonymous_block_name(std::string_view prefix) const {
    for (std::uint64_t n = 1; n <= MAX_ANONYMOUS; ++n) {
        std::string name = std::string(prefix) + std::to_string(n);
        if (block(name) == nullptr) return name;
    }
    return std::nullopt;
}

// ---- visibility and extents ---------------------------------------------------------------

bool Drawing::is_visible(const Entity& e) const {
    if (!e.common.visible) return false;
    if (const Layer* l = layer(e.common.layer); l != nullptr && (!l->on || l->frozen)) return false;
    return !hidden.contains(e.handle);
}

bool Drawing::in_extents(const Entity& e) const {
    if (!e.common.visible) return false;
    if (const Layer* l = layer(e.common.layer); l != nullptr && l->frozen) return false;
    return !hidden.contains(e.handle);
}

geom::Bounds2 Drawing::extents(const Space& s) const {
    geom::Bounds2 out;
    const EntityStore* store = space(s);
    if (store == nullptr) return out;
    extents::BlockExtentsCache cache;
    for (const Entity& e : *store) {
        if (!in_extents(e)) continue;
        const geom::Bounds2 b = extents::bounds_of(*this, e, 0, true, cache);
        if (b.is_empty()) continue;
        out.extend(b.min);
        out.extend(b.max);
    }
    return out;
}

}  // namespace quorvane::doc
