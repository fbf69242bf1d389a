// Putting the kept records of a drawing back into the tags the DXF writer
// produced for it.
//
// The writer writes what the model holds. What the drawing kept unread from the
// file it came from (objects of other applications, classes, extension
// dictionaries, reactors, extended data of foreign applications, entities of
// unknown kind) is merged in here: kept objects that still hang from something
// written go in under fresh handles, and every handle inside kept data is
// re-pointed at what it means in the new file. Nothing fails or is reported;
// what cannot be placed is left out.
#pragma once

#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_raw/assemble.hpp"
#include "quorvane/io/handle_issuer.hpp"

namespace quorvane::io::dxf_raw {

// Merges the drawing's kept records into `tags`, the complete written stream
// ending with "EOF". `added_reactors` are the reactors the writer adds to
// entities; `modeler_in_data_store` is set for release 2013 and later, which
// keep modeller geometry in the data-store section. When the drawing keeps
// nothing, `tags` stay exactly as they are. New handles come from `handles`,
// the issuer the writer wrote `tags` with.
void finish(ostrel::dxf::TagList& tags, const doc::Drawing& drawing, const AddedReactors& added_reactors,
            bool modeler_in_data_store, HandleIssuer& handles);

}  // namespace quorvane::io::dxf_raw
