#include "ostrel/dxf/tag_list.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel::dxf {

std::string_view TextArena::copy(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > left_) {
        const std::size_t size = std::max(next_block_, text.size());
        next_block_ = std::min(next_block_ * 2, big_pages::kHugePage);
        blocks_.reserve(blocks_.size() + 1);
        blocks_.emplace_back(static_cast<char*>(big_pages::allocate(size)), BlockFree{size});
        cur_ = blocks_.back().get();
        left_ = size;
    }
    std::memcpy(cur_, text.data(), text.size());
    const std::string_view out(cur_, text.size());
    cur_ += text.size();
    left_ -= text.size();
    return out;
}

std::string_view TextArena::adopt(std::string&& buffer) {
    adopted_.push_back(std::make_unique<std::string>(std::move(buffer)));
    return *adopted_.back();
}

void TextArena::absorb(TextArena&& other) {
    blocks_.reserve(blocks_.size() + other.blocks_.size());
    for (auto& b : other.blocks_) blocks_.push_back(std::move(b));
    adopted_.reserve(adopted_.size() + other.adopted_.size());
    for (auto& a : other.adopted_) adopted_.push_back(std::move(a));
    other.blocks_.clear();
    other.adopted_.clear();
    other.cur_ = nullptr;
    other.left_ = 0;
}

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
