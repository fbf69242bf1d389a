// First stage of the paragraph layout of multiline text: the paragraph structure of
// the contents (which paragraph code applies to which paragraph, and which paragraphs
// end in a column break) and the lines of every paragraph, built with its indents, tab
// stops and word wrapping. The second stage (mtext_columns.hpp) stacks these lines into
// columns and draws them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane/fonts/mtext_para.hpp"
#include "quorvane/fonts/mtext_parse.hpp"

namespace quorvane::fonts::mtext::para {

// Paragraph codes beyond this many are ignored.
inline constexpr std::size_t MAX_PROPS = 10000;

struct Paragraphs {
    std::vector<ParaProps> props;             // props[0] is the default
    std::vector<std::size_t> paragraph_props; // per paragraph, an index into props
    std::vector<bool> column_breaks;          // per paragraph: ended by a column break

    static Paragraphs scan(std::string_view contents);

    // The properties of paragraph p; the last paragraph's serve beyond the list.
    const ParaProps& of(std::size_t p) const;
    bool column_break(std::size_t p) const;
};

// A word after tab splitting: a piece of the word, or a tab between pieces.
struct Tab {
    bool operator==(const Tab&) const = default;
};
using Item = std::variant<Word, Tab>;

// One placed piece of a paragraph line.
struct Part {
    Seg seg;
    std::size_t fmt = 0;
    double x = 0.0;
    std::size_t gaps = 0;  // space gaps on the line before it, for justification
};

struct PLine {
    std::vector<Part> parts;
    std::string text;
    double x = 0.0;       // pen position after the last part, indent included
    double height = 0.0;  // largest format height of its segments
    std::size_t gaps = 0;
    std::size_t para = 0;
    bool ends_para = false;
};

// A word cut at its tab characters; no empty pieces.
std::vector<Item> split_tabs(const Word& word);

class LineBuilder {
public:
    LineBuilder(const Paragraphs& paras, const std::vector<Fmt>& formats, double ref_width, double base_height);

    // All lines of the parsed contents.
    std::vector<PLine> build(const std::vector<Atom>& items) &&;

    // Appends a word piece to the current line, wrapping first when it does not fit.
    // A glued piece follows a tab directly and takes no pending space.
    void place(bool glued, const Word& piece);

private:
    void space(std::size_t fmt);
    void brk(std::size_t fmt);
    void word(const Word& w);
    void piece(bool glued, const Word& p);
    void tab(double next_width);
    void start_line(bool first);
    void end_line(bool ends_para);
    double width_of(const Word& p) const;
    const ParaProps& props() const { return paras_.of(para_); }

    const Paragraphs& paras_;
    const std::vector<Fmt>& formats_;
    double r_;
    double h0_;
    std::optional<std::size_t> pending_;
    std::vector<PLine> lines_;
    PLine line_;
    std::size_t para_ = 0;
    std::size_t last_fmt_ = 0;
};

}  // namespace quorvane::fonts::mtext::para
