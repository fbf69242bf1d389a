#include <string>

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/thai_break.hpp"

namespace quorvane::fonts::mtext {

namespace {

constexpr char32_t OBJECT_REPLACEMENT = 0xFFFC;

bool is_thai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

bool has_thai(const Word& word) {
    for (const auto& s : word) {
        const auto* run = std::get_if<TextRun>(&s.seg);
        if (!run) continue;
        std::size_t pos = 0;
        while (pos < run->text.size()) {
            const auto ch = ostrel::base::utf8_at(run->text, pos);
            if (is_thai(ch.cp)) return true;
            pos += ch.len;
        }
    }
    return false;
}

// The word as the line segmenter sees it: a stack is one object character.
std::string word_text(const Word& word) {
    std::string text;
    for (const auto& s : word) {
        if (const auto* run = std::get_if<TextRun>(&s.seg)) {
            text += run->text;
        } else {
            ostrel::base::append_utf8(text, OBJECT_REPLACEMENT);
        }
    }
    return text;
}

class Cutter {
public:
    explicit Cutter(const std::vector<std::size_t>& breaks) : breaks_(breaks) {}

    // Called before the character with index `ci` is added.
    void at(std::size_t ci) {
        while (next_ < breaks_.size() && breaks_[next_] < ci) ++next_;
        if (next_ < breaks_.size() && breaks_[next_] == ci) cut();
    }
    void add_char(std::string_view bytes, std::size_t fmt) {
        run_fmt_ = fmt;
        run_ += bytes;
    }
    void add_seg(const WordSeg& s) {
        flush_run();
        piece_.push_back(s);
    }
    std::vector<Word> finish() {
        cut();
        return std::move(pieces_);
    }
    void flush_run() {
        if (run_.empty()) return;
        piece_.push_back(WordSeg{TextRun{std::move(run_)}, run_fmt_});
        run_.clear();
    }

private:
    void cut() {
        flush_run();
        if (!piece_.empty()) pieces_.push_back(std::move(piece_));
        piece_.clear();
    }

    const std::vector<std::size_t>& breaks_;
    std::size_t next_ = 0;
    std::vector<Word> pieces_;
    Word piece_;
    std::string run_;
    std::size_t run_fmt_ = 0;
};

}  // namespace

std::vector<Word> split_thai(const Word& word) {
    if (!has_thai(word)) return {word};
    const auto breaks = linebreak::thai_breaks(word_text(word));
    if (!breaks || breaks->empty()) return {word};
    Cutter cutter(*breaks);
    std::size_t ci = 0;
    for (const auto& s : word) {
        const auto* run = std::get_if<TextRun>(&s.seg);
        if (!run) {
            cutter.at(ci++);
            cutter.add_seg(s);
            continue;
        }
        std::size_t pos = 0;
        while (pos < run->text.size()) {
            const auto ch = ostrel::base::utf8_at(run->text, pos);
            cutter.at(ci++);
            cutter.add_char(std::string_view(run->text).substr(pos, ch.len), s.fmt);
            pos += ch.len;
        }
        cutter.flush_run();
    }
    return cutter.finish();
}

}  // namespace quorvane::fonts::mtext
