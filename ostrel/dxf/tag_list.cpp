#include "ostrel/dxf/tag_list.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel::dxf {

std::string_view TextArena::copy(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > left_) {
        const std::size_t size = std::max(kBlock, text.size());
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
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

void TagList::push_str(std::int32_t code, std::string_view text) {
    tags_.push_back(Tag{code, Value::str(arena_.copy(text))});
}

void TagList::push_binary(std::int32_t code, std::string_view hex) {
    tags_.push_back(Tag{code, Value::binary(arena_.copy(hex))});
}

}  // namespace ostrel::dxf
