// What the plain and the paragraph layout of multiline text share once their lines are
// built: the sanitised parameters, the attachment point, and the emitter that shapes
// segments within the geometry bound, maps them into drawing coordinates and collects
// them into pieces of one colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/fonts/mtext_layout.hpp"

namespace quorvane::fonts::mtext::detail {

// Parameters with every unusable value replaced.
struct Sane {
    double height = 1.0;
    double ref_width = 0.0;
    double rotation = 0.0;
    double spacing = 1.0;
    double width_factor = 1.0;
    double oblique = 0.0;
    std::uint8_t attachment = 1;
};

Sane sanitize(const MTextParams& p);
// The base format of the contents: the style's font at the base size, no colour.
Fmt base_format(const MTextParams& p, const Sane& s);

// Row (0 top, 1 middle, 2 bottom) and column (0 left, 1 centre, 2 right) of an attachment.
inline int attach_row(std::uint8_t a) { return (a - 1) / 3; }
inline int attach_col(std::uint8_t a) { return (a - 1) % 3; }

// Text-space line pitch factor: a line advances 5/3 of its height at spacing 1.
inline constexpr double PITCH = 5.0 / 3.0;

class Emitter {
public:
    Emitter(const std::vector<Fmt>& formats, Vec2 insertion, double rotation);

    // Shapes a segment at x on its line and adds it moved by `offset` (text space), unless
    // the geometry bound is spent.
    void add(double x, const Seg& seg, std::size_t fmt, Vec2 offset);
    // The layout with the line texts and the frame rectangle (text space corners).
    MTextLayout finish(std::vector<std::string> line_texts, Vec2 frame_a, Vec2 frame_b) &&;

private:
    Vec2 map(Vec2 q) const;

    const std::vector<Fmt>& formats_;
    Vec2 insertion_;
    double cos_ = 1.0;
    double sin_ = 0.0;
    std::size_t budget_;
    MTextLayout out_;
};

}  // namespace quorvane::fonts::mtext::detail
