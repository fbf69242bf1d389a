// The interpreter of SHX shape programs: the byte code that moves a pen over a
// grid to draw one character (vectors, displacements, arcs, scale changes, a
// position stack and calls of other shapes). It returns the strokes in shape
// units and the pen's end position, which text layout uses as the advance.
//
// Programs come from font files, so every run is bounded: nesting depth,
// instruction count, point count, stack depth and coordinate range. A program
// that reaches a limit gives no outline at all rather than a partial one, so a
// broken glyph is never drawn half-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ostrel::shx::program {

inline constexpr int MAX_DEPTH = 15;
inline constexpr std::uint64_t MAX_INSTRUCTIONS = 200'000;
inline constexpr std::uint64_t MAX_POINTS = 50'000;
inline constexpr std::size_t MAX_STACK = 64;
inline constexpr double MAX_COORD = 1e7;

// What the interpreter needs of a font; the font kind only changes how a
// subshape call encodes its code.
class Font {
public:
    virtual ~Font() = default;
    virtual std::uint8_t kind() const = 0;
    virtual bool dual() const = 0;
    virtual double above() const = 0;
    virtual double char_width() const = 0;
    virtual std::optional<std::span<const std::uint8_t>> program(std::uint16_t code) const = 0;
};

struct Point {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point&) const = default;
};

using Polyline = std::vector<Point>;

struct Outline {
    std::vector<Polyline> polylines;  // each with at least 2 points
    Point end;                         // the pen's final position
};

// The state of one outline; the counters are shared by the top-level program
// and every subshape it calls.
class Pen {
public:
    Pen(const Font& font, bool vertical) : font_(font), vertical_(vertical) {}

    // Runs the program of code at the given nesting depth (0 at the top).
    bool run(std::uint16_t code, int depth);
    // Moves to p, drawing when the pen is down.
    bool to(Point p);
    // Ends the current polyline; one of fewer than 2 points is dropped.
    void flush();

    Point position() const { return pos_; }
    std::vector<Polyline>& finished() { return finished_; }

private:
    struct Cursor;
    bool step(Cursor& c, bool& skip, int depth);
    bool skip_command(Cursor& c, std::uint8_t b);
    bool sequence(Cursor& c, bool bulges, bool effect);
    bool subshape(Cursor& c, int depth, bool effect);
    bool rescale(double factor);
    bool displace(double dx, double dy);
    bool arc(double radius, double a0, double sweep);
    bool bulge(double dx, double dy, int q);
    bool count_instruction();

    const Font& font_;
    bool vertical_ = false;
    Point pos_;
    bool down_ = true;
    double scale_ = 1.0;
    double sx_ = 1.0;
    double sy_ = 1.0;
    std::vector<Point> stack_;
    Polyline current_;
    std::vector<Polyline> finished_;
    std::uint64_t instructions_ = 0;
    std::uint64_t points_ = 0;
};

// The strokes and end position of code's program, or none when it fails.
std::optional<Outline> outline(const Font& font, std::uint16_t code, bool vertical);

}  // namespace ostrel::shx::program
