// The viewport records of the program's extended data, and the checks that
// decide whether a stored UCS frame and name can be used.
#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/detail.hpp"

namespace quorvane::io::dxf_ext {

namespace {

std::vector<std::string> list_texts(Tags record, std::string_view name, std::size_t max_tags) {
    Tags list = xdata_list(xdata(record, APP), name);
    list = list.first(std::min(list.size(), max_tags));
    std::vector<std::string> out;
    for (const Tag& t : list) {
        if (t.code == 1000) out.push_back(t.str());
    }
    return out;
}

bool finite(const geom::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

TagList frozen_xdata(std::span<const std::string> layers) {
    TagList out;
    detail::open_list(out, "VPFROZEN");
    for (const std::string& name : layers) out.push_str(1000, name);
    detail::close_list(out);
    return out;
}

std::vector<std::string> read_frozen(Tags record) { return list_texts(record, "VPFROZEN", 4096); }

TagList layer_colors_xdata(std::span<const doc::LayerColor> colors) {
    TagList out;
    detail::open_list(out, "VPCOLORS");
    for (const doc::LayerColor& c : colors) {
        out.push_str(1000, c.layer);
        out.push_str(1000, c.color.name());
    }
    detail::close_list(out);
    return out;
}

std::vector<doc::LayerColor> read_layer_colors(Tags record) {
    const std::vector<std::string> texts = list_texts(record, "VPCOLORS", 8192);
    std::vector<doc::LayerColor> out;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        if (auto c = color::Color::parse(texts[i + 1])) out.push_back(doc::LayerColor{texts[i], *c});
    }
    return out;
}

bool is_paper_view(Tags record) {
    std::string buf;
    for (const Tag& t : xdata(record, APP)) {
        if (t.code == 1000) return ostrel::base::equals_ascii_nocase(ostrel::base::trim_ascii(detail::text_of(t, buf)), "PAPERVIEW");
    }
    return false;
}

bool usable_axes(const geom::Vec3& x, const geom::Vec3& y) {
    if (!finite(x) || !finite(y)) return false;
    const double lx = x.len(), ly = y.len();
    if (!(lx > 1e-12) || !(ly > 1e-12)) return false;
    // On the unit vectors, so that huge axes cannot overflow the cross product.
    return (x / lx).cross(y / ly).len() > 1e-9;
}

const doc::Ucs* named_ucs(std::span<const doc::Ucs> table, std::string_view name, const geom::Vec3& origin,
                          const geom::Vec3& x_axis, const geom::Vec3& y_axis) {
    const std::string_view want = ostrel::base::trim_ascii(name);
    if (want.empty()) return nullptr;
    const auto close = [](const geom::Vec3& a, const geom::Vec3& b) {
        return (a - b).len() <= 1e-9 * std::max(a.len(), b.len());
    };
    for (const doc::Ucs& u : table) {
        if (!ostrel::base::equals_ascii_nocase(u.name, want)) continue;
        if (!((origin - u.origin).len() <= 1e-14 * origin.len() + 1e-9)) continue;
        if (close(x_axis, u.x_axis) && close(y_axis, u.y_axis)) return &u;
    }
    return nullptr;
}

}  // namespace quorvane::io::dxf_ext
