#include "quorvane/exporter/output.hpp"

#include <algorithm>

namespace quorvane::exporter {

std::string truncated_warning() {
    return "The drawing holds more detail than one output can draw; the output was cut short and is incomplete.";
}

void note_truncated(Output& out, bool truncated) {
    if (!truncated) return;
    const std::string w = truncated_warning();
    if (std::find(out.warnings.begin(), out.warnings.end(), w) == out.warnings.end()) out.warnings.push_back(w);
}

}  // namespace quorvane::exporter
