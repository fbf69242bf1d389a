#include "quorvane/engine/autosave.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>

#include <unistd.h>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/unicode_props.hpp"

namespace quorvane::engine::autosave {
namespace {

constexpr std::string_view EXTENSION = ".sv$";
constexpr std::size_t MAX_STEM_CHARS = 80;
constexpr std::size_t MAX_NAME_BYTES = 255;

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool keeps(char32_t c) {
    return is_alphabetic(c) || is_numeric(c) || c == ' ' || c == '.' || c == '-' || c == '_' || c == '(' || c == ')';
}

struct Settings {
    std::mutex mutex;
    std::string folder;
    std::atomic<std::uint32_t> minutes{10};
};

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace

bool well_formed_token(std::string_view token) {
    const auto dash = token.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 || !digits(token.substr(0, dash))) return false;
    const std::string_view hex = token.substr(dash + 1);
    if (hex.empty() || hex.size() > 32) return false;
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string file_name(std::string_view document_name, std::string_view token, std::uint64_t document) {
    const std::string suffix = fmt::format("_{}_{}{}", token, document, EXTENSION);
    const std::size_t budget = suffix.size() > MAX_NAME_BYTES ? 0 : MAX_NAME_BYTES - suffix.size();
    std::string stem;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < document_name.size() && chars < MAX_STEM_CHARS; ++chars) {
        const auto c = ostrel::base::utf8_at(document_name, pos);
        std::string mapped;
        if (keeps(c.cp) && !(c.cp == 0xFFFD && c.len == 1)) mapped = document_name.substr(pos, c.len);
        else mapped = "-";
        if (stem.size() + mapped.size() > budget) break;
        stem += mapped;
        pos += c.len;
    }
    // Blanks and dots go from both ends until neither is left there, so that a name of
    // dots and spaces only falls back to "Drawing".
    std::string_view trimmed = stem;
    for (std::size_t before = 0; before != trimmed.size();) {
        before = trimmed.size();
        trimmed = ostrel::base::trim_unicode(trimmed);
        while (!trimmed.empty() && trimmed.front() == '.') trimmed.remove_prefix(1);
        while (!trimmed.empty() && trimmed.back() == '.') trimmed.remove_suffix(1);
    }
    return fmt::format("{}{}", trimmed.empty() ? std::string_view("Drawing") : trimmed, suffix);
}

std::optional<FileNameParts> parse_file_name(std::string_view name) {
    if (!name.ends_with(EXTENSION)) return std::nullopt;
    const std::string_view body = name.substr(0, name.size() - EXTENSION.size());
    const auto id_at = body.rfind('_');
    if (id_at == std::string_view::npos) return std::nullopt;
    const std::string_view id = body.substr(id_at + 1);
    if (!digits(id) || id.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : id) {
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    const auto token_at = body.substr(0, id_at).rfind('_');
    if (token_at == std::string_view::npos || token_at == 0) return std::nullopt;
    const std::string_view token = body.substr(token_at + 1, id_at - token_at - 1);
    if (!well_formed_token(token)) return std::nullopt;
    return FileNameParts{std::string(body.substr(0, token_at)), std::string(token), value};
}

std::optional<std::string> parse_lock_name(std::string_view name) {
    if (!name.ends_with(".lock")) return std::nullopt;
    const std::string_view token = name.substr(0, name.size() - 5);
    if (!well_formed_token(token)) return std::nullopt;
    return std::string(token);
}

std::string make_owner_token() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return fmt::format("{}-{:x}", ::getpid(), ms < 0 ? 0 : ms);
}

std::string savefilepath() {
    std::lock_guard guard(settings().mutex);
    return settings().folder;
}

void set_savefilepath(std::string_view folder) {
    std::lock_guard guard(settings().mutex);
    settings().folder = std::string(ostrel::base::trim_unicode(folder));
}

std::uint32_t savetime() { return settings().minutes.load(); }
void set_savetime(std::uint32_t minutes) { settings().minutes.store(minutes); }

nlohmann::json recoverable_json(const Recoverable& r) {
    return nlohmann::json{{"bytes", r.bytes}, {"drawing", r.drawing}, {"modified", r.modified}, {"path", r.path}};
}

}  // namespace quorvane::engine::autosave
