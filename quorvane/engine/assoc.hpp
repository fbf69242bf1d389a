// Keeping associative dimensions attached to their geometry after every command
// that changed the drawing: each attachment's point follows the line, arc,
// circle, point or polyline it sits on, and a dimension whose geometry moved as
// a whole follows it rigidly. Attachments whose geometry is gone are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine {
class Session;
}

namespace quorvane::engine::assoc {

// The after-command step: brings the active document's dimensions up to date
// with what the command changed since `before`. Nothing happens when the active
// document is not `expected_doc` (when given) or its drawing is still `before`.
void after_command(Session& s, const std::shared_ptr<const doc::Drawing>& before,
                   std::optional<std::uint64_t> expected_doc);
// Replaces every dimension whose attachments moved; answers how many.
std::size_t update(std::shared_ptr<const doc::Drawing>& drawing, const doc::Drawing& before);
doc::Dimension recompute(const doc::Dimension& present, const doc::Dimension* old, const doc::Drawing& before,
                         const doc::Drawing& after);
// The point of an attachment on an entity's geometry; none when the kind gives none.
std::optional<geom::Vec2> snap_on(const doc::Drawing& d, const doc::EntityKind& kind, const doc::AssocSnap& snap);
// The dimension point a key drives: "p13" to "p16" and "defpt"; none for others ("text" included).
geom::Vec3* def_point_mut(doc::Dimension& dim, std::string_view key);

// Where a dimension may attach on one entity, in the entity's fixed order.
struct Candidate {
    doc::AssocSnap snap;
    geom::Vec2 point;
};
std::vector<Candidate> candidates(const doc::EntityKind& kind);

using Found = std::pair<doc::Handle, doc::AssocSnap>;
// The best attachment for a point in a space: within the point's tolerance, the
// lowest rank (ends before centres before midpoints), the first met on ties.
std::optional<Found> find_snap(const doc::Drawing& d, const doc::Space& space, geom::Vec2 p);

// The same search through a list sorted by x, built once for many dimensions.
class SnapIndex {
public:
    SnapIndex(const doc::Drawing& d, const doc::Space& space);
    std::optional<Found> find(geom::Vec2 p) const;
    std::vector<doc::DimAssoc> auto_assoc(const std::vector<std::pair<std::string, geom::Vec2>>& points) const;

private:
    struct Entry {
        geom::Vec2 point;
        std::uint32_t rank = 0;
        std::uint64_t sequence = 0;
        doc::Handle handle;
        doc::AssocSnap snap;
    };
    std::vector<Entry> entries_;
};

// Named dimension points turned into attachments; points without a hit are left out.
std::vector<doc::DimAssoc> auto_assoc(const doc::Drawing& d, const doc::Space& space,
                                      const std::vector<std::pair<std::string, geom::Vec2>>& points);
// The attachments of a whole dimension, by its kind.
std::vector<doc::DimAssoc> reassociate(const doc::Drawing& d, const doc::Space& space, const doc::Dimension& dim);
// An attachment moved onto one of the pieces a cut entity became (the first piece keeps its handle).
std::optional<doc::DimAssoc> on_piece(const doc::Drawing& d, const doc::EntityKind& old,
                                      const std::vector<doc::Handle>& pieces, const doc::DimAssoc& a);
// Re-points every dimension attached to the cut entity onto its pieces.
void follow_pieces(doc::Drawing& d, const doc::EntityKind& old, const std::vector<doc::Handle>& pieces);

}  // namespace quorvane::engine::assoc
