// Append-only text storage whose texts never move: many short texts (the
// decoded values of a large file, say) are packed into large blocks, so
// millions of them cost a handful of allocations, and a view into one stays
// valid while the arena lives, moves included.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/base/big_pages.hpp"

namespace ostrel::base {

class TextArena {
public:
    TextArena() = default;
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // Copies the text in; may throw std::bad_alloc.
    std::string_view copy(std::string_view text);
    // Keeps a whole buffer (a decoded file) without copying it.
    std::string_view adopt(std::string&& buffer);
    // Takes over another arena's texts: views into them stay valid.
    void absorb(TextArena&& other);

private:
    // Blocks double from 32 KiB up to a huge page, so a list of millions of
    // texts sits mostly on huge pages while a small list stays small.
    static constexpr std::size_t kFirstBlock = 32 * 1024;
    struct BlockFree {
        std::size_t size = 0;
        void operator()(char* p) const noexcept { big_pages::deallocate(p, size); }
    };
    std::vector<std::unique_ptr<char[], BlockFree>> blocks_;
    std::size_t next_block_ = kFirstBlock;
    std::vector<std::unique_ptr<std::string>> adopted_;
    char* cur_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace ostrel::base
