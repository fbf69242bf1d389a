#include "quorvane/io/dxf_shared/mtext_groups.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/saturate.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/numeric.hpp"

namespace quorvane::io::dxf_shared::mtext_groups {

namespace {

using ostrel::dxf::Value;

constexpr std::size_t kMaxHeights = 1000;
constexpr std::int64_t kMaxColumns = 1000;

bool c0(unsigned char b) { return b < 0x20 || b == 0x7F; }
// U+0080 to U+009F: 0xC2 is never a continuation byte, so the pair is unambiguous.
bool c1_at(std::string_view s, std::size_t k) {
    return static_cast<unsigned char>(s[k]) == 0xC2 && k + 1 < s.size() &&
           static_cast<unsigned char>(s[k + 1]) >= 0x80 && static_cast<unsigned char>(s[k + 1]) <= 0x9F;
}

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }
double positive(double v) { return v > 0.0 ? v : 0.0; }

Tag real(std::int32_t code, double v) { return Tag{code, Value::real(finite_or_zero(v))}; }
Tag integer(std::int32_t code, std::int64_t v) { return Tag{code, Value::integer(v)}; }

bool dynamic_manual(const doc::MTextColumns& c) {
    return c.kind == doc::MTextColumnType::Dynamic && !c.auto_height;
}

std::vector<double> write_heights(const doc::MTextColumns& c) {
    if (dynamic_manual(c)) return c.heights;
    return std::vector<double>(std::max<std::size_t>(c.count, 1), c.height);
}

std::int64_t kind_code(doc::MTextColumnType k) { return k == doc::MTextColumnType::Static ? 1 : 2; }

std::optional<doc::MTextColumnType> kind_of(std::int64_t v) {
    if (v == 1) return doc::MTextColumnType::Static;
    if (v == 2) return doc::MTextColumnType::Dynamic;
    return std::nullopt;
}

double largest(const std::vector<double>& hs) {
    double m = 0.0;
    bool any = false;
    for (double h : hs) {
        if (std::isnan(h)) continue;
        m = any ? std::max(m, h) : h;
        any = true;
    }
    return any ? m : 0.0;
}

std::uint16_t clamp_count(std::int64_t n) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(n, 1, kMaxColumns)); }

// The groups from the first 75 for as long as they are column groups: kind,
// count, flow, automatic height, width, gutter, then the height count and
// the heights, all 50.
Tags column_run(Tags groups) {
    const std::size_t at = ostrel::dxf::first_index(groups, 75);
    std::size_t end = at;
    const auto column_code = [](std::int32_t c) {
        return c == 75 || c == 76 || c == 78 || c == 79 || c == 48 || c == 49 || c == 50;
    };
    while (end < groups.size() && column_code(groups[end].code)) ++end;
    return groups.subspan(at, end - at);
}

std::optional<std::pair<doc::MTextColumns, double>> older_form(Tags tags, bool& tried) {
    std::vector<Tag> groups;
    bool in_app = false;
    for (const Tag& t : tags) {
        if (t.code == 101) break;
        if (t.code == 102) {
            in_app = t.text().starts_with("{");
            continue;
        }
        if (!in_app) groups.push_back(t);
    }
    const RecordView whole(groups);
    const auto k75 = whole.i(75);
    if (!k75) return std::nullopt;
    tried = true;
    const auto kind = kind_of(*k75);
    if (!kind) return std::nullopt;
    // The MText's own groups share codes with the column data (50 is its
    // rotation, 48 its linetype scale), so the column values are read from
    // the run of column groups that the first 75 opens.
    const RecordView g(column_run(groups));
    doc::MTextColumns c;
    c.kind = *kind;
    std::vector<double> hs = g.all_f(50);
    const auto k76 = g.i(76);
    std::size_t skip = 0;
    if (k76 && static_cast<std::int64_t>(hs.size()) - 1 == *k76) skip = 1;
    std::vector<double> heights;
    for (std::size_t k = skip; k < hs.size() && heights.size() < kMaxHeights; ++k) heights.push_back(positive(hs[k]));
    c.count = clamp_count(k76 ? *k76 : static_cast<std::int64_t>(heights.size()));
    c.auto_height = g.id(79, 0) != 0;
    c.flow_reversed = g.id(78, 0) != 0;
    if (dynamic_manual(c)) {
        c.height = largest(heights);
    } else if (!heights.empty() && heights.front() > 0.0) {
        c.height = heights.front();
    } else {
        c.height = positive(whole.fd(46, 0.0));
    }
    c.gutter = positive(g.fd(49, 0.0));
    const double width = positive(g.fd(48, 0.0));
    if (dynamic_manual(c)) c.heights = std::move(heights);
    return std::pair{std::move(c), width};
}

std::optional<std::pair<doc::MTextColumns, double>> embedded_form(Tags tags) {
    std::size_t at = tags.size();
    for (std::size_t k = 0; k < tags.size(); ++k)
        if (tags[k].code == 101) {
            at = k;
            break;
        }
    if (at + 1 >= tags.size()) return std::nullopt;
    const RecordView before(tags.first(at));
    const RecordView e(tags.subspan(at + 1));
    const auto kind = kind_of(e.id(71, 0));
    if (!e.has(71) || !kind) return std::nullopt;
    doc::MTextColumns c;
    c.kind = *kind;
    std::vector<double> heights = read_embedded_columns(tags, kMaxHeights);
    c.auto_height = e.id(73, 0) != 0;
    c.flow_reversed = e.id(74, 0) != 0;
    if (dynamic_manual(c)) {
        c.height = largest(heights);
    } else if (before.fd(46, 0.0) > 0.0) {
        c.height = before.fd(46, 0.0);
    } else if (e.fd(41, 0.0) > 0.0) {
        c.height = e.fd(41, 0.0);
    } else if (!heights.empty() && heights.front() > 0.0) {
        c.height = heights.front();
    }
    std::int64_t count = 1;
    if (auto n = e.i(72)) {
        if (*n > 0) {
            count = *n;
        } else {
            const double w = e.fd(44, 0.0), g = e.fd(45, 0.0), t = e.fd(42, 0.0);
            if (w + g > 0.0 && t > 0.0) count = ostrel::base::sat_cast<std::int64_t>(std::round((t + g) / (w + g)));
        }
    }
    c.count = clamp_count(count);
    c.gutter = positive(e.fd(45, 0.0));
    const double width = positive(e.fd(44, 0.0));
    if (dynamic_manual(c)) c.heights = std::move(heights);
    return std::pair{std::move(c), width};
}

}  // namespace

std::string encode_contents(std::string_view s) {
    bool work = false;
    for (std::size_t k = 0; k < s.size() && !work; ++k)
        work = c0(static_cast<unsigned char>(s[k])) || s[k] == '^' || c1_at(s, k);
    if (!work) return std::string(s);
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char ch = s[k];
        if (ch == '\t') {
            out += "^I";
        } else if (ch == '\n') {
            out += "^J";
        } else if (ch == '^') {
            out += "^ ";
        } else if (c0(static_cast<unsigned char>(ch))) {
            // other control characters have no escape in a DXF text group
        } else if (c1_at(s, k)) {
            ++k;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string encode_line(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        if (ch == '^') {
            out += "^ ";
        } else if (ch == '\t') {
            out += "^I";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string decode(std::string_view s, bool newline) {
    if (s.find('^') == std::string_view::npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] != '^' || k + 1 >= s.size()) {
            out += s[k];
            continue;
        }
        const char next = s[k + 1];
        if (next == ' ') {
            out += '^';
            ++k;
        } else if (next == 'I') {
            out += '\t';
            ++k;
        } else if (next == 'J' && newline) {
            out += '\n';
            ++k;
        } else {
            out += '^';
        }
    }
    return out;
}

std::string decode_line(std::string_view value) { return decode(value, false); }

void map_text_groups(std::string_view type, std::vector<Tag>& groups, ostrel::base::TextArena& store, LineFn fn) {
    const std::string name = ostrel::base::to_ascii_upper(type);
    if (name != "TEXT" && name != "ATTRIB" && name != "ATTDEF" && name != "DIMENSION") return;
    const bool prompt = name == "ATTDEF";
    for (Tag& t : groups) {
        if (t.code == 101) break;
        if (t.code == 1 || (prompt && t.code == 3)) t.value = Value::str(store.copy(fn(t.str())));
    }
}

std::vector<Tag> column_tags(const doc::MText& m, bool embedded) {
    if (!m.columns) return {};
    const doc::MTextColumns& c = *m.columns;
    const bool manual = dynamic_manual(c);
    const std::vector<double> heights = write_heights(c);
    const std::size_t n = heights.size();
    const std::int64_t count = manual ? static_cast<std::int64_t>(std::max<std::size_t>(n, 1))
                                      : std::max<std::int64_t>(c.count, 1);
    std::vector<Tag> out;
    if (!embedded) {
        out = {integer(75, kind_code(c.kind)), integer(76, count), integer(78, c.flow_reversed ? 1 : 0),
               integer(79, c.auto_height ? 1 : 0), real(48, m.width), real(49, c.gutter)};
        if (n > 0) {
            out.push_back(integer(50, static_cast<std::int64_t>(n)));
            for (double h : heights) out.push_back(real(50, h));
        }
        return out;
    }
    const double d = manual ? largest(heights) : c.height;
    const double cf = static_cast<double>(count);
    out = {real(46, d),
           Tag{101, Value::str("Embedded Object")},
           integer(70, 1),
           real(10, std::cos(m.rotation)),
           real(20, std::sin(m.rotation)),
           real(30, 0.0),
           real(11, m.insert.x),
           real(21, m.insert.y),
           real(31, m.insert.z),
           real(40, m.width),
           real(41, d),
           real(42, (cf - 1.0) * c.gutter + cf * m.width),
           real(43, d),
           integer(71, kind_code(c.kind)),
           integer(72, count),
           real(44, m.width),
           real(45, c.gutter),
           integer(73, c.auto_height ? 1 : 0),
           integer(74, c.flow_reversed ? 1 : 0)};
    if (manual)
        for (double h : heights) out.push_back(real(46, h));
    return out;
}

std::optional<std::pair<doc::MTextColumns, double>> read_columns(Tags tags) {
    bool tried = false;
    auto older = older_form(tags, tried);
    if (tried) return older;
    return embedded_form(tags);
}

std::vector<double> read_embedded_columns(Tags tags, std::size_t max_count) {
    std::vector<double> out;
    bool after = false;
    for (const Tag& t : tags) {
        if (!after) {
            after = t.code == 101;
            continue;
        }
        if (out.size() >= max_count) break;
        if (t.code == 46) out.push_back(positive(t.f64()));
    }
    return out;
}

}  // namespace quorvane::io::dxf_shared::mtext_groups
