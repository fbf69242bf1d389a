#include "quorvane/doc/styles/mline_style_lookup.hpp"

#include <string>

#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

constexpr std::string_view STANDARD_NAME = "STANDARD";

}  // namespace

const MLineStyle* mline_style(const Drawing& drawing, std::string_view name) {
    const std::string_view wanted = ostrel::base::trim_unicode(name);
    for (const MLineStyle& s : drawing.mline_styles)
        if (names_equal(s.name, wanted)) return &s;
    return nullptr;
}

MLineStyle current_mline_style(const Drawing& drawing) {
    std::string_view wanted = STANDARD_NAME;
    if (const HVal* v = drawing.header.get("CMLSTYLE"))
        if (const std::string* text = v->get_str()) wanted = *text;
    const MLineStyle* found = mline_style(drawing, wanted);
    if (found == nullptr) found = mline_style(drawing, STANDARD_NAME);
    return found != nullptr ? *found : MLineStyle::default_style();
}

}  // namespace quorvane::doc
