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
// Angle, base point, offsets, then the dashes.
constexpr std::size_t kFixedNumbers = 5;
constexpr double kMinSpacing = 1e-9;

std::expected<PatLineFamily, LinPatError> family(std::string_view line) {
    std::vector<double> numbers;
    std::size_t pos = 0;
    while (true) {
        const auto comma = line.find(',', pos);
        const auto field = base::trim_unicode(line.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
        if (numbers.size() >= kFixedNumbers + kMaxDashes)
            return Error(fmt::format("more than {} dashes in a line family", kMaxDashes));
        if (!(field.empty() && numbers.size() >= kFixedNumbers)) {
            const auto x = number(field);
            if (!x) return Error(fmt::format("`{}` is not a number", field));
            numbers.push_back(*x);
        }
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    if (numbers.size() < kFixedNumbers) return Error("a line family needs angle, x, y, delta-x and delta-y");
    if (std::fabs(numbers[4]) < kMinSpacing) return Error("a line family with zero spacing (delta-y)");
    PatLineFamily f{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], {}};
    f.dashes.assign(numbers.begin() + kFixedNumbers, numbers.end());
    return f;
}

}  // namespace

void finish_pat(std::optional<PatDefinition>& building, Parsed<PatDefinition>& out) {
    if (!building) return;
    PatDefinition pat = std::move(*building);
    building.reset();
    if (pat.skip) return;
    if (pat.families.empty()) {
        out.warn(pat.line, fmt::format("pattern {} has no line families; skipped", pat.name));
        return;
    }
    if (out.definitions.size() >= kMaxPatterns) {
        out.warn(pat.line, fmt::format("more than {} patterns; {} skipped", kMaxPatterns, pat.name));
        return;
    }
    const bool twice = std::any_of(out.definitions.begin(), out.definitions.end(),
                                   [&](const PatDefinition& d) { return base::equals_ascii_nocase(d.name, pat.name); });
    if (twice) {
        out.warn(pat.line, fmt::format("pattern {} is defined twice; the first definition is kept", pat.name));
        return;
    }
    out.definitions.push_back(std::move(pat));
}

Parsed<PatDefinition> parse_pat(std::string_view text) {
    Parsed<PatDefinition> out;
    std::optional<PatDefinition> building;
    for (const auto& raw : detail::split_lines(text)) {
        const auto line = base::trim_unicode(raw.text.substr(0, raw.text.find(';')));
        if (line.empty()) continue;
        if (base::utf8_length(line) > kMaxLineChars) {
            out.warn(raw.number, "line too long; skipped");
            continue;
        }
        if (line.starts_with('*')) {
            finish_pat(building, out);
            auto h = header(line.substr(1));
            if (!h) {
                out.warn(raw.number, fmt::format("{}; skipped", h.error().message()));
                continue;
            }
            building = PatDefinition{base::to_ascii_upper(h->first), std::move(h->second), {}, raw.number, false};
            continue;
        }
        if (!building) {
            out.warn(raw.number, "line family without a *NAME line before it; skipped");
            continue;
        }
        if (building->skip) continue;
        if (building->families.size() >= kMaxFamilies) {
            out.warn(raw.number,
                     fmt::format("pattern {}: more than {} line families; skipped", building->name, kMaxFamilies));
            building->skip = true;
            continue;
        }
        auto f = family(line);
        if (!f) {
            out.warn(raw.number, fmt::format("pattern {}: {}; skipped", building->name, f.error().message()));
            building->skip = true;
            continue;
        }
        building->families.push_back(std::move(*f));
    }
    finish_pat(building, out);
    return out;
}

}  // namespace ostrel::linpat
