#include "quorvane/engine/spatial.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "ostrel/base/saturate.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/extents.hpp"
#include "quorvane/doc/styles/anno_scale.hpp"

namespace quorvane::engine {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BoxPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<BoxPoint>;
// The data of an entry: the chunk's serial and the entity's index in it.
using Entry = std::pair<Box, std::pair<std::uint32_t, std::uint32_t>>;

struct SpatialIndex::Tree {
    bgi::rtree<Entry, bgi::rstar<16>> rtree;
};

namespace {

constexpr std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t CACHE_SIZE = 4;

std::atomic<std::uint32_t> NEXT_SERIAL{0};

struct Cache {
    std::mutex mutex;
    std::vector<std::shared_ptr<const SpatialIndex>> lru;  // least recently used first
};

Cache& cache() {
    static Cache c;
    return c;
}

bool valid(const geom::Bounds2& b) { return b.min.x <= b.max.x && b.min.y <= b.max.y; }

Box to_box(const geom::Bounds2& b) { return Box{BoxPoint{b.min.x, b.min.y}, BoxPoint{b.max.x, b.max.y}}; }

std::uint32_t sat_u32(std::uint64_t v) { return ostrel::base::sat_int<std::uint32_t>(v); }

bool is_unbounded(const doc::Entity& e) {
    const auto k = e.kind.index();
    return k == doc::EntityKind::RayKind || k == doc::EntityKind::XLineKind;
}

std::shared_ptr<const ChunkIx> build_chunk(const doc::Drawing& d, const doc::EntityStore::ChunkPtr& chunk,
                                           doc::extents::BlockExtentsCache& blocks) {
    auto ix = std::make_shared<ChunkIx>();
    ix->chunk = chunk;
    ix->boxes.reserve(chunk->entities.size());
    for (std::size_t i = 0; i < chunk->entities.size(); ++i) {
        const doc::Entity& e = *chunk->entities[i];
        if (is_unbounded(e)) ix->unbounded.push_back(sat_u32(i));
        ix->boxes.push_back(doc::extents::bounds_of(d, e, 0, false, blocks));
    }
    ix->serial = NEXT_SERIAL.fetch_add(1, std::memory_order_relaxed);
    return ix;
}

template <class Out>
void entries_of(const ChunkIx& c, Out out) {
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        if (valid(c.boxes[i])) *out++ = Entry{to_box(c.boxes[i]), {c.serial, sat_u32(i)}};
}

bool same_chunks(const SpatialIndex& ix, const doc::EntityStore& store) {
    const auto& mine = ix.chunks();
    const auto& theirs = store.chunks();
    if (ix.store().len() != store.len() || mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (mine[i].second->identity() != theirs[i].get()) return false;
    return true;
}

std::shared_ptr<const SpatialIndex> cached(const doc::Drawing& d, const doc::EntityStore& store) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    for (auto it = c.lru.begin(); it != c.lru.end(); ++it) {
        if (!same_chunks(**it, store) || !(*it)->same_context(d)) continue;
        auto hit = *it;
        c.lru.erase(it);
        c.lru.push_back(hit);
        return hit;
    }
    return nullptr;
}

std::shared_ptr<const SpatialIndex> most_recent() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.lru.empty() ? nullptr : c.lru.back();
}

void remember(std::shared_ptr<const SpatialIndex> ix) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    while (c.lru.size() >= CACHE_SIZE) c.lru.erase(c.lru.begin());
    c.lru.push_back(std::move(ix));
}

}  // namespace

SpatialIndex::SpatialIndex() : tree_(std::make_unique<Tree>()) {}
SpatialIndex::~SpatialIndex() = default;

SpatialContext SpatialContext::of(const doc::Drawing& d) {
    SpatialContext c;
    c.blocks.reserve(d.blocks.size());
    for (const auto& [name, block] : d.blocks) c.blocks.emplace_back(name, block);
    c.dim_styles = d.dim_styles;
    c.dimscale = d.header.f64("DIMSCALE", 1.0);
    c.anno = spatial::anno_key(d);
    for (const doc::Layer& l : d.layers)
        if (!l.on || l.frozen) c.hidden_layers.push_back(l.name);
    return c;
}

bool SpatialIndex::same_context(const doc::Drawing& d) const {
    const SpatialContext& c = context_;
    if (c.blocks.size() != d.blocks.size()) return false;
    std::size_t i = 0;
    for (const auto& [name, block] : d.blocks) {
        if (c.blocks[i].first != name || c.blocks[i].second != block) return false;
        ++i;
    }
    if (c.dimscale != d.header.f64("DIMSCALE", 1.0) || c.dim_styles != d.dim_styles) return false;
    if (!(c.anno == spatial::anno_key(d))) return false;
    i = 0;
    for (const doc::Layer& l : d.layers) {
        if (l.on && !l.frozen) continue;
        if (i == c.hidden_layers.size() || c.hidden_layers[i] != l.name) return false;
        ++i;
    }
    return i == c.hidden_layers.size();
}

std::vector<SpatialIndex::Position> SpatialIndex::query(const geom::Bounds2& w, bool unbounded) const {
    std::vector<Position> out;
    const bool usable = valid(w) && std::isfinite(w.min.x) && std::isfinite(w.min.y) && std::isfinite(w.max.x) &&
                        std::isfinite(w.max.y);
    if (usable && !tree_->rtree.empty()) {
        constexpr double BIG = std::numeric_limits<double>::max();
        double width = w.max.x - w.min.x, height = w.max.y - w.min.y;
        if (std::isinf(width)) width = BIG;
        if (std::isinf(height)) height = BIG;
        const double t = 1e-12 * (std::fabs(w.min.x) + std::fabs(w.min.y) + std::fabs(w.max.x) + std::fabs(w.max.y)) +
                         1e-9 * (width + height) + 1e-300;
        const Box grown{BoxPoint{w.min.x - t, w.min.y - t}, BoxPoint{w.max.x + t, w.max.y + t}};
        if (bg::intersects(tree_->rtree.bounds(), grown)) {
            for (auto it = tree_->rtree.qbegin(bgi::intersects(grown)); it != tree_->rtree.qend(); ++it) {
                const auto base = base_of_serial_.find(it->second.first);
                if (base != base_of_serial_.end()) out.push_back(base->second + it->second.second);
            }
        }
    }
    if (unbounded) out.insert(out.end(), unbounded_.begin(), unbounded_.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

geom::Bounds2 SpatialIndex::box(Position p) const {
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), p,
                               [](Position v, const auto& pair) { return v < pair.first; });
    if (it == chunks_.begin()) return geom::Bounds2::empty();
    const auto& [base, ix] = *std::prev(it);
    const std::size_t at = p - base;
    return at < ix->size() ? ix->boxes[at] : geom::Bounds2::empty();
}

std::shared_ptr<const SpatialIndex> build_index(const doc::Drawing& d, const doc::EntityStore& store,
                                                const SpatialIndex* previous) {
    std::unordered_map<const void*, std::shared_ptr<const ChunkIx>> reusable;
    if (previous != nullptr)
        for (const auto& [base, ix] : previous->chunks_) reusable.emplace(ix->identity(), ix);

    std::shared_ptr<SpatialIndex> ix(new SpatialIndex());
    ix->store_ = store;
    doc::extents::BlockExtentsCache blocks;
    std::unordered_set<std::uint32_t> reused_serials;
    std::uint64_t base = 0;
    for (const auto& chunk : store.chunks()) {
        std::shared_ptr<const ChunkIx> c;
        if (auto it = reusable.find(chunk.get()); it != reusable.end() && it->second->size() == chunk->entities.size()) {
            c = it->second;
            reused_serials.insert(c->serial);
        } else {
            c = build_chunk(d, chunk, blocks);
        }
        ix->chunks_.emplace_back(sat_u32(base), c);
        base = std::min<std::uint64_t>(base + chunk->entities.size(), U32_MAX);
    }

    const std::size_t total = std::max<std::size_t>(ix->chunks_.size(), 1);
    ix->reused_ = reused_serials.size();
    ix->patched_ = previous != nullptr && 2 * ix->reused_ >= total;
    if (ix->patched_) {
        ix->tree_->rtree = previous->tree_->rtree;
        std::vector<Entry> gone;
        for (const auto& [b, old] : previous->chunks_)
            if (!reused_serials.contains(old->serial)) entries_of(*old, std::back_inserter(gone));
        for (const Entry& e : gone) ix->tree_->rtree.remove(e);
        for (const auto& [b, c] : ix->chunks_)
            if (!reused_serials.contains(c->serial)) {
                std::vector<Entry> fresh;
                entries_of(*c, std::back_inserter(fresh));
                ix->tree_->rtree.insert(fresh.begin(), fresh.end());
            }
    } else {
        std::vector<Entry> all;
        all.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(store.len(), 1ULL << 28)));
        for (const auto& [b, c] : ix->chunks_) entries_of(*c, std::back_inserter(all));
        ix->tree_->rtree = bgi::rtree<Entry, bgi::rstar<16>>(all.begin(), all.end());  // packed bulk load
    }

    for (const auto& [b, c] : ix->chunks_) {
        ix->base_of_serial_.emplace(c->serial, b);
        for (std::uint32_t local : c->unbounded)
            ix->unbounded_.push_back(sat_u32(static_cast<std::uint64_t>(b) + local));
    }
    ix->context_ = SpatialContext::of(d);
    return ix;
}

namespace spatial {

AnnoKey anno_key(const doc::Drawing& d) {
    AnnoKey key;
    const doc::AnnoScale s = doc::current_anno_scale(d);
    const double f = s.drawing_units / s.paper_units;
    const bool usable = std::isfinite(s.paper_units) && std::isfinite(s.drawing_units) && s.paper_units > 0.0 &&
                        s.drawing_units > 0.0 && std::isfinite(f) && f > 0.0;
    key.factor = usable ? f : 1.0;
    const doc::HVal* all = d.header.get("ANNOALLVISIBLE");
    key.all_visible = all == nullptr || all->as_i64() != std::optional<std::int64_t>{0};
    return key;
}

std::shared_ptr<const SpatialIndex> index_store(const doc::Drawing& d, const doc::EntityStore& store) {
    if (auto hit = cached(d, store)) return hit;
    auto previous = most_recent();
    if (previous && !previous->same_context(d)) previous.reset();
    auto built = build_index(d, store, previous.get());
    remember(built);
    return built;
}

std::shared_ptr<const SpatialIndex> index(const doc::Drawing& d, const doc::Space& space) {
    const doc::EntityStore* store = &d.model;
    if (!space.is_model()) {
        const auto it = std::ranges::find_if(d.layouts, [&](const doc::Layout& l) { return l.name == *space.layout; });
        if (it == d.layouts.end()) return nullptr;
        store = &it->paper;
    }
    if (store->len() < SPATIAL_MIN_ENTITIES) return nullptr;
    return index_store(d, *store);
}

}  // namespace spatial
}  // namespace quorvane::engine
