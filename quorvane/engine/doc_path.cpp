#include <filesystem>
#include <system_error>

#include "ostrel/base/white_space.hpp"
#include "quorvane/engine/read_file.hpp"

namespace quorvane::engine::doc_path {

std::expected<std::string, ostrel::docpath::Refused> resolve(std::string_view name,
                                                             std::optional<std::string_view> base) {
    std::optional<std::string> document;
    if (base && !base->empty()) {
        std::error_code ec;
        const auto abs = std::filesystem::absolute(std::filesystem::path(*base), ec);
        // The resolver joins relative names to the folder of a document path,
        // so the base folder is given as a file inside it.
        const std::string folder = ec ? std::string(*base) : abs.string();
        document = (std::filesystem::path(folder) / "_").string();
    }
    const std::string_view trimmed = ostrel::base::trim_unicode(name);
    auto out = ostrel::docpath::resolve(trimmed, document ? std::optional<std::string_view>(*document) : std::nullopt);
    if (!out) return out;
    if (out->empty() || out->front() != '/') return std::unexpected(ostrel::docpath::Refused::Invalid);
    return out;
}

}  // namespace quorvane::engine::doc_path
