// The drawing document: header variables, symbol tables, block definitions,
// model space, the layouts with their paper spaces, and the further
// per-drawing collections other parts of the program keep in it.
//
// A Drawing is a value shared behind a reference-counted pointer and never
// changed while shared; whoever changes it clones it first. Cloning copies the
// tables and small collections and shares the big pieces: the entity chunks of
// every store, the block definitions, the kept foreign records and the raster
// registry.
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/doc/styles/anno_scale.hpp"
#include "quorvane/doc/styles/cellstyle.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/doc/doc_error.hpp"
#include "quorvane/doc/entities/entity.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/store/handle.hpp"
#include "quorvane/doc/store/header.hpp"
#include "quorvane/doc/styles/mline_style.hpp"
#include "quorvane/doc/store/parametric.hpp"
#include "quorvane/doc/plot/plot_style.hpp"
#include "quorvane/doc/store/raster.hpp"
#include "quorvane/doc/store/refedit.hpp"
#include "quorvane/doc/store/space.hpp"
#include "quorvane/doc/store/store.hpp"
#include "quorvane/doc/store/tables.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {

class CommittedDrawing;

class Drawing {
public:
    // From here up, the handle search also looks into every store and wraps
    // around within the top range.
    static constexpr std::uint64_t HANDLE_CEILING = 0xFFFFFFFF00000000ULL;
    // The last number anonymous_block_name tries.
    static constexpr std::uint64_t MAX_ANONYMOUS = 1000001;

    // Fields in the order cloning visits them.
    Header header;
    std::shared_ptr<const Foreign> foreign = std::make_shared<const Foreign>();
    std::vector<Layer> layers;
    std::vector<Linetype> linetypes;
    std::vector<TextStyle> text_styles;
    std::vector<DimStyle> dim_styles;
    std::vector<MLeaderStyle> mleader_styles;
    std::vector<TableStyle> table_styles;
    std::vector<MLineStyle> mline_styles;
    std::map<std::string, std::shared_ptr<const Block>, std::less<>> blocks;  // names in byte order
    EntityStore model;
    std::vector<Layout> layouts;
    // The layout a written file treats as active; paper_space_layouts puts it first.
    std::optional<std::string> active_layout;
    std::vector<NamedView> views;
    std::vector<VportConfig> vport_configs;
    std::vector<Ucs> ucs;
    std::vector<LayerState> layer_states;
    std::vector<Group> groups;
    std::vector<PlotStyleTable> plot_styles;
    std::vector<Constraint> constraints;
    Parametric parametric;
    std::vector<AnnoScale> anno_scales;
    // Where the search for a new handle starts. It must stay above every handle
    // below HANDLE_CEILING that an entity holds: whoever places entities under
    // handles of their own moves it past them.
    std::uint64_t handle_seed = 0x100;
    // Handles a file reader recorded as taken; refused in the top range.
    std::set<std::uint64_t> taken_handles;
    // Hidden by the hide command: neither shown nor counted for extents.
    std::set<Handle> hidden;
    std::vector<Ucs> ucs_history;  // most recent last
    std::vector<std::string> name_list;
    std::optional<RefEdit> refedit;
    std::map<std::string, std::uint64_t, std::less<>> name_counts;
    // Write text-style fonts under their Windows names where they have one.
    bool windows_fonts = false;
    Rasters rasters;
    // What the file readers had to say about the read: one sentence each.
    std::vector<std::string> warnings;
    // Records the last DXF read passed over, by record or section name.
    std::map<std::string, std::uint64_t, std::less<>> skipped;

    // Empty header, the built-in tables, the imperial annotation scales, seed 0x100.
    static Drawing bare();
    // The bare drawing with the metric header, scales and style sizes and "ISO-25" current.
    static Drawing new_metric();

    // The first free handle at or after the seed; none when no fresh handle can
    // be found, which only a drawing with inconsistent stores or handle sets causes.
    std::optional<Handle> next_handle() const;
    // The entities of model space, every paper space and every block, saturating.
    std::uint64_t held_handle_count() const;

    // Adds an entity under a freshly issued handle, creating its layer when missing.
    std::expected<Handle, DocError> add(const Space& space, Common common, EntityKind kind);

    // Model space first, then each paper space; block definitions are not searched.
    const Entity* entity(Handle h) const;
    std::optional<Space> space_of(Handle h) const;
    // Paper spaces are found by an exact comparison of the layout name.
    const EntityStore* space(const Space& s) const;
    EntityStore* space_mut(const Space& s);
    std::shared_ptr<const Entity> remove_entity(Handle h);
    // Runs `change` on the entity wherever it lives; NoEntity when no space holds it.
    template <class F>
        requires std::invocable<F&, Entity&>
    std::expected<void, DocError> modify_entity(Handle h, F&& change);

    // Exact name first, then the first match ignoring ASCII case in name order.
    const Block* block(std::string_view name) const;
    // These compare names ignoring ASCII case; the first match in list order wins.
    Layer* layer_mut(std::string_view name);
    const Layer* layer(std::string_view name) const;
    bool ensure_layer(std::string_view name);
    const TextStyle* text_style(std::string_view name) const;
    const Linetype* linetype(std::string_view name) const;
    const DimStyle* dim_style(std::string_view name) const;
    const Layout* layout(std::string_view name) const;

    // By tab order, the active layout first.
    std::vector<const Layout*> paper_space_layouts() const;

    // The prefix followed by the first number from 1 whose name no block has;
    // none when every number up to MAX_ANONYMOUS is taken.
    std::optional<std::string> anonymous_block_name(std::string_view prefix) const;

    geom::Bounds2 extents(const Space& s) const;
    // Counted for extents: shown, or merely on a layer that is off.
    bool in_extents(const Entity& e) const;
    bool is_visible(const Entity& e) const;

    // Ends an open in-place edit without folding anything back: removes the
    // copies, restores the reference's visibility and clears the edit.
    void end_refedit_discard(const RefEdit& edit);
    // The drawing as saved: this one when no edit is open, else a copy on which
    // the open edit has been discarded.
    CommittedDrawing committed() const;

private:
    EntityStore* store_holding(Handle h);
};

// Either a view of a drawing or a drawing of its own, as committed() gives it.
class CommittedDrawing {
public:
    static CommittedDrawing borrow(const Drawing& d) { return CommittedDrawing{nullptr, &d}; }
    static CommittedDrawing own(Drawing d) {
        auto owned = std::make_unique<Drawing>(std::move(d));
        const Drawing* view = owned.get();
        return CommittedDrawing{std::move(owned), view};
    }

    const Drawing& get() const { return *borrowed_; }
    const Drawing& operator*() const { return *borrowed_; }
    const Drawing* operator->() const { return borrowed_; }
    // True when a copy was made (an edit was open).
    bool is_copy() const { return owned_ != nullptr; }

private:
    CommittedDrawing(std::unique_ptr<Drawing> owned, const Drawing* view)
        : owned_(std::move(owned)), borrowed_(view) {}
    std::unique_ptr<Drawing> owned_;
    const Drawing* borrowed_;
};

template <class F>
    requires std::invocable<F&, Entity&>
std::expected<void, DocError> Drawing::modify_entity(Handle h, F&& change) {
    EntityStore* store = store_holding(h);
    if (store == nullptr || !store->modify(h, change)) return std::unexpected(DocError::no_entity(h));
    return {};
}

}  // namespace quorvane::doc
