// What a save leaves out of the file it writes.
//
// Entities the model keeps unread are written back from their kept records,
// but not every one can be: a release from 2013 on holds a solid's, region's
// or body's modeller geometry only in its data-store section, so one that
// carries it as text in its own record has no place in such a file; a record
// whose type would break the file's structure is never written. The writer
// reports these, so that the application can ask before a lossy save.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::io::dxf_write {

namespace plan {
struct WritePlan;
}

// Upper-case record type -> how many records of that type a save left out.
using Dropped = std::map<std::string, std::uint64_t>;

// The kept entities of the spaces and the written blocks of `drawing` whose
// handle no record of `tags` (the finished file) carries. The blocks of
// external references are not counted: they are saved with their own files.
Dropped dropped_records(std::span<const ostrel::dxf::Tag> tags, const doc::Drawing& drawing,
                        const plan::WritePlan& plan);

}  // namespace quorvane::io::dxf_write
