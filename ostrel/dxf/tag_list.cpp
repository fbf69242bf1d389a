#include "ostrel/dxf/tag_list.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel::dxf {

void TagList::replace(std::size_t first, std::size_t last, TagList&& with) {
    last = std::min(last, tags_.size());
    first = std::min(first, last);
    arena_.absorb(std::move(with.arena_));
    const std::size_t n = with.tags_.size();
    // One move of the tail either way.
    if (n > last - first) {
        tags_.insert(tags_.begin() + static_cast<std::ptrdiff_t>(last), n - (last - first), Tag{});
    } else {
        tags_.erase(tags_.begin() + static_cast<std::ptrdiff_t>(first + n),
                    tags_.begin() + static_cast<std::ptrdiff_t>(last));
    }
    std::copy(with.tags_.begin(), with.tags_.end(), tags_.begin() + static_cast<std::ptrdiff_t>(first));
    with.tags_.clear();
}

void TagList::push_str(std::int32_t code, std::string_view text) {
    tags_.push_back(Tag{code, Value::str(arena_.copy(text))});
}

void TagList::push_binary(std::int32_t code, std::string_view hex) {
    tags_.push_back(Tag{code, Value::binary(arena_.copy(hex))});
}

}  // namespace ostrel::dxf
