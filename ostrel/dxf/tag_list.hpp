// A tag list: the tags of one DXF file in file order, with the storage for the
// texts that could not stay views into the file (decoded, unescaped, or built
// by a writer). Texts are packed into large blocks, so a list of millions of
// tags costs a handful of allocations. A list parsed from bytes also points
// into those bytes: the caller keeps them alive while the list is used.
//
// The list is move-only; moving it keeps every text view valid.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/text_arena.hpp"
#include "ostrel/dxf/tag.hpp"

namespace ostrel::dxf {

struct TagSplice;

class TagList {
public:
    TagList() = default;
    TagList(TagList&&) noexcept = default;
    TagList& operator=(TagList&&) noexcept = default;
    TagList(const TagList&) = delete;
    TagList& operator=(const TagList&) = delete;

    std::span<const Tag> tags() const noexcept { return tags_; }
    operator std::span<const Tag>() const noexcept { return tags_; }
    std::size_t size() const noexcept { return tags_.size(); }
    bool empty() const noexcept { return tags_.empty(); }
    const Tag& operator[](std::size_t i) const noexcept { return tags_[i]; }
    auto begin() const noexcept { return tags_.begin(); }
    auto end() const noexcept { return tags_.end(); }

    void reserve(std::size_t n) { tags_.reserve(n); }
    std::size_t capacity() const noexcept { return tags_.capacity(); }
    // Appends a tag as it is; a text value stays borrowed.
    void push(Tag tag) { tags_.push_back(tag); }
    // Appends a tag whose text is copied into the list's own storage.
    void push_str(std::int32_t code, std::string_view text);
    void push_binary(std::int32_t code, std::string_view hex);

    // Puts the tags of `with` in place of tags [first, last), their texts with
    // them: a few changed records need no copy of a list of millions.
    void replace(std::size_t first, std::size_t last, TagList&& with);

    // Makes every edit at once, each range read in the list as it is now; the
    // new tags come from `source`, whose texts move in with them. The ranges
    // must be in order and must not overlap (an empty range inserts). Each tag
    // moves at most once, so thousands of changed records in a list of
    // millions cost one pass over the tags behind the first of them.
    void splice(std::span<const TagSplice> edits, TagList&& source);

    // Copies a text into the list's storage; the view lives as long as the list.
    std::string_view store(std::string_view text) { return arena_.copy(text); }
    std::string_view adopt(std::string&& buffer) { return arena_.adopt(std::move(buffer)); }

private:
    std::vector<Tag, base::BigPageAllocator<Tag>> tags_;
    base::TextArena arena_;
};

// One replacement of many for `TagList::splice`: tags [first, last) of the
// list give way to tags [from, from + count) of the source list.
struct TagSplice {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t from = 0;
    std::size_t count = 0;
};

}  // namespace ostrel::dxf
