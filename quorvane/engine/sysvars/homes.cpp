#include "quorvane/engine/sysvars/homes.hpp"

#include <fmt/format.h>

#include <mutex>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/color/color.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine::sysvars {
namespace {

using nlohmann::json;

struct ProcessValues {
    std::mutex lock;
    bool isavebak = true;
    std::string qnewtemplate;
};

ProcessValues& process() {
    static ProcessValues values;
    return values;
}

std::uint8_t isoplane_number(std::string_view plane) { return plane == "top" ? 1 : plane == "right" ? 2 : 0; }

}  // namespace

std::optional<json> settings_home::get(const Settings& st, std::string_view k) {
    auto b = [](bool v) { return json(v ? 1 : 0); };
    // Integers.
    if (k == "OSMODE") return st.osmode;
    if (k == "GRIDMAJOR") return st.gridmajor;
    if (k == "ZOOMFACTOR") return st.zoomfactor;
    if (k == "DYNDIGRIP") return st.dyndigrip;
    if (k == "SELECTSIMILARMODE") return st.selectsimilarmode;
    if (k == "GRIPOBJLIMIT") return st.gripobjlimit;
    if (k == "POLARMODE") return st.polar_flags;
    if (k == "MAXARRAY") return st.maxarray;
    if (k == "SNAPISOPAIR") return isoplane_number(st.isoplane);
    if (k == "DYNDIVIS") return st.dyndivis;
    if (k == "PLOTTRANSPARENCYOVERRIDE") return st.plot_transparency_override;
    if (k == "PICKSTYLE") return st.pickstyle;
    if (k == "SELECTIONEFFECT") return st.selectioneffect;
    if (k == "SELECTIONPREVIEW") return st.selectionpreview;
    if (k == "PREVIEWEFFECT") return st.previeweffect;
    if (k == "PREVIEWFILTER") return st.previewfilter;
    if (k == "GRIPS") return st.grips;
    if (k == "WINDOWAREACOLOR") return st.windowareacolor;
    if (k == "CROSSINGAREACOLOR") return st.crossingareacolor;
    if (k == "SELECTIONAREAOPACITY") return st.selectionareaopacity;
    // Switches.
    if (k == "ORTHOMODE") return b(st.orthomode);
    if (k == "GRIDMODE") return b(st.gridmode);
    if (k == "SNAPMODE") return b(st.snapmode);
    if (k == "SNAPTYPE") return b(st.polarsnap);
    if (k == "SNAPSTYL") return b(st.isodraft);
    if (k == "OSNAPHATCH") return b(st.osnaphatch);
    if (k == "MEASUREINIT") return b(st.measureinit);
    if (k == "DYNMODE") return b(st.dynmode);
    if (k == "DYNPIFORMAT") return b(st.dynpi_cartesian);
    if (k == "DYNPICOORDS") return b(st.dynpi_absolute);
    if (k == "DYNPROMPT") return b(st.dynprompt);
    if (k == "LWDISPLAY") return b(st.lwdisplay);
    if (k == "PICKFIRST") return b(st.pickfirst);
    if (k == "ACADLSPASDOC") return b(st.acadlspasdoc);
    if (k == "CMDECHO") return b(st.cmdecho);
    if (k == "FILEDIA") return b(st.filedia);
    if (k == "PICKADD") return b(st.pickadd);
    if (k == "QPMODE") return b(st.qpmode);
    if (k == "HIGHLIGHT") return b(st.highlight);
    if (k == "SELECTIONAREA") return b(st.selectionarea);
    // Numbers.
    if (k == "PICKBOX") return st.pickbox;
    if (k == "APERTURE") return st.aperture;
    if (k == "GRIPSIZE") return st.gripsize;
    if (k == "CURSORSIZE") return st.cursorsize;
    if (k == "POLARDIST") return st.polardist;
    return std::nullopt;
}

bool process_home::isavebak() {
    auto& p = process();
    const std::lock_guard g(p.lock);
    return p.isavebak;
}

void process_home::set_isavebak(bool on) {
    auto& p = process();
    const std::lock_guard g(p.lock);
    p.isavebak = on;
}

std::string process_home::qnewtemplate() {
    auto& p = process();
    const std::lock_guard g(p.lock);
    return p.qnewtemplate;
}

void process_home::set_qnewtemplate(std::string_view name) {
    auto& p = process();
    const std::lock_guard g(p.lock);
    p.qnewtemplate = std::string(name);
}

std::string current_color_text(const doc::Drawing& d) {
    if (const doc::HVal* rgb = d.header.get("CECOLOR_RGB"))
        if (const auto v = rgb->as_i64()) return fmt::format("RGB:{},{},{}", (*v >> 16) & 255, (*v >> 8) & 255, *v & 255);
    const auto n = d.header.integer("CECOLOR");
    if (n == 0) return "BYBLOCK";
    if (n && *n >= 1 && *n <= 255) return std::to_string(*n);
    return "BYLAYER";
}

bool set_current_color(doc::Drawing& d, const json& value) {
    std::optional<color::Color> c;
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n == 0) c = color::Color::by_block();
        else if (n == 256) c = color::Color::by_layer();
        else if (n >= 1 && n <= 255) c = color::Color::index(static_cast<std::uint8_t>(n));
    } else if (value.is_string()) {
        std::string_view t = ostrel::base::trim_unicode(value.get_ref<const std::string&>());
        if (t.size() >= 4 && ostrel::base::equals_ascii_nocase(t.substr(0, 4), "RGB:")) t.remove_prefix(4);
        c = color::Color::parse(t);
    }
    if (!c) return false;
    d.header.vars.erase("CECOLOR_RGB");
    if (c->is_by_layer()) d.header.set("CECOLOR", doc::HVal::integer(256));
    else if (c->is_by_block()) d.header.set("CECOLOR", doc::HVal::integer(0));
    else if (const auto i = c->as_index()) d.header.set("CECOLOR", doc::HVal::integer(*i));
    else if (const auto rgb = c->as_true()) {
        d.header.set("CECOLOR", doc::HVal::integer(color::nearest_aci(*rgb)));
        d.header.set("CECOLOR_RGB", doc::HVal::integer((std::int64_t{rgb->r} << 16) | (rgb->g << 8) | rgb->b));
    }
    return true;
}

}  // namespace quorvane::engine::sysvars
