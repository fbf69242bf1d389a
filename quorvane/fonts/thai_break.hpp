// Where a line of Thai may break.
//
// Thai runs its words together, so multiline text cannot wrap it at blanks. The line
// segmenter (ICU's, with its Thai dictionary) offers break opportunities; a few rules of
// our own then keep only those between two Thai characters that do not split a vowel or
// tone mark from its letter, start a line with a sign that cannot start one, or end a
// line on a leading vowel. Results are cached per text, process-wide, behind a
// reader-writer lock.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fonts::linebreak {

// Character indices e, ascending: a line may break between characters e - 1 and e.
using Breaks = std::shared_ptr<const std::vector<std::size_t>>;

// The platform's line segmenter, behind an interface so that tests can offer breaks of
// their own choosing.
class Segmenter {
public:
    virtual ~Segmenter() = default;
    // Byte offsets of the line-break opportunities in the UTF-8 text.
    virtual std::vector<std::size_t> break_offsets(std::string_view utf8) const = 0;
};

// The process-wide line segmenter, created on first use; safe to share between threads.
const Segmenter& segmenter();

// Break lists per exact text, bounded in entries and bytes; emptied whole when full.
class Cache {
public:
    static constexpr std::size_t MAX_ENTRIES = 8192;
    static constexpr std::size_t MAX_BYTES = 4u << 20;

    Breaks find(std::string_view text) const;
    void insert(std::string_view text, Breaks breaks);
    std::size_t entries() const;
    std::size_t bytes() const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, Breaks, std::less<>> map_;
    std::size_t bytes_ = 0;
};

// The shared empty list.
const Breaks& no_breaks();

// The Thai line breaks of a text, from the process-wide segmenter and cache. Never fails;
// texts without Thai or longer than 4000 characters have none.
Breaks thai_breaks(std::string_view text);
// The same with a given segmenter and cache.
Breaks thai_breaks(std::string_view text, const Segmenter& seg, Cache& cache);

}  // namespace quorvane::fonts::linebreak
