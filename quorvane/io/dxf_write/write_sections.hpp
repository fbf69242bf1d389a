// The records the writing driver writes itself: the HEADER frame with its
// fixed variables, the BLOCK_RECORD table, the BLOCKS and ENTITIES sections,
// and the passes that rewrite single tags of the finished list.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/plan.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::sections {

// The HEADER section; returns the position of the "$HANDSEED" value tag.
std::size_t header_section(TagWriter& w, const doc::Drawing& drawing, const geom::Bounds2& extents, Version release);
// The BLOCK_RECORD table, closed with ENDTAB and the end of TABLES.
void block_record_table(TagWriter& w, const plan::WritePlan& plan);
// Gives generated entities without a handle one, in list order.
void number_generated(TagWriter& w, plan::WritePlan& plan);
// The generated entities get their handles once the user blocks are written.
void blocks_section(TagWriter& w, const doc::Drawing& drawing, plan::WritePlan& plan, const ctx::WriteContext& c);
void entities_section(TagWriter& w, const doc::Drawing& drawing, const plan::WritePlan& plan, const ctx::WriteContext& c);

// Copies every tag into a new list, letting `edit` replace it: `edit` gets the
// tag and either appends what stands for it to the output and returns true,
// or returns false to have the tag copied as it is.
using TagEdit = std::function<bool(const Tag&, TagList& out)>;
void rebuild(TagList& tags, const TagEdit& edit);
// Appends a copy of `tag` whose text lives in `out`.
void copy_tag(TagList& out, const Tag& tag);

}  // namespace quorvane::io::dxf_write::sections
