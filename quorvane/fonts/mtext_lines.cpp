#include "quorvane/fonts/mtext_lines.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/dxf/mtext.hpp"
#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/mtext_measure.hpp"
#include "quorvane/fonts/mtext_tokens.hpp"

namespace quorvane::fonts::mtext::para {

namespace {

constexpr double EPS = 1e-9;

using mtext_tokens::Token;

double positive_or_zero(double v) { return v > 0.0 ? v : 0.0; }

// Adds a text fragment to a word piece, joining it to the last run of the same format.
void add_text(Word& piece, std::string_view text, std::size_t fmt) {
    if (text.empty()) return;
    if (!piece.empty() && piece.back().fmt == fmt) {
        if (auto* run = std::get_if<TextRun>(&piece.back().seg)) {
            run->text += text;
            return;
        }
    }
    piece.push_back(WordSeg{TextRun{std::string(text)}, fmt});
}

}  // namespace

Paragraphs Paragraphs::scan(std::string_view contents) {
    const auto decoded = ostrel::dxf::mtext::unescape_codes(contents);
    mtext_tokens::Tokens tokens{decoded.view(), 0, true};
    Paragraphs out;
    out.props.push_back(DEFAULT_PROPS);
    std::size_t current = 0;
    const auto end_paragraph = [&](bool column_break) {
        out.paragraph_props.push_back(current);
        out.column_breaks.push_back(column_break);
    };
    while (const auto tok = tokens.next()) {
        const bool line_feed = (tok->kind == Token::Kind::Char || tok->kind == Token::Kind::Escaped) && tok->ch == '\n';
        if (line_feed || (tok->kind == Token::Kind::Flag && tok->ch == 'P')) {
            end_paragraph(false);
        } else if (tok->kind == Token::Kind::Flag && tok->ch == 'N') {
            end_paragraph(true);
        } else if (tok->kind == Token::Kind::Code && tok->ch == 'p' && out.props.size() < MAX_PROPS) {
            ParaProps next = out.props[current];
            next.apply(tok->arg);
            out.props.push_back(std::move(next));
            current = out.props.size() - 1;
        }
    }
    end_paragraph(false);
    return out;
}

const ParaProps& Paragraphs::of(std::size_t p) const {
    if (paragraph_props.empty()) return props.empty() ? DEFAULT_PROPS : props.front();
    const std::size_t index = paragraph_props[std::min(p, paragraph_props.size() - 1)];
    if (index < props.size()) return props[index];
    return props.empty() ? DEFAULT_PROPS : props.front();
}

bool Paragraphs::column_break(std::size_t p) const { return p < column_breaks.size() && column_breaks[p]; }

std::vector<Item> split_tabs(const Word& word) {
    std::vector<Item> items;
    Word piece;
    const auto flush = [&] {
        if (!piece.empty()) items.emplace_back(std::move(piece));
        piece.clear();
    };
    for (const auto& s : word) {
        const auto* run = std::get_if<TextRun>(&s.seg);
        if (!run || run->text.find('\t') == std::string::npos) {
            piece.push_back(s);
            continue;
        }
        std::string_view rest = run->text;
        while (true) {
            const auto tab = rest.find('\t');
            add_text(piece, rest.substr(0, tab), s.fmt);
            if (tab == std::string_view::npos) break;
            flush();
            items.emplace_back(Tab{});
            rest.remove_prefix(tab + 1);
        }
    }
    flush();
    return items;
}

LineBuilder::LineBuilder(const Paragraphs& paras, const std::vector<Fmt>& formats, double ref_width,
                         double base_height)
    : paras_(paras), formats_(formats), r_(ref_width), h0_(base_height) {
    start_line(true);
}

std::vector<PLine> LineBuilder::build(const std::vector<Atom>& items) && {
    for (const auto& atom : items) {
        if (const auto* sp = std::get_if<Space>(&atom)) {
            space(sp->fmt);
        } else if (const auto* br = std::get_if<Break>(&atom)) {
            brk(br->fmt);
        } else {
            word(std::get<Word>(atom));
        }
    }
    if (line_.parts.empty()) line_.height = formats_[last_fmt_].height;
    end_line(true);
    return std::move(lines_);
}

void LineBuilder::start_line(bool first) {
    const auto& p = props();
    line_ = PLine{};
    line_.para = para_;
    line_.x = first ? positive_or_zero(p.first_indent + p.left_indent) : positive_or_zero(p.left_indent);
}

void LineBuilder::end_line(bool ends_para) {
    line_.para = para_;
    line_.ends_para = ends_para;
    lines_.push_back(std::move(line_));
    line_ = PLine{};
}

void LineBuilder::space(std::size_t fmt) {
    last_fmt_ = fmt;
    // Spaces at the start of a line vanish; a run of spaces counts as one gap.
    if (pending_ || !line_.parts.empty()) pending_ = fmt;
}

void LineBuilder::brk(std::size_t fmt) {
    last_fmt_ = fmt;
    pending_.reset();
    if (line_.parts.empty()) line_.height = formats_[fmt].height;
    end_line(true);
    ++para_;
    start_line(true);
}

double LineBuilder::width_of(const Word& p) const {
    double w = 0.0;
    for (const auto& s : p) w += seg_width(s.seg, formats_[s.fmt]);
    return w;
}

void LineBuilder::word(const Word& w) {
    if (!w.empty()) last_fmt_ = w.back().fmt;
    const auto items = split_tabs(w);
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (std::holds_alternative<Tab>(items[j])) {
            const auto* next = j + 1 < items.size() ? std::get_if<Word>(&items[j + 1]) : nullptr;
            tab(next ? width_of(*next) : 0.0);
        } else {
            piece(j != 0, std::get<Word>(items[j]));
        }
    }
}

void LineBuilder::piece(bool glued, const Word& p) {
    if (r_ > 0.0) {
        const auto& props = this->props();
        const double start = line_.parts.empty() ? line_.x : positive_or_zero(props.left_indent);
        const double room = std::max(r_ - props.right_indent, 0.0) - start;
        if (width_of(p) > room + EPS) {
            // Too wide even for a fresh line: cut Thai at its breaks, let anything else
            // overflow on its own line.
            const auto pieces = split_thai(p);
            for (std::size_t i = 0; i < pieces.size(); ++i) place(i == 0 ? glued : true, pieces[i]);
            return;
        }
    }
    place(glued, p);
}

void LineBuilder::tab(double next_width) {
    pending_.reset();
    const auto& p = props();
    const double x = line_.x;
    const auto found = std::find_if(p.tabs.begin(), p.tabs.end(), [&](const TabStop& t) { return t.pos > x + EPS; });
    TabStop stop;
    if (p.left_indent <= x + EPS) {
        if (found != p.tabs.end()) {
            stop = *found;
        } else {
            const double step = 4.0 * h0_;
            stop = TabStop{(std::floor((x + EPS) / step) + 1.0) * step, TabKind::Left};
        }
    } else if (found != p.tabs.end() && found->pos <= p.left_indent) {
        stop = *found;
    } else {
        // Still short of the left indent (a hanging first line): the indent is the stop.
        stop = TabStop{p.left_indent, TabKind::Left};
    }
    double nx = stop.pos;
    if (stop.kind == TabKind::Center) nx = std::max(stop.pos - next_width / 2.0, x);
    if (stop.kind == TabKind::Right || stop.kind == TabKind::Decimal) nx = std::max(stop.pos - next_width, x);
    if (r_ > 0.0 && !line_.parts.empty() && nx > std::max(r_ - p.right_indent, 0.0) + EPS) {
        end_line(false);
        start_line(false);
        return;
    }
    line_.x = nx;
    line_.text += ' ';
}

void LineBuilder::place(bool glued, const Word& piece) {
    std::vector<double> widths;
    widths.reserve(piece.size());
    double w = 0.0;
    for (const auto& s : piece) {
        widths.push_back(seg_width(s.seg, formats_[s.fmt]));
        w += widths.back();
    }
    const double c = !glued && pending_ ? space_width(formats_[*pending_]) : 0.0;
    if (r_ > 0.0 && !line_.parts.empty() && w + line_.x + c > std::max(r_ - props().right_indent, 0.0) + EPS) {
        end_line(false);
        start_line(false);
    } else if (!glued) {
        line_.x += c;
        if (pending_) {
            line_.text += ' ';
            ++line_.gaps;
        }
    }
    pending_.reset();
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const auto& s = piece[i];
        line_.parts.push_back(Part{s.seg, s.fmt, line_.x, line_.gaps});
        line_.height = std::max(line_.height, formats_[s.fmt].height);
        line_.text += seg_text(s.seg);
        line_.x += widths[i];
    }
}

}  // namespace quorvane::fonts::mtext::para
