// The steps of the audit pass, in the order `repair` runs them; each appends
// its findings to the list it is given.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ostrel/base/ascii.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/audit/report.hpp"

namespace quorvane::engine::audit {

using Findings = std::vector<Issue>;

// Names match when equal after folding the ASCII letters A to Z; nothing is trimmed.
std::unordered_set<std::string> lowered_names(const auto& records) {
    std::unordered_set<std::string> out;
    for (const auto& r : records) out.insert(ostrel::base::to_ascii_lower(r.name));
    return out;
}

void required_entries(doc::Drawing& d, Findings& out);
void layer_linetypes(doc::Drawing& d, Findings& out);
void style_text_styles(doc::Drawing& d, Findings& out);
void current_names(doc::Drawing& d, Findings& out);
void handle_seed(doc::Drawing& d, Findings& out);

void geometry_and_handles(doc::Drawing& d, Findings& out);
void missing_blocks(doc::Drawing& d, Findings& out);
void missing_layers(doc::Drawing& d, Findings& out);
// Steps 10 and 11: references of every object, then their summary.
void references(doc::Drawing& d, Findings& out);

void block_cycles(doc::Drawing& d, Findings& out);
void groups_and_constraints(doc::Drawing& d, Findings& out);

}  // namespace quorvane::engine::audit
