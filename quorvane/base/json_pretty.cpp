#include "quorvane/base/json_pretty.hpp"

#include "quorvane/base/json_text.hpp"

#include <nlohmann/json.hpp>

namespace quorvane::json {
namespace {

void newline(std::string& out, std::size_t depth) {
    out += '\n';
    out.append(2 * depth, ' ');
}

void append_pretty(std::string& out, const nlohmann::json& v, std::size_t depth) {
    if (!v.is_structured() || v.empty()) {
        append_value(out, v);
        return;
    }
    const bool object = v.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (const auto& [key, element] : v.items()) {
        if (!first) out += ',';
        first = false;
        newline(out, depth + 1);
        if (object) {
            append_quoted(out, key);
            out += ": ";
        }
        append_pretty(out, element, depth + 1);
    }
    newline(out, depth);
    out += object ? '}' : ']';
}

}  // namespace

std::string write_pretty(const nlohmann::json& v) {
    std::string out;
    append_pretty(out, v, 0);
    return out;
}

}  // namespace quorvane::json
