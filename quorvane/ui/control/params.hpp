// Reading control method parameters by kind: a text parameter is a JSON string, a
// number parameter any JSON number, a flag true only for JSON true; any other value
// counts as absent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvane::ui::control {

inline std::optional<std::string> text_param(const nlohmann::json& params, std::string_view key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

inline std::optional<double> number_param(const nlohmann::json& params, std::string_view key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

inline bool flag_param(const nlohmann::json& params, std::string_view key) {
    if (!params.is_object()) return false;
    auto it = params.find(key);
    return it != params.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace quorvane::ui::control
