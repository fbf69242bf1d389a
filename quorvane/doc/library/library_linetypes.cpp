#include "quorvane/doc/library/library_linetypes.hpp"

#include <string>
#include <utility>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/library/library_data.hpp"
#include "quorvane/doc/library/library_units.hpp"

namespace quorvane::doc::library {
namespace {

Linetype build(const data::LinetypeRow& row) {
    Linetype lt = Linetype::simple(std::string(row.name), std::string(row.description), row.lengths);
    for (const data::DashText& t : row.texts) {
        DashElement& e = lt.pattern.at(t.element);
        e.text = std::string(t.text);
        e.style = std::string(t.style);
        e.scale = t.scale;
        e.rotation = t.rotation;
        e.offset_x = t.x_offset;
        e.offset_y = t.y_offset;
    }
    return lt;
}

// The scale of a plain element is a factor, not a length, so it stays 1.0;
// only a text height or shape size is a length.
Linetype to_metric(Linetype lt) {
    for (DashElement& e : lt.pattern) {
        e.length *= kMmPerInch;
        e.offset_x *= kMmPerInch;
        e.offset_y *= kMmPerInch;
        if (e.text || e.shape) e.scale *= kMmPerInch;
    }
    return lt;
}

}  // namespace

std::vector<Linetype> standard_linetypes() {
    std::vector<Linetype> out;
    out.reserve(data::LINETYPES.size());
    for (const auto& row : data::LINETYPES) out.push_back(build(row));
    return out;
}

std::vector<Linetype> standard_linetypes_for(const Drawing& drawing) {
    std::vector<Linetype> out = standard_linetypes();
    if (is_metric(drawing.header))
        for (Linetype& lt : out) lt = to_metric(std::move(lt));
    return out;
}

}  // namespace quorvane::doc::library
