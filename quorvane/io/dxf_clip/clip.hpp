// Clip boundaries of block references in DXF files. A file keeps a reference's
// clip as a SPATIAL_FILTER object under the reference's extension dictionary
// (with an extra record for an inverted clip). The model keeps it as the
// reference's ClipBoundary and those objects as kept foreign records, so:
//   - before saving, `prepare` gives a copy of the drawing whose kept records
//     carry a fresh filter for every clipped reference;
//   - after opening, `read` turns every usable filter into its reference's clip
//     and drops the filter's objects, so that a later save does not write them
//     twice. Filters it cannot use stay kept and are written back as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/store/foreign.hpp"
#include "quorvane/doc/entities/xclip.hpp"
#include "quorvane/geom/mat.hpp"

namespace quorvane::io::dxf_clip {

using Index = std::unordered_map<doc::Handle, std::size_t>;

// The drawing with filter objects for its clipped references; none when no
// reference has a clip that can be written. The drawing itself is not changed.
std::optional<doc::Drawing> prepare(const doc::Drawing& drawing);
// Sets the clips of references whose filters are usable and forgets those filters.
void read(doc::Drawing& drawing);

// An empty dictionary object with the given handle and owner.
doc::ForeignObject dictionary(doc::Handle handle, doc::Handle owner);
// Kept-object positions by handle; the first of equal handles counts.
Index index(std::span<const doc::ForeignObject> objects);
// Detaches the reference's filter from its extension dictionary and adds every
// object of it (and the dictionary itself once empty) to `forgotten`.
void forget(doc::Foreign& foreign, const Index& idx, doc::Handle reference, std::set<doc::Handle>& forgotten);
// The first tag of the code, trimmed, as a finite real.
std::optional<double> number(std::span<const doc::RawTag> tags, std::int32_t code);
// Exactly `count` boundary points of 10/20 pairs; none when count is above 4096.
std::optional<std::vector<geom::Vec2>> vertices(std::span<const doc::RawTag> tags, std::uint64_t count);
// The plane transform of a 3x4 matrix given row by row; none when it is not one.
std::optional<geom::Mat3> matrix_2d(std::span<const double, 12> m);
// The clip that the reference's kept filter describes, when usable.
std::optional<doc::ClipBoundary> parse_filter(const doc::Foreign& foreign, const Index& idx, doc::Handle reference);
// The points of a valid inverted-clip record of the filter object.
std::optional<std::vector<geom::Vec2>> roundtrip(const doc::Foreign& foreign, const Index& idx,
                                                 const doc::ForeignObject& filter);

}  // namespace quorvane::io::dxf_clip
