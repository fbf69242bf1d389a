// The state of one SVG import: the drawing being filled, the transform and
// layer of the shape at hand, and the budgets that bound what any input can
// make the import build.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <vector>

#include "ostrel/svg/neutral_document.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/polyline.hpp"

namespace quorvane::io::svg_read {

namespace nd = ostrel::svg::neutral_document;

inline constexpr std::uint64_t MAX_ENTITIES = 500'000;
inline constexpr std::uint64_t GEOMETRY_BUDGET = 8'000'000;
inline constexpr std::size_t MAX_RUN = 100'001;
inline constexpr std::size_t MAX_CHAIN = 99'999;  // a cubic is refused at this many points

// The kinds of content left out, in the order the note lists them.
enum class LeftOut : std::uint8_t { Text, Image, Use, Style, RoundedRect };

class Parser {
public:
    Parser();

    // Walks the text, filling the drawing; the first error met ends the walk.
    std::expected<void, std::string> parse(std::string_view text);
    doc::Drawing take() { return std::move(drawing_); }

    // Handlers of the walk's events.
    std::expected<void, std::string> on_layer(const std::string& name);
    std::expected<void, std::string> on_shape(const nd::Shape& shape);

    // A circle or ellipse from its centre and radii in the shape's units.
    std::expected<void, std::string> add_rounded(double cx, double cy, double rx, double ry);
    // The subpaths of a path.
    std::expected<void, std::string> map_shape(const std::vector<nd::Subpath>& subpaths);
    // Adds one entity under the limits; geometry that is not finite is dropped and counted.
    std::expected<void, std::string> add(doc::EntityKind kind);

    std::vector<std::string> notes() const;

    geom::Vec2 map(double x, double y) const { return {m_.map_x(x, y), m_.map_y(x, y)}; }
    const ostrel::svg::Matrix& transform() const { return m_; }

private:
    std::expected<void, std::string> map_subpath(const nd::Subpath& sp, bool conformal, double scale, bool flipped);
    // A circular arc as the bulge of the run's last vertex; r is its radius in
    // the drawing and ccw its direction there.
    void bulge_arc(std::vector<geom::PolyVertex>& run, geom::Vec2& pen, nd::Point& at,
                   const ostrel::svg::path_data::Segment::Arc& arc, double r, bool ccw) const;
    // Any other arc as a run of points within a fixed tolerance.
    void tessellate_arc(std::vector<geom::PolyVertex>& run, geom::Vec2& pen, nd::Point& at,
                        const ostrel::svg::path_data::Segment::Arc& arc) const;

    doc::Drawing drawing_;
    ostrel::svg::Matrix m_;
    std::string layer_ = "0";
    std::uint64_t entities_ = 0;
    std::uint64_t budget_ = GEOMETRY_BUDGET;
    std::array<std::uint64_t, 5> left_out_{};
    std::uint64_t invalid_ = 0;
    int next_color_ = 1;
    // Announced layer names to the record that holds them: a name differing
    // only in letter case from an existing layer shares its record.
    std::map<std::string, std::string, std::less<>> layer_records_;
};

}  // namespace quorvane::io::svg_read
