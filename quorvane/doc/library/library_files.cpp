#include "quorvane/doc/library/library_files.hpp"

#include <utility>

#include "quorvane/doc/library/library_linetypes.hpp"

namespace quorvane::doc::library::files {
namespace {

namespace lp = ostrel::linpat;

// The parser drops shape elements, so no element from a file has a shape.
DashElement element_from(lp::LinDashElement e) {
    DashElement out;
    out.length = e.length;
    out.text = std::move(e.text);
    out.style = std::move(e.style);
    out.scale = e.scale;
    out.rotation = e.rotation;
    out.offset_x = e.x_offset;
    out.offset_y = e.y_offset;
    out.flags = e.absolute_rotation ? kDashAbsoluteRotation : 0;
    return out;
}

PatternLine line_from(lp::PatLineFamily f) {
    return PatternLine{f.angle, {f.x_origin, f.y_origin}, {f.delta_x, f.delta_y}, std::move(f.dashes)};
}

}  // namespace

LinFile linetypes_from(lp::Parsed<lp::LinDefinition> parsed) {
    LinFile out;
    out.linetypes.reserve(parsed.definitions.size());
    for (lp::LinDefinition& d : parsed.definitions) {
        Linetype lt{std::move(d.name), std::move(d.description), {}};
        lt.pattern.reserve(d.elements.size());
        for (lp::LinDashElement& e : d.elements) lt.pattern.push_back(element_from(std::move(e)));
        out.linetypes.push_back(std::move(lt));
    }
    out.warnings = std::move(parsed.warnings);
    return out;
}

PatFile patterns_from(lp::Parsed<lp::PatDefinition> parsed) {
    PatFile out;
    out.patterns.reserve(parsed.definitions.size());
    for (lp::PatDefinition& d : parsed.definitions) {
        UserPattern p{std::move(d.name), std::move(d.description), {}};
        p.lines.reserve(d.families.size());
        for (lp::PatLineFamily& f : d.families) p.lines.push_back(line_from(std::move(f)));
        out.patterns.push_back(std::move(p));
    }
    out.warnings = std::move(parsed.warnings);
    return out;
}

}  // namespace quorvane::doc::library::files
