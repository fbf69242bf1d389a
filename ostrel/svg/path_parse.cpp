#include <cmath>

#include <fmt/format.h>

#include "ostrel/svg/path_data.hpp"

namespace ostrel::svg::path_data {

namespace {

constexpr double TWO_THIRDS = 0.6666666666666666;

const std::string MISSING = "SVG: path command is missing coordinates";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int argument_count(char upper) {
    switch (upper) {
        case 'A': return 7;
        case 'C': return 6;
        case 'H': case 'V': return 1;
        case 'L': case 'M': case 'T': return 2;
        case 'Q': case 'S': return 4;
        default: return -1;
    }
}

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
Point reflect(Point about, Point p) { return {2.0 * about.x - p.x, 2.0 * about.y - p.y}; }

class PathParser {
public:
    explicit PathParser(std::string_view d) : nums_(d) {}

    std::expected<std::vector<Subpath>, std::string> run() {
        for (;;) {
            nums_.skip_separators();
            if (nums_.at_end()) break;
            const char c = nums_.text()[nums_.pos()];
            if (is_ascii_letter(c)) {
                nums_.set_pos(nums_.pos() + 1);
                if (auto r = command_letter(c); !r) return std::unexpected(r.error());
                continue;
            }
            // Text that is no number ends the path quietly with what was read.
            const std::optional<double> first = nums_.next_num();
            if (!first) break;
            if (command_ == 0) return std::unexpected(std::string("SVG: path data does not start with a command"));
            if (auto r = run_command(*first); !r) return std::unexpected(r.error());
        }
        finish_subpath(false);
        return std::move(out_);
    }

private:
    std::expected<void, std::string> command_letter(char c) {
        if (c == 'Z' || c == 'z') {
            finish_subpath(true);
            current_ = start_;
            command_ = 0;
            previous_ = 0;
            return {};
        }
        const char upper = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
        if (argument_count(upper) < 0) return std::unexpected(fmt::format("SVG: unknown path command `{}`", c));
        command_ = c;
        return run_command(std::nullopt);
    }

    // Reads the arguments of one command, the first one possibly already read.
    std::expected<void, std::string> run_command(std::optional<double> first) {
        const char upper = command_ >= 'a' ? static_cast<char>(command_ - 'a' + 'A') : command_;
        const int count = argument_count(upper);
        double a[7] = {};
        int i = 0;
        if (first) a[i++] = *first;
        for (; i < count; ++i) {
            const bool flag = upper == 'A' && (i == 3 || i == 4);
            std::optional<double> v = flag ? next_flag() : next_argument();
            if (!v) return std::unexpected(MISSING);
            a[i] = *v;
        }
        return apply(upper, command_ != upper, a);
    }

    std::optional<double> next_argument() {
        nums_.skip_separators();
        if (nums_.at_end() || is_ascii_letter(nums_.text()[nums_.pos()])) return std::nullopt;
        return nums_.next_num();
    }

    std::optional<double> next_flag() {
        nums_.skip_separators();
        if (nums_.at_end()) return std::nullopt;
        const char c = nums_.text()[nums_.pos()];
        if (c != '0' && c != '1') return std::nullopt;
        nums_.set_pos(nums_.pos() + 1);
        return c == '1' ? 1.0 : 0.0;
    }

    std::expected<void, std::string> count_one() {
        if (count_ >= MAX_PATH_SEGMENTS) return std::unexpected(std::string("SVG: path has too many segments"));
        ++count_;
        return {};
    }

    std::expected<void, std::string> apply(char upper, bool relative, const double* a) {
        if (auto r = count_one(); !r) return r;
        const Point base = relative ? current_ : Point{};
        auto pt = [&](int i) { return Point{a[i], a[i + 1]} + base; };
        char kind = upper;
        switch (upper) {
            case 'M':
                finish_subpath(false);
                current_ = start_ = pt(0);
                command_ = relative ? 'l' : 'L';
                break;
            case 'L': line_to(pt(0)); break;
            case 'H': line_to({a[0] + base.x, current_.y}); break;
            case 'V': line_to({current_.x, a[0] + base.y}); break;
            case 'C': cubic_to(pt(0), pt(2), pt(4)); break;
            case 'S': {
                const Point c1 = previous_ == 'C' ? reflect(current_, last_c2_) : current_;
                cubic_to(c1, pt(0), pt(2));
                kind = 'C';
                break;
            }
            case 'Q': quad_to(pt(0), pt(2)); break;
            case 'T': {
                const Point q = previous_ == 'Q' ? reflect(current_, last_q_) : current_;
                quad_to(q, pt(0));
                kind = 'Q';
                break;
            }
            case 'A': {
                Segment::Arc arc;
                arc.rx = std::abs(a[0]);
                arc.ry = std::abs(a[1]);
                arc.x_axis_rotation = a[2];
                arc.large_arc = a[3] == 1.0;
                arc.sweep = a[4] == 1.0;
                arc.to = pt(5);
                add(Segment{arc}, arc.to);
                break;
            }
        }
        previous_ = kind;
        return {};
    }

    void add(Segment s, Point to) {
        segments_.push_back(std::move(s));
        current_ = to;
    }
    void line_to(Point p) { add(Segment{Segment::Line{p}}, p); }
    void cubic_to(Point c1, Point c2, Point p) {
        last_c2_ = c2;
        add(Segment{Segment::Cubic{c1, c2, p}}, p);
    }
    void quad_to(Point q, Point p) {
        last_q_ = q;
        const Point c1 = current_ + (q - current_) * TWO_THIRDS;
        const Point c2 = p + (q - p) * TWO_THIRDS;
        add(Segment{Segment::Cubic{c1, c2, p}}, p);
    }

    void finish_subpath(bool closed) {
        if (!segments_.empty()) out_.push_back(Subpath{std::move(segments_), start_, closed});
        segments_.clear();
    }

    Numbers nums_;
    std::vector<Subpath> out_;
    std::vector<Segment> segments_;
    Point current_;
    Point start_;
    Point last_c2_;
    Point last_q_;
    char command_ = 0;   // the command numbers repeat; 0 for none
    char previous_ = 0;  // 'C' after C or S, 'Q' after Q or T
    std::size_t count_ = 0;
};

}  // namespace

std::expected<std::vector<Subpath>, std::string> parse_path(std::string_view d) { return PathParser(d).run(); }

}  // namespace ostrel::svg::path_data
