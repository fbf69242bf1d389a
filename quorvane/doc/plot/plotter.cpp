#include "quorvane/doc/plot/plotter.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/unicode_props.hpp"
#include "quorvane/doc/names.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quorvane::doc::plotter {
namespace {

constexpr std::string_view FILE_SUFFIX = ".plotter.json";

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Copies the characters `keep` accepts, at most max_chars of them; bytes that are not
// UTF-8 are copied as they are.
template <class Keep>
std::string filter_chars(std::string_view text, std::size_t max_chars, Keep keep) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < max_chars;) {
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(text, i);
        if (keep(ch.cp)) {
            out.append(text.substr(i, ch.len));
            ++count;
        }
        i += ch.len;
    }
    return out;
}

double clamp_or(double v, double lo, double hi, double otherwise) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}

bool file_name_char(char32_t c) {
    switch (c) {
        case U' ': case U'(': case U')': case U'+': case U',': case U'-': return true;
        default: return is_alphabetic(c) || is_numeric(c);
    }
}

}  // namespace

std::optional<PlotOutput> parse_plot_output(std::string_view text) {
    const std::string_view t = ostrel::base::trim_unicode(text);
    for (const auto& [value, name] : record_enum(PlotOutput{}))
        if (names_equal(t, name)) return value;
    return std::nullopt;
}

std::string clean_name(std::string_view name) {
    const std::string kept =
        filter_chars(ostrel::base::trim_unicode(name), MAX_NAME_CHARS, [](char32_t c) { return !is_control(c); });
    return std::string(ostrel::base::trim_unicode(kept));
}

std::string key(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(name, i);
        if (!ostrel::base::is_unicode_space(ch.cp) && ch.cp != U'-' && ch.cp != U'_') {
            if (ch.cp < 0x80) {
                out += ostrel::base::ascii_lower(name[i]);
            } else {
                out.append(name.substr(i, ch.len));
            }
        }
        i += ch.len;
    }
    return out;
}

std::optional<std::string> plotter_file_name(std::string_view name) {
    std::string stem;
    const std::string cleaned = clean_name(name);
    for (std::size_t i = 0; i < cleaned.size();) {
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(cleaned, i);
        if (file_name_char(ch.cp)) {
            stem.append(cleaned, i, ch.len);
        } else {
            stem += '_';
        }
        i += ch.len;
    }
    // A hundred characters of a non-Latin script can be three or four times as many
    // bytes; a name past the file system's limit could never be saved.
    stem = std::string(ostrel::base::utf8_prefix_bytes(stem, MAX_FILE_NAME_BYTES - FILE_SUFFIX.size()));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem.empty()) return std::nullopt;
    return stem + std::string(FILE_SUFFIX);
}

bool plotter_file_clash(std::string_view a, std::string_view b) {
    if (clean_name(a) == clean_name(b)) return false;
    const auto fa = plotter_file_name(a);
    return fa && fa == plotter_file_name(b);
}

DevicePaper DevicePaper::sanitized() const {
    DevicePaper p;
    const double w = clamp_or(width, MIN_PAPER_MM, MAX_PAPER_MM, MIN_PAPER_MM);
    const double h = clamp_or(height, MIN_PAPER_MM, MAX_PAPER_MM, MIN_PAPER_MM);
    p.width = std::min(w, h);
    p.height = std::max(w, h);
    for (std::size_t i = 0; i < margins.size(); ++i) p.margins[i] = clamp_or(margins[i], 0.0, MAX_MARGIN_MM, 0.0);
    const auto& [left, bottom, right, top] = p.margins;
    if (p.width <= left + right || bottom + top >= p.height) p.margins = {};
    p.name = clean_name(name);
    if (p.name.empty()) p.name = fmt::format("User ({:.2f} x {:.2f} MM)", p.width, p.height);
    return p;
}

PlotterConfig PlotterConfig::sanitized() const {
    PlotterConfig c;
    c.name = clean_name(name);
    c.description = filter_chars(description, MAX_DESCRIPTION_CHARS,
                                 [](char32_t ch) { return ch == U'\n' || !is_control(ch); });
    c.resolution = std::clamp(resolution, MIN_RESOLUTION, MAX_RESOLUTION);
    c.output = output;
    c.orientation = orientation;
    std::set<std::string, std::less<>> keys;
    const std::size_t taken = std::min(papers.size(), MAX_PAPERS);
    for (std::size_t i = 0; i < taken; ++i) {
        DevicePaper p = papers[i].sanitized();
        if (keys.insert(key(p.name)).second) c.papers.push_back(std::move(p));
    }
    if (const DevicePaper* p = c.paper(default_paper_name)) {
        c.default_paper_name = p->name;
    } else if (!c.papers.empty()) {
        c.default_paper_name = c.papers.front().name;
    }
    return c;
}

const DevicePaper* PlotterConfig::paper(std::string_view paper_name) const {
    const std::string k = key(paper_name);
    if (k.empty()) return nullptr;
    for (const auto& p : papers)
        if (key(p.name) == k) return &p;
    return nullptr;
}

const DevicePaper* PlotterConfig::default_paper() const {
    if (const DevicePaper* p = paper(default_paper_name)) return p;
    return papers.empty() ? nullptr : &papers.front();
}

}  // namespace quorvane::doc::plotter
