#include "apps/quorvane/window_state.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "ostrel/base/white_space.hpp"
#include "quorvane/base/atomic_write.hpp"

namespace quorvane {

namespace {

constexpr float MIN_WIDTH = 900, MIN_HEIGHT = 560;
constexpr std::string_view SIZE_LABEL = "inner_size_points:";
// Nesting deeper than this is no state file of ours.
constexpr int MAX_DEPTH = 128;

std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

// The file's map of texts; none when it is not one.
std::optional<nlohmann::json> parse_map(const std::string& text) {
    bool too_deep = false;
    const auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        if ((event == E::object_start || event == E::array_start) && depth >= MAX_DEPTH) too_deep = true;
        return !too_deep;
    };
    nlohmann::json j = nlohmann::json::parse(text, limit, false);
    if (too_deep || j.is_discarded() || !j.is_object()) return std::nullopt;
    for (const auto& [key, value] : j.items())
        if (!value.is_string()) return std::nullopt;
    return j;
}

std::optional<std::pair<float, float>> size_of(const std::string& window) {
    const std::size_t at = window.find(SIZE_LABEL);
    if (at == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(window).substr(at);
    const auto w = without_tiny_window(rest, "x:");
    const auto h = without_tiny_window(rest, "y:");
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

bool too_small(std::pair<float, float> size) {
    // A value that is not a number compares false and so counts as too small.
    return !(size.first >= MIN_WIDTH && size.second >= MIN_HEIGHT);
}

}  // namespace

std::optional<float> without_tiny_window(std::string_view text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(at + label.size());
    rest = rest.substr(0, std::min(rest.find_first_of("),"), rest.size()));
    rest = ostrel::base::trim_unicode(rest);
    float v = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
    if (ec != std::errc{} || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
    return v;
}

namespace window_state {

std::filesystem::path file_in(const std::filesystem::path& settings) { return settings / "window-state.json"; }

bool clean(const std::optional<std::filesystem::path>& settings) {
    if (!settings) return false;
    const auto path = file_in(*settings);
    auto text = read_text(path);
    if (!text) return false;
    if (auto map = parse_map(*text); map && map->contains("window")) {
        const auto size = size_of((*map)["window"].get<std::string>());
        if (size && too_small(*size)) {
            map->erase("window");
            const std::string cleaned = map->dump(4);
            if (write_atomic(path, cleaned)) text = cleaned;
        }
    }
    const auto map = parse_map(*text);
    return map && map->contains("window");
}

std::optional<std::pair<int, int>> stored_size(const std::optional<std::filesystem::path>& settings) {
    if (!settings) return std::nullopt;
    const auto text = read_text(file_in(*settings));
    const auto map = text ? parse_map(*text) : std::nullopt;
    if (!map || !map->contains("window")) return std::nullopt;
    const auto size = size_of((*map)["window"].get<std::string>());
    if (!size || too_small(*size) || !std::isfinite(size->first) || !std::isfinite(size->second)) return std::nullopt;
    constexpr float LARGEST = 16384;
    return std::pair{static_cast<int>(std::min(size->first, LARGEST)), static_cast<int>(std::min(size->second, LARGEST))};
}

void store(const std::optional<std::filesystem::path>& settings, int width, int height) {
    if (!settings) return;
    const auto path = file_in(*settings);
    const auto text = read_text(path);
    nlohmann::json map = text ? parse_map(*text).value_or(nlohmann::json::object()) : nlohmann::json::object();
    map["window"] = fmt::format("({} (x: {}, y: {}))", SIZE_LABEL, width, height);
    (void)write_atomic_making_folders(path, map.dump(4));
}

}  // namespace window_state
}  // namespace quorvane
