#include "dravix/entities/hatch_pattern.hpp"

#include <cmath>

namespace dravix {
namespace {

// Position of the first Point at brace depth 0; a stray "}" at depth 0 keeps it 0.
std::optional<std::size_t> first_top_level_point(const std::vector<XDataValue>& values) {
    int depth = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& v = values[i];
        if (v.is_open()) ++depth;
        else if (v.is_close()) depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0 && v.tag == XDataValue::Tag::Point) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<double, double>> stored_pattern_origin(const ExtendedData& xdata) {
    const auto* acad = xdata.get_record("ACAD");
    if (!acad) return std::nullopt;
    auto at = first_top_level_point(acad->values);
    if (!at) return std::nullopt;
    const auto& p = std::get<XDataValue::Point3>(acad->values[*at].payload);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return std::nullopt;
    return std::pair{p[0], p[1]};
}

bool record_pattern_origin(ExtendedData& xdata, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    ExtendedDataRecord record("ACAD");
    if (const auto* acad = xdata.get_record("ACAD")) record.values = acad->values;
    auto point = XDataValue::point(x, y, 0);
    if (auto at = first_top_level_point(record.values)) record.values[*at] = point;
    else record.values.push_back(point);
    xdata.upsert_record(std::move(record));
    return true;
}

bool set_pattern_origin(ExtendedData& xdata, std::vector<HatchPatternLine>& lines, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    auto old = stored_pattern_origin(xdata).value_or(std::pair{0.0, 0.0});
    double dx = x - old.first, dy = y - old.second;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    for (const auto& l : lines)
        if (!std::isfinite(l.base_x + dx) || !std::isfinite(l.base_y + dy)) return false;
    for (auto& l : lines) l.base_x += dx, l.base_y += dy;
    return record_pattern_origin(xdata, x, y);
}

}  // namespace dravix
