#include "ostrel/base/text_arena.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel::base {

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

}  // namespace ostrel::base
