#include "quorvane/doc/library/library_patterns.hpp"

#include <utility>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_data.hpp"
#include "quorvane/doc/library/library_units.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc::library {
namespace {

HatchPattern build(const data::PatternRow& row) {
    HatchPattern p{row.name, row.description, {}};
    p.lines.reserve(row.lines.size());
    for (const data::PatternLineRow& l : row.lines)
        p.lines.push_back(PatternLine{l.angle,
                                      {l.origin_x, l.origin_y},
                                      {l.delta_x, l.delta_y},
                                      {l.dashes.begin(), l.dashes.end()}});
    return p;
}

HatchPattern to_metric(HatchPattern p) {
    for (PatternLine& l : p.lines) {
        for (double& v : l.origin) v *= kMmPerInch;
        for (double& v : l.delta) v *= kMmPerInch;
        for (double& v : l.dashes) v *= kMmPerInch;
    }
    return p;
}

}  // namespace

std::vector<HatchPattern> standard_patterns() {
    std::vector<HatchPattern> out;
    out.reserve(data::PATTERNS.size());
    for (const auto& row : data::PATTERNS) out.push_back(build(row));
    return out;
}

std::optional<HatchPattern> pattern(std::string_view name) {
    for (const auto& row : data::PATTERNS)
        if (names_equal(row.name, name)) return build(row);
    return std::nullopt;
}

std::optional<HatchPattern> pattern_for(const Drawing& drawing, std::string_view name) {
    std::optional<HatchPattern> p = pattern(name);
    if (p && is_metric(drawing.header)) p = to_metric(std::move(*p));
    return p;
}

}  // namespace quorvane::doc::library
