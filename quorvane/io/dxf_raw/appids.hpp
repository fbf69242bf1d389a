// Repairs a merged tag stream needs as a whole.
//
// Kept extended data names applications the writer did not register: each of
// them gets an APPID table record, or readers may drop the data. Kept objects
// and re-inserted entities bring handles of their own: the header's handle
// seed is raised above all of them, so that no later handle collides.
#pragma once

#include "ostrel/dxf/tag_list.hpp"
#include "quorvane/io/handle_issuer.hpp"

namespace quorvane::io::dxf_raw {

// Adds an APPID record, under a handle from the write's issuer, for every
// application named by a group 1001 of `tags` that the APPID table lacks (names compared trimmed and
// in ASCII upper case), in name order, and counts them in the table's group 70.
// Without an APPID table or its ENDTAB, nothing changes.
void add_appids(ostrel::dxf::TagList& tags, HandleIssuer& handles);

// Sets "$HANDSEED" above every handle (group 5 or 105) of `tags`, the seed's
// own value included. Without that header variable, nothing changes.
void raise_seed(ostrel::dxf::TagList& tags);

}  // namespace quorvane::io::dxf_raw
