#include "quorvane/engine/audit/repair.hpp"

#include "quorvane/engine/audit/steps.hpp"

namespace quorvane::engine::audit {

std::vector<Issue> repair(doc::Drawing& d) {
    Findings out;
    // Tables first, so the entries they create satisfy every later step; the
    // seed before the objects, so their fresh handles lie above all in use.
    required_entries(d, out);
    layer_linetypes(d, out);
    style_text_styles(d, out);
    current_names(d, out);
    handle_seed(d, out);
    geometry_and_handles(d, out);
    missing_blocks(d, out);
    missing_layers(d, out);
    references(d, out);
    block_cycles(d, out);
    groups_and_constraints(d, out);
    return out;
}

}  // namespace quorvane::engine::audit
