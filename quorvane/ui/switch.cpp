#include "quorvane/ui/switch.hpp"

#include <string>

#include "quorvane/base/log.hpp"

namespace quorvane::ui {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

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
    std::string_view v = *value;
    while (!v.empty() && is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && is_space(v.back())) v.remove_suffix(1);
    if (v.empty()) return Switch::Unset;
    std::string low(v);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (low == "1" || low == "on" || low == "true" || low == "yes") return Switch::On;
    if (low == "0" || low == "off" || low == "false" || low == "no") return Switch::Off;
    log::warn("quorvane_ui::switch", "{}={} is not 1/on/true/yes or 0/off/false/no; using the default", name,
              debug_quoted(*value));
    return Switch::Unset;
}

}  // namespace quorvane::ui
