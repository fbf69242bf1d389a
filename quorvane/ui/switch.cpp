#include "quorvane/ui/switch.hpp"

#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/log.hpp"

namespace quorvane::ui {
namespace {

std::string debug_quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

Switch parse_switch(std::string_view name, std::optional<std::string_view> value) {
    if (!value) return Switch::Unset;
    const std::string_view v = ostrel::base::trim_unicode(*value);
    if (v.empty()) return Switch::Unset;
    const std::string low = ostrel::base::to_ascii_lower(v);
    if (low == "1" || low == "on" || low == "true" || low == "yes") return Switch::On;
    if (low == "0" || low == "off" || low == "false" || low == "no") return Switch::Off;
    log::warn("quorvane_ui::switch", "{}={} is not 1/on/true/yes or 0/off/false/no; using the default", name,
              debug_quoted(*value));
    return Switch::Unset;
}

}  // namespace quorvane::ui
