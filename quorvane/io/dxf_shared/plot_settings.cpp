#include "quorvane/io/dxf_shared/plot_settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"

namespace quorvane::io::dxf_shared::plot_settings {

namespace {

using ostrel::dxf::Tag;
using Tags = std::span<const Tag>;

// A real as the reader takes it: unusable values count as 0.
std::optional<double> real(Tags tags, std::int32_t code) {
    const Tag* t = ostrel::dxf::first_tag(tags, code);
    if (t == nullptr) return std::nullopt;
    const double v = t->f64();
    return std::isfinite(v) ? v : 0.0;
}

std::optional<std::int64_t> integer(Tags tags, std::int32_t code) {
    const Tag* t = ostrel::dxf::first_tag(tags, code);
    if (t == nullptr) return std::nullopt;
    return t->value.as_i64();
}

// Leading white space skipped, then the longest run of digits and points
// parsed as a real; none when there is no run or it does not parse.
std::optional<double> leading_number(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && ostrel::base::is_ascii_space(text[k])) ++k;
    std::size_t end = k;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    if (end == k) return std::nullopt;
    return ostrel::base::parse_real(text.substr(k, end - k));
}

bool in_paper_range(double v) { return v >= 0.0 && v <= 100000.0; }

void paper_size_and_rotation(doc::PageSetup& ps, Tags plot) {
    const auto w = real(plot, 44);
    const auto h = real(plot, 45);
    const auto rotation = integer(plot, 73);
    const bool rotated = rotation && (*rotation == 1 || *rotation == 3);
    if (w && h && in_paper_range(*w) && in_paper_range(*h) && *w > 0.0 && *h > 0.0) {
        ps.width_mm = std::min(*w, *h);
        ps.height_mm = std::max(*w, *h);
        ps.landscape = rotated != (*w > *h);
        const std::int64_t turns = rotation && *rotation >= 0 && *rotation <= 3 ? *rotation : 0;
        ps.stored_paper = doc::StoredPaper{*w, *h, turns};
    } else if (rotation) {
        ps.landscape = rotated;
    }
}

void margins(doc::PageSetup& ps, Tags plot) {
    for (int k = 0; k < 4; ++k) {
        const auto v = real(plot, 40 + k);
        if (v && in_paper_range(*v)) ps.margins_mm[static_cast<std::size_t>(k)] = *v;
    }
}

void flags(doc::PageSetup& ps, Tags plot) {
    const auto f = integer(plot, 70);
    if (!f) return;
    ps.show_plot_styles = (*f & 2) != 0;
    ps.center = (*f & 4) != 0;
    ps.lineweights = (*f & 128) != 0;
    const auto fit = integer(plot, 75);
    ps.scale_to_fit = (*f & 16) != 0 && fit && *fit == 0;
}

bool positive(const std::optional<double>& v) { return v && std::isfinite(*v) && *v > 0.0; }

void scale(doc::PageSetup& ps, Tags plot) {
    const auto num = real(plot, 142);
    const auto den = real(plot, 143);
    if (positive(num) && positive(den)) {
        const double q = *num / *den;
        if (std::isfinite(q) && q > 0.0) {
            ps.scale = q;
            return;
        }
    }
    const auto custom = real(plot, 147);
    if (positive(custom)) ps.scale = *custom;
}

const char* plot_area(std::optional<std::int64_t> type) {
    if (!type) return "layout";
    switch (*type) {
        case 0: return "display";
        case 1: return "extents";
        case 2: return "limits";
        case 4: return "window";
        default: return "layout";
    }
}

void texts(doc::PageSetup& ps, Tags plot) {
    if (const Tag* media = ostrel::dxf::first_tag(plot, 4)) {
        ps.paper = media->str();
        std::replace(ps.paper.begin(), ps.paper.end(), '_', ' ');
    }
    if (const Tag* device = ostrel::dxf::first_tag(plot, 2)) {
        const std::string text = device->str();
        const std::string_view trimmed = ostrel::base::trim_unicode(text);
        ps.device = trimmed.empty() || ostrel::base::to_ascii_upper(trimmed) == "NONE_DEVICE" ? std::string("None")
                                                                                             : std::string(trimmed);
    }
    const Tag* table = ostrel::dxf::first_tag(plot, 7);
    ps.plot_style_table = table != nullptr ? table->str() : std::string();
}

void image_origin(doc::PageSetup& ps, Tags plot) {
    const Tag* x = ostrel::dxf::first_tag(plot, 148);
    const Tag* y = ostrel::dxf::first_tag(plot, 149);
    if (x == nullptr || y == nullptr) return;
    const double vx = x->f64();
    const double vy = y->f64();
    const auto usable = [](double v) { return std::isfinite(v) && std::abs(v) < 1e12; };
    if (usable(vx) && usable(vy) && !(vx == 0.0 && vy == 0.0)) ps.image_origin = geom::Vec2{vx, vy};
}

}  // namespace

std::string device_text(std::string_view device) {
    const std::string_view t = ostrel::base::trim_unicode(device);
    if (t.empty() || ostrel::base::to_ascii_upper(t) == "NONE") return "none_device";
    return std::string(t);
}


bool media_is_landscape(std::string_view paper) {
    std::string media(paper);
    std::replace(media.begin(), media.end(), '_', ' ');
    const std::size_t open = media.rfind('(');
    if (open == std::string::npos) return false;
    const std::string_view rest = std::string_view{media}.substr(open + 1);
    // The first of "×" (two bytes in UTF-8), "x" or "X".
    std::size_t sep = std::string_view::npos;
    std::size_t sep_len = 0;
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k] == 'x' || rest[k] == 'X') {
            sep = k;
            sep_len = 1;
            break;
        }
        if (rest.substr(k).starts_with("\xC3\x97")) {
            sep = k;
            sep_len = 2;
            break;
        }
    }
    if (sep == std::string_view::npos) return false;
    const auto first = leading_number(rest.substr(0, sep));
    const auto second = leading_number(rest.substr(sep + sep_len));
    return first && second && *first > *second;
}

std::int64_t plot_type(std::string_view area) {
    if (area == "display") return 0;
    if (area == "extents") return 1;
    if (area == "limits") return 2;
    if (area == "window") return 4;
    return 5;
}

std::string media_text(std::string_view paper) {
    std::string media(paper);
    std::replace(media.begin(), media.end(), ' ', '_');
    return media;
}

doc::PageSetup page_setup(Tags plot, std::optional<std::int64_t> paper_units) {
    doc::PageSetup ps;
    paper_size_and_rotation(ps, plot);
    margins(ps, plot);
    if (paper_units && *paper_units >= 0 && *paper_units <= 2) {
        if (*paper_units != 2) ps.paper_mm = *paper_units == 1;
    } else if (integer(plot, 72) == 1) {
        ps.paper_mm = true;
    }
    texts(ps, plot);
    flags(ps, plot);
    scale(ps, plot);
    ps.plot_area = plot_area(integer(plot, 74));
    ps.plot_window = {real(plot, 48).value_or(0.0), real(plot, 49).value_or(0.0), real(plot, 140).value_or(0.0),
                      real(plot, 141).value_or(0.0)};
    image_origin(ps, plot);
    return ps;
}

}  // namespace quorvane::io::dxf_shared::plot_settings
