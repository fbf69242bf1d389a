#include "quorvane/io/dxf_read/name_index.hpp"

#include "ostrel/base/ascii.hpp"

namespace quorvane::io::dxf_read {

std::optional<std::size_t> NameIndex::find(std::string_view name) const {
    const auto it = positions_.find(ostrel::base::to_ascii_lower(name));
    if (it == positions_.end()) return std::nullopt;
    return it->second;
}

void NameIndex::add(std::string_view name, std::size_t position) { positions_.try_emplace(ostrel::base::to_ascii_lower(name), position); }

}  // namespace quorvane::io::dxf_read
