// What an export or a plot gives back: the file's bytes and what the user has
// to be told about them. A display list cut short by the renderer's point
// budget makes the output incomplete; that is reported, never passed as a
// complete file.
#pragma once

#include <string>
#include <vector>

namespace quorvane::exporter {

struct Output {
    std::string bytes;
    std::vector<std::string> warnings;
};

// The warning of an output made from a display list the renderer cut short.
std::string truncated_warning();

// Adds the truncation warning once.
void note_truncated(Output& out, bool truncated);

}  // namespace quorvane::exporter
