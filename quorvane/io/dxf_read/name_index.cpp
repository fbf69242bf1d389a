#include "quorvane/io/dxf_read/name_index.hpp"

namespace quorvane::io::dxf_read {

std::string fold(std::string_view name) {
    std::string out(name);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::optional<std::size_t> NameIndex::find(std::string_view name) const {
    const auto it = positions_.find(fold(name));
    if (it == positions_.end()) return std::nullopt;
    return it->second;
}

void NameIndex::add(std::string_view name, std::size_t position) { positions_.try_emplace(fold(name), position); }

}  // namespace quorvane::io::dxf_read
