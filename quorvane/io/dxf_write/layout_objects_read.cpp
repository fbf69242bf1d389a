#include "quorvane/io/dxf_write/layout_objects_read.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_read::objects {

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

bool in_paper_range(double v) { return v >= 0.0 && v <= 100000.0; }

std::optional<bool> own_paper_units(Tags record, bool& found) {
    found = false;
    const Tags list = io::dxf_ext::xdata_list(io::dxf_ext::xdata(record, io::dxf_ext::APP), "PSUNITS");
    const auto v = integer(list, 1070);
    if (!v || *v < 0 || *v > 2) return std::nullopt;
    found = true;
    if (*v == 2) return std::nullopt;
    return *v == 1;
}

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

doc::PageSetup page_setup(Tags plot, Tags record) {
    doc::PageSetup ps;
    paper_size_and_rotation(ps, plot);
    margins(ps, plot);
    bool own = false;
    const std::optional<bool> units = own_paper_units(record, own);
    if (own) {
        ps.paper_mm = units;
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

}  // namespace quorvane::io::dxf_read::objects
