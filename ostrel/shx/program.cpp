#include "ostrel/shx/program.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::shx::program {

namespace {

constexpr double MIN_SCALE = 1e-9;
constexpr double MAX_SCALE = 1e7;
constexpr int ARC_SEGMENTS = 64;
constexpr double OCTANT = std::numbers::pi / 4.0;

struct Dir {
    double dx, dy;
};
constexpr Dir DIRECTIONS[16] = {
    {1, 0},  {1, 0.5},   {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1},  {-1, 1}, {-1, 0.5},
    {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1},  {1, -1}, {1, -0.5},
};

double positive_or(double v, double fallback) { return v > 0.0 ? v : fallback; }

}  // namespace

// The program being read; every operand read is checked against its end.
struct Pen::Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t pc = 0;

    bool has(std::size_t n) const { return bytes.size() - pc >= n; }
    std::uint8_t u8() { return bytes[pc++]; }
    int s8() { return static_cast<std::int8_t>(bytes[pc++]); }
    std::uint16_t u16_be() {
        std::uint16_t hi = u8();
        return static_cast<std::uint16_t>((hi << 8) | u8());
    }
};

bool Pen::count_instruction() { return ++instructions_ <= MAX_INSTRUCTIONS; }

void Pen::flush() {
    if (current_.size() >= 2) finished_.push_back(std::move(current_));
    current_.clear();
}

bool Pen::to(Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (std::max(std::fabs(p.x), std::fabs(p.y)) > MAX_COORD) return false;
    if (down_) {
        if (current_.empty()) {
            current_.push_back(pos_);
            if (++points_ > MAX_POINTS) return false;
        }
        current_.push_back(p);
        if (++points_ > MAX_POINTS) return false;
    } else {
        flush();
    }
    pos_ = p;
    return true;
}

bool Pen::rescale(double factor) {
    double s = scale_ * factor;
    if (!(s >= MIN_SCALE && s <= MAX_SCALE)) return false;
    scale_ = s;
    return true;
}

bool Pen::displace(double dx, double dy) {
    return to({pos_.x + dx * scale_ * sx_, pos_.y + dy * scale_ * sy_});
}

bool Pen::arc(double radius, double a0, double sweep) {
    if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(sweep)) return true;  // degenerate: dropped
    int n = 1;
    if (down_) {
        double segs = std::ceil(std::fabs(sweep) / (2.0 * std::numbers::pi) * ARC_SEGMENTS);
        n = static_cast<int>(std::clamp(segs, 1.0, static_cast<double>(ARC_SEGMENTS)));
    }
    Point start = pos_;
    double c0 = std::cos(a0), s0 = std::sin(a0);
    for (int i = 1; i <= n; ++i) {
        double angle = a0 + i * sweep / n;
        Point p{start.x + radius * (std::cos(angle) - c0) * sx_, start.y + radius * (std::sin(angle) - s0) * sy_};
        if (!to(p)) return false;
    }
    return true;
}

bool Pen::bulge(double dx, double dy, int q) {
    double beta = std::clamp(q, -127, 127) / 127.0;
    if (beta == 0.0 || !down_ || (dx == 0.0 && dy == 0.0)) return displace(dx, dy);
    double s = (1.0 - beta * beta) / (4.0 * beta);
    double ux = s * dy - dx / 2.0;
    double uy = -(dy / 2.0 + s * dx);
    return arc(std::hypot(ux, uy) * scale_, std::atan2(uy, ux), 4.0 * std::atan(beta));
}

// Opcodes 9 and 13: elements until the (0, 0) pair; `effect` clear when skipped.
bool Pen::sequence(Cursor& c, bool bulges, bool effect) {
    for (;;) {
        if (!count_instruction()) return false;
        if (!c.has(2)) return false;
        int dx = c.s8();
        int dy = c.s8();
        if (dx == 0 && dy == 0) return true;
        int q = 0;
        if (bulges) {
            if (!c.has(1)) return false;
            q = c.s8();
        }
        if (!effect) continue;
        if (!(bulges ? bulge(dx, dy, q) : displace(dx, dy))) return false;
    }
}

bool Pen::subshape(Cursor& c, int depth, bool effect) {
    std::uint8_t kind = font_.kind();
    if (kind == 0 || kind == 1) {
        if (!c.has(1)) return false;
        std::uint8_t n = c.u8();
        if (kind == 0 || n != 0) return !effect || run(n, depth + 1);
        if (!c.has(6)) return false;
        std::uint16_t code = c.u16_be();
        double xo = c.u8();
        double yo = c.u8();
        double width = c.u8();
        double height = c.u8();
        if (!effect) return true;
        // The extended big-font form draws the called character into a box.
        Point saved_pos = pos_;
        double saved_sx = sx_, saved_sy = sy_;
        bool saved_down = down_;
        double a = positive_or(font_.above(), 1.0);
        double w = positive_or(font_.char_width(), a);
        flush();
        pos_ = {pos_.x + scale_ * xo * sx_, pos_.y + scale_ * yo * sy_};
        sx_ = width * sx_ / w;
        sy_ = height * sy_ / a;
        bool ok = run(code, depth + 1);
        flush();
        sx_ = saved_sx;
        sy_ = saved_sy;
        pos_ = saved_pos;
        down_ = saved_down;
        return ok;
    }
    if (!c.has(2)) return false;
    std::uint16_t code = c.u16_be();
    return !effect || run(code, depth + 1);
}

// Consumes a skipped command's operands without effect.
bool Pen::skip_command(Cursor& c, std::uint8_t b) {
    switch (b) {
        case 3: case 4: return c.has(1) && (c.pc += 1, true);
        case 8: case 10: return c.has(2) && (c.pc += 2, true);
        case 11: return c.has(5) && (c.pc += 5, true);
        case 12: return c.has(3) && (c.pc += 3, true);
        case 7: return subshape(c, 0, false);
        case 9: return sequence(c, false, false);
        case 13: return sequence(c, true, false);
        default: return true;
    }
}

bool Pen::step(Cursor& c, bool& skip, int depth) {
    std::uint8_t b = c.u8();
    if (b == 14) {
        skip = !skip && !vertical_ && font_.dual();
        return true;
    }
    if (skip) {
        skip = false;
        return skip_command(c, b);
    }
    if (b >= 16) {
        const Dir& d = DIRECTIONS[b & 15];
        double len = b >> 4;
        return to({pos_.x + d.dx * len * scale_ * sx_, pos_.y + d.dy * len * scale_ * sy_});
    }
    switch (b) {
        case 1: down_ = true; return true;
        case 2: down_ = false; flush(); return true;
        case 3:
        case 4: {
            if (!c.has(1)) return false;
            std::uint8_t n = c.u8();
            if (n == 0) return true;
            return rescale(b == 3 ? 1.0 / n : static_cast<double>(n));
        }
        case 5:
            if (stack_.size() >= MAX_STACK) return false;
            stack_.push_back(pos_);
            return true;
        case 6:
            flush();
            if (!stack_.empty()) {
                pos_ = stack_.back();
                stack_.pop_back();
            }
            return true;
        case 7: return subshape(c, depth, true);
        case 8: {
            if (!c.has(2)) return false;
            int dx = c.s8();
            int dy = c.s8();
            return displace(dx, dy);
        }
        case 9: return sequence(c, false, true);
        case 10: {
            if (!c.has(2)) return false;
            double r = c.u8() * scale_;
            std::uint8_t o = c.u8();
            int count = (o & 7) == 0 ? 8 : (o & 7);
            double sweep = count * OCTANT * ((o & 0x80) ? -1.0 : 1.0);
            return arc(r, ((o >> 4) & 7) * OCTANT, sweep);
        }
        case 11: {
            if (!c.has(5)) return false;
            double s = c.u8() / 256.0;
            std::uint8_t end = c.u8();
            double e = end == 0 ? 1.0 : end / 256.0;
            double r_hi = c.u8();
            double r = (r_hi * 256.0 + c.u8()) * scale_;
            std::uint8_t o = c.u8();
            int k = (o & 7) == 0 ? 7 : (o & 7) - 1;
            double delta = (o & 0x80) ? -1.0 : 1.0;
            double sweep = (k + e - s) * delta * OCTANT;
            return arc(r, (s * delta + ((o >> 4) & 7)) * OCTANT, sweep);
        }
        case 12: {
            if (!c.has(3)) return false;
            int dx = c.s8();
            int dy = c.s8();
            int q = c.s8();
            return bulge(dx, dy, q);
        }
        case 13: return sequence(c, true, true);
        default: return true;  // 15: no effect
    }
}

bool Pen::run(std::uint16_t code, int depth) {
    if (depth > MAX_DEPTH) return false;
    std::optional<std::span<const std::uint8_t>> prog = font_.program(code);
    if (!prog) return false;
    Cursor c{*prog};
    bool skip = false;  // belongs to this program only, never to its subshapes
    while (c.pc < c.bytes.size()) {
        if (!count_instruction()) return false;
        if (c.bytes[c.pc] == 0) return true;
        if (!step(c, skip, depth)) return false;
    }
    return true;
}

std::optional<Outline> outline(const Font& font, std::uint16_t code, bool vertical) {
    Pen pen(font, vertical);
    if (!pen.run(code, 0)) return std::nullopt;
    pen.flush();
    return Outline{std::move(pen.finished()), pen.position()};
}

}  // namespace ostrel::shx::program
