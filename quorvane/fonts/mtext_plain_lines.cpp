#include "quorvane/fonts/mtext_plain_lines.hpp"

#include <algorithm>

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/mtext_measure.hpp"

namespace quorvane::fonts::mtext {

namespace {

constexpr double EPS = 1e-9;

class PlainBuilder {
public:
    PlainBuilder(const Parsed& parsed, double r) : parsed_(parsed), r_(r) {}

    std::vector<Line> run() {
        for (const auto& atom : parsed_.items) {
            if (const auto* sp = std::get_if<Space>(&atom)) {
                space(sp->fmt);
            } else if (const auto* br = std::get_if<Break>(&atom)) {
                brk(br->fmt);
            } else {
                word(std::get<Word>(atom));
            }
        }
        if (line_.items.empty()) line_.height = parsed_.formats[last_fmt_].height;
        lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

private:
    void space(std::size_t fmt) {
        last_fmt_ = fmt;
        // Spaces at the start of a line vanish; a run of spaces counts as one.
        if (line_.items.empty() && !pending_) return;
        pending_ = fmt;
    }

    void brk(std::size_t fmt) {
        last_fmt_ = fmt;
        if (line_.items.empty()) line_.height = parsed_.formats[fmt].height;
        end_line();
        ++para_;
        line_.para = para_;
        pending_.reset();
    }

    void word(const Word& w) {
        if (!w.empty()) last_fmt_ = w.back().fmt;
        std::vector<double> widths = measure(w);
        double total = 0.0;
        for (double x : widths) total += x;
        if (r_ > 0.0 && total > r_ + EPS) {
            for (const auto& piece : split_thai(w)) place(piece, measure(piece));
            return;
        }
        place(w, widths);
    }

    std::vector<double> measure(const Word& w) const {
        std::vector<double> widths;
        widths.reserve(w.size());
        for (const auto& s : w) widths.push_back(seg_width(s.seg, parsed_.formats[s.fmt]));
        return widths;
    }

    void place(const Word& w, const std::vector<double>& widths) {
        double total = 0.0;
        for (double x : widths) total += x;
        const double s = pending_ ? space_width(parsed_.formats[*pending_]) : 0.0;
        if (r_ > 0.0 && !line_.items.empty() && line_.width + s + total > r_ + EPS) {
            end_line();
            pending_.reset();
        } else if (pending_) {
            push_item(Item{std::nullopt, *pending_, line_.width, s, line_.chars}, " ");
        }
        for (std::size_t i = 0; i < w.size(); ++i) {
            const auto& ws = w[i];
            line_.height = std::max(line_.height, parsed_.formats[ws.fmt].height);
            push_item(Item{ws.seg, ws.fmt, line_.width, widths[i], line_.chars}, seg_text(ws.seg));
        }
        pending_.reset();
    }

    void push_item(Item item, const std::string& text) {
        line_.width += item.width;
        line_.text += text;
        line_.chars += ostrel::base::utf8_length(text);
        line_.items.push_back(std::move(item));
    }

    void end_line() {
        lines_.push_back(std::move(line_));
        line_ = Line{};
        line_.para = para_;
    }

    const Parsed& parsed_;
    double r_;
    std::vector<Line> lines_;
    Line line_;
    std::optional<std::size_t> pending_;
    std::size_t para_ = 0;
    std::size_t last_fmt_ = 0;
};

}  // namespace

std::vector<Line> build_lines(const Parsed& parsed, double r) { return PlainBuilder(parsed, r).run(); }

}  // namespace quorvane::fonts::mtext
