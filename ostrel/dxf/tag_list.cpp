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

void TagList::splice(std::span<const TagSplice> edits, TagList&& source) {
    if (edits.empty()) return;
    const std::size_t old_size = tags_.size();
    // Where each kept run of old tags goes: run k lies in front of edit k (the
    // last run behind every edit), and moves by the growth of the edits before it.
    struct Run {
        std::size_t from, to, size;
    };
    std::vector<Run> runs;
    runs.reserve(edits.size() + 1);
    std::size_t read = 0;
    std::size_t write = 0;
    for (const TagSplice& e : edits) {
        const std::size_t last = std::max(std::min(e.last, old_size), read);
        const std::size_t first = std::clamp(e.first, read, last);
        runs.push_back(Run{read, write, first - read});
        write += first - read + std::min(e.count, source.size() - std::min(e.from, source.size()));
        read = last;
    }
    runs.push_back(Run{read, write, old_size - read});
    const std::size_t new_size = write + old_size - read;
    if (new_size > old_size) tags_.resize(new_size);
    const auto at = [&](std::size_t i) { return tags_.begin() + static_cast<std::ptrdiff_t>(i); };
    // Runs that move left go first, front to back, then those that move
    // right, back to front: neither overwrites a run that has yet to move.
    for (const Run& r : runs)
        if (r.to < r.from) std::copy(at(r.from), at(r.from + r.size), at(r.to));
    for (auto r = runs.rbegin(); r != runs.rend(); ++r)
        if (r->to > r->from) std::copy_backward(at(r->from), at(r->from + r->size), at(r->to + r->size));
    for (std::size_t k = 0; k < edits.size(); ++k) {
        const std::span<const Tag> with = source.tags().subspan(std::min(edits[k].from, source.size()));
        const std::size_t n = std::min(edits[k].count, with.size());
        std::copy(with.begin(), with.begin() + static_cast<std::ptrdiff_t>(n), at(runs[k].to + runs[k].size));
    }
    if (new_size < old_size) tags_.resize(new_size);
    arena_.absorb(std::move(source.arena_));
    source.tags_.clear();
}

void TagList::push_str(std::int32_t code, std::string_view text) {
    tags_.push_back(Tag{code, Value::str(arena_.copy(text))});
}

void TagList::push_binary(std::int32_t code, std::string_view hex) {
    tags_.push_back(Tag{code, Value::binary(arena_.copy(hex))});
}

}  // namespace ostrel::dxf
