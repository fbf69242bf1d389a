#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/linpat/lin_pat.hpp"
#include "ostrel/linpat/lin_pat_detail.hpp"

namespace ostrel::linpat {

namespace {

using Error = std::unexpected<LinPatError>;
constexpr std::size_t kMaxFields = 2 * kMaxElements;

// Splits a pattern line at the commas outside quotes and brackets.
std::expected<std::vector<std::string_view>, LinPatError> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    bool in_text = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            in_text = !in_text;
        } else if (in_text) {
            continue;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth == 0) return Error("a ] without its [");
            --depth;
        } else if (c == ',' && depth == 0) {
            if (fields.size() == kMaxFields) return Error(fmt::format("more than {} elements", kMaxElements));
            fields.push_back(base::trim_unicode(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0 || in_text) return Error("an unclosed [ or \"");
    fields.push_back(base::trim_unicode(line.substr(start)));
    return fields;
}

std::expected<void, LinPatError> apply_option(std::string_view part, LinDashElement& e) {
    const auto eq = part.find('=');
    if (eq == std::string_view::npos) return Error(fmt::format("text element: `{}` is not key=value", part));
    const std::string key = base::to_ascii_upper(base::trim_unicode(part.substr(0, eq)));
    const auto value = part.substr(eq + 1);
    if (key == "A" || key == "R" || key == "U") {
        const auto a = angle(value);
        if (!a) return Error(fmt::format("text element: bad rotation `{}`", value));
        e.rotation = *a;
        e.absolute_rotation = key == "A";
    } else if (key == "S") {
        const auto s = number(value);
        if (!s || *s <= 0.0) return Error(fmt::format("text element: bad scale `{}`", value));
        e.scale = *s;
    } else if (key == "X") {
        const auto x = number(value);
        if (!x) return Error(fmt::format("text element: bad X offset `{}`", value));
        e.x_offset = *x;
    } else if (key == "Y") {
        const auto y = number(value);
        if (!y) return Error(fmt::format("text element: bad Y offset `{}`", value));
        e.y_offset = *y;
    } else {
        return Error(fmt::format("text element: unknown option `{}`", key));
    }
    return {};
}

// A bracketed text element: "text",STYLE,options.
std::expected<LinDashElement, LinPatError> text_element(std::string_view inner) {
    const auto close = inner.find('"', 1);
    if (close == std::string_view::npos) return Error("unclosed text quote");
    const auto text = inner.substr(1, close - 1);
    if (base::utf8_length(text) >= 256 || detail::has_control(text))
        return Error("embedded text that is too long or has control characters");
    LinDashElement e;
    e.text = std::string(text);
    const auto after = inner.substr(close + 1);
    const auto comma = after.find(',');
    if (!base::trim_unicode(after.substr(0, comma)).empty())
        return Error("text element: expected a comma after the text");
    if (comma == std::string_view::npos) return Error("text element: the text style is missing");

    std::vector<std::string_view> parts;
    auto rest = after.substr(comma + 1);
    while (true) {
        const auto c = rest.find(',');
        parts.push_back(base::trim_unicode(rest.substr(0, c)));
        if (c == std::string_view::npos) break;
        rest.remove_prefix(c + 1);
    }
    if (parts[0].empty() || parts[0].find('=') != std::string_view::npos)
        return Error("text element: the text style is missing");
    e.style = std::string(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        if (auto r = apply_option(parts[i], e); !r) return Error(r.error());
    }
    return e;
}

class PatternLine {
public:
    PatternLine(Parsed<LinDefinition>& out, std::size_t line, std::string_view name)
        : out_(out), line_(line), name_(name) {}

    std::expected<std::vector<LinDashElement>, LinPatError> parse(std::string_view text);

private:
    std::expected<void, LinPatError> element(std::string_view field);

    Parsed<LinDefinition>& out_;
    std::size_t line_;
    std::string_view name_;
    std::vector<LinDashElement> elements_;
};

std::expected<void, LinPatError> PatternLine::element(std::string_view field) {
    if (!field.starts_with('[')) {
        const auto len = number(field);
        if (!len) return Error(fmt::format("`{}` is not a dash length", field));
        LinDashElement dash;
        dash.length = *len;
        elements_.push_back(std::move(dash));
        return {};
    }
    if (!field.ends_with(']') || base::utf8_length(field) <= 1)
        return Error(fmt::format("`{}` is not a complete [ ] element", field));
    const auto inner = base::trim_unicode(field.substr(1, field.size() - 2));
    if (inner.empty()) return Error(fmt::format("`{}` is not a dash length", field));
    if (!inner.starts_with('"')) {
        const auto shape = base::trim_unicode(inner.substr(0, inner.find(',')));
        out_.warn(line_, fmt::format("linetype {}: shape {} needs an SHX shape file, which is not supported here; "
                                     "left out",
                                     name_, shape));
        return {};
    }
    auto t = text_element(inner);
    if (!t) return Error(t.error());
    if (!elements_.empty() && !elements_.back().text) {
        LinDashElement& last = elements_.back();
        const double length = last.length;
        last = std::move(*t);
        last.length = length;
    } else {
        elements_.push_back(std::move(*t));
    }
    return {};
}

std::expected<std::vector<LinDashElement>, LinPatError> PatternLine::parse(std::string_view text) {
    auto fields = split_fields(text);
    if (!fields) return Error(fields.error());
    auto first = fields->begin();
    if (*first == "A" || *first == "a") {
        ++first;
    } else if (!number(*first) && !first->starts_with('[')) {
        return Error(fmt::format("unknown alignment `{}` (expected A)", *first));
    }
    for (auto it = first; it != fields->end(); ++it) {
        if (it->empty()) continue;
        if (elements_.size() >= kMaxElements) return Error(fmt::format("more than {} elements", kMaxElements));
        if (auto r = element(*it); !r) return Error(r.error());
    }
    if (elements_.empty()) return Error("no dashes");
    const bool all_zero = std::all_of(elements_.begin(), elements_.end(),
                                      [](const LinDashElement& e) { return e.length == 0.0 && !e.text; });
    if (all_zero) return Error("every element has zero length");
    return std::move(elements_);
}

struct Waiting {
    std::string name;
    std::string description;
    std::size_t line = 0;
};

}  // namespace

Parsed<LinDefinition> parse_lin(std::string_view text) {
    Parsed<LinDefinition> out;
    std::optional<Waiting> waiting;
    const auto no_pattern = [&out](const Waiting& w) {
        out.warn(w.line, fmt::format("linetype {} has no pattern line; skipped", w.name));
    };
    for (const auto& raw : detail::split_lines(text)) {
        const auto line = base::trim_unicode(raw.text);
        if (line.empty() || line.starts_with(';')) continue;
        if (base::utf8_length(line) > kMaxLineChars) {
            out.warn(raw.number, "line too long; skipped");
            continue;
        }
        if (line.starts_with('*')) {
            if (waiting) no_pattern(*waiting);
            waiting.reset();
            auto h = header(line.substr(1));
            if (!h) {
                out.warn(raw.number, fmt::format("{}; skipped", h.error().message()));
                continue;
            }
            waiting = Waiting{std::move(h->first), std::move(h->second), raw.number};
            continue;
        }
        if (!waiting) {
            out.warn(raw.number, "pattern line without a *NAME line before it; skipped");
            continue;
        }
        const Waiting def = std::move(*waiting);
        waiting.reset();
        if (out.definitions.size() >= kMaxLinetypes) {
            out.warn(raw.number, fmt::format("more than {} linetypes; the rest are skipped", kMaxLinetypes));
            return out;
        }
        const bool twice = std::any_of(out.definitions.begin(), out.definitions.end(),
                                       [&](const LinDefinition& d) { return base::equals_ascii_nocase(d.name, def.name); });
        if (twice) {
            out.warn(raw.number, fmt::format("linetype {} is defined twice; the first definition is kept", def.name));
            continue;
        }
        auto elements = PatternLine(out, raw.number, def.name).parse(line);
        if (!elements) {
            out.warn(raw.number, fmt::format("linetype {}: {}; skipped", def.name, elements.error().message()));
            continue;
        }
        out.definitions.push_back({def.name, def.description, std::move(*elements)});
    }
    if (waiting) no_pattern(*waiting);
    return out;
}

}  // namespace ostrel::linpat
