#include "apps/quorvane/state_file.hpp"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "quorvane/base/atomic_write.hpp"

namespace quorvane::state_file {

std::optional<std::filesystem::path> default_path() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return std::filesystem::path(data) / "Quorvane" / "state.json";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::filesystem::path(home) / ".local" / "share" / "Quorvane" / "state.json";
    return std::nullopt;
}

void Store::load() {
    if (!path_) return;
    std::ifstream in(*path_, std::ios::binary);
    if (!in) return;
    std::string text(MAX_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_BYTES) return;
    const auto o = nlohmann::json::parse(text, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return;
    for (const auto& [k, v] : o.items())
        if (v.is_string()) values_[k] = v.get<std::string>();
    written_ = text;
}

std::optional<std::string> Store::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Store::save() {
    if (!path_) return std::nullopt;
    const std::string text = nlohmann::json(values_).dump(2);
    if (written_ == text) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(path_->parent_path(), ec);
    auto done = atomic_write(*path_, text, 0600u);
    if (!done) return done.error().message();
    written_ = text;
    return std::nullopt;
}

}  // namespace quorvane::state_file
