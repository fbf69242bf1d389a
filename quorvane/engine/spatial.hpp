// The spatial index of one space's entity extents: one box per entity in an
// R-tree, answering which draw-order positions meet a window. Picking,
// selection windows, object snaps and tracking ask it in spaces of 256
// entities or more instead of testing every entity.
//
// An index never changes once built. Entity stores keep their entities in
// shared chunks that are copied when they change, so a chunk still shared with
// an older version of the drawing is the same chunk at the same address and
// its boxes are still good: a new index reuses the boxes of every unchanged
// chunk of the last one and patches its tree while at least half the chunks
// are unchanged (bulk-loading a fresh tree otherwise). The four most recently
// used indexes are cached for the whole process; any thread may ask.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorvane/doc/store/block.hpp"
#include "quorvane/doc/store/space.hpp"
#include "quorvane/doc/store/store.hpp"
#include "quorvane/doc/styles/dimstyle.hpp"
#include "quorvane/geom/bounds.hpp"

namespace quorvane::doc {
class Drawing;
}

namespace quorvane::engine {

// Spaces with fewer entities than this are scanned instead.
inline constexpr std::uint64_t SPATIAL_MIN_ENTITIES = 256;

// The boxes of one store chunk, in chunk order.
struct ChunkIx {
    doc::EntityStore::ChunkPtr chunk;  // keeps the entities and the identity alive
    std::vector<geom::Bounds2> boxes;  // empty boxes for entities without extents
    std::vector<std::uint32_t> unbounded;  // local indices of rays and construction lines
    std::uint32_t serial = 0;

    const void* identity() const { return chunk.get(); }
    std::size_t size() const { return boxes.size(); }
};

// The drawing-wide settings that extents depend on.
struct AnnoKey {
    double factor = 1.0;  // drawing units per paper unit of the current annotation scale
    bool all_visible = true;
    bool operator==(const AnnoKey&) const = default;
};

struct SpatialContext {
    std::vector<std::pair<std::string, std::shared_ptr<const doc::Block>>> blocks;  // in name order
    std::vector<doc::DimStyle> dim_styles;
    double dimscale = 1.0;
    AnnoKey anno;
    std::vector<std::string> hidden_layers;  // off or frozen, in table order

    static SpatialContext of(const doc::Drawing& d);
};

class SpatialIndex {
public:
    using Position = std::uint32_t;
    struct Tree;  // the R-tree, kept out of this header

    ~SpatialIndex();

    // Ascending positions, without duplicates, whose boxes meet the window
    // (grown by a hair); with `unbounded`, every ray and construction line too.
    std::vector<Position> query(const geom::Bounds2& window, bool unbounded) const;
    bool same_context(const doc::Drawing& d) const;

    // (base, boxes) per chunk in store order; a position p belongs to the last
    // pair whose base is not above p.
    const std::vector<std::pair<Position, std::shared_ptr<const ChunkIx>>>& chunks() const { return chunks_; }
    const doc::EntityStore& store() const { return store_; }
    // The box of a position, taken from its chunk; empty past the end.
    geom::Bounds2 box(Position p) const;
    // How many chunks this index took over from an earlier one, and whether its
    // tree was patched rather than bulk-loaded.
    std::size_t reused_chunks() const { return reused_; }
    bool patched() const { return patched_; }

private:
    friend std::shared_ptr<const SpatialIndex> build_index(const doc::Drawing&, const doc::EntityStore&,
                                                           const SpatialIndex*);
    SpatialIndex();

    doc::EntityStore store_;
    std::vector<std::pair<Position, std::shared_ptr<const ChunkIx>>> chunks_;
    std::unique_ptr<Tree> tree_;
    std::unordered_map<std::uint32_t, Position> base_of_serial_;
    std::vector<Position> unbounded_;
    SpatialContext context_;
    std::size_t reused_ = 0;
    bool patched_ = false;
};

namespace spatial {

// The index of a space; none for a missing layout (names compared exactly)
// or a space of fewer than SPATIAL_MIN_ENTITIES entities.
std::shared_ptr<const SpatialIndex> index(const doc::Drawing& d, const doc::Space& space);
// The index of one of the drawing's stores, from the cache when it still fits.
std::shared_ptr<const SpatialIndex> index_store(const doc::Drawing& d, const doc::EntityStore& store);
AnnoKey anno_key(const doc::Drawing& d);

}  // namespace spatial
}  // namespace quorvane::engine
