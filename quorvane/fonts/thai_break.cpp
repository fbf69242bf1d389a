#include "quorvane/fonts/thai_break.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/bidi.hpp"

namespace quorvane::fonts::linebreak {

namespace {

constexpr std::size_t MAX_TEXT_CHARS = 4000;

bool is_thai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// Signs that cannot start a line: paiyannoi, sara a, sara aa, sara am, lakkhangyao,
// maiyamok.
bool cannot_start(char32_t c) {
    return c == 0x0E2F || c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46;
}

// Leading vowels are written before the consonant they follow in speech, so a line
// never ends on one.
bool cannot_end(char32_t c) { return c >= 0x0E40 && c <= 0x0E44; }

struct CharAt {
    char32_t cp;
    std::size_t offset;
};

std::size_t entry_bytes(std::string_view text, std::size_t breaks) {
    constexpr std::size_t MAX = static_cast<std::size_t>(-1);
    std::size_t extra = breaks > MAX / 8 ? MAX : breaks * 8;
    return text.size() > MAX - extra ? MAX : text.size() + extra;
}

class IcuSegmenter final : public Segmenter {
public:
    IcuSegmenter() {
        UErrorCode err = U_ZERO_ERROR;
        proto_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), err));
        if (U_FAILURE(err)) proto_.reset();
    }

    std::vector<std::size_t> break_offsets(std::string_view utf8) const override {
        std::vector<std::size_t> out;
        std::unique_ptr<icu::BreakIterator> it = iterator();
        if (!it || utf8.size() > static_cast<std::size_t>(INT32_MAX)) return out;
        UErrorCode err = U_ZERO_ERROR;
        UText* ut = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &err);
        if (U_FAILURE(err)) return out;
        it->setText(ut, err);
        if (U_SUCCESS(err)) {
            for (int32_t p = it->first(); p != icu::BreakIterator::DONE; p = it->next())
                out.push_back(static_cast<std::size_t>(p));
        }
        utext_close(ut);
        return out;
    }

private:
    // A break iterator keeps its position, so every call works on its own copy of the
    // shared one.
    std::unique_ptr<icu::BreakIterator> iterator() const {
        if (!proto_) return nullptr;
        std::lock_guard lock(clone_mutex_);
        return std::unique_ptr<icu::BreakIterator>(proto_->clone());
    }

    std::unique_ptr<icu::BreakIterator> proto_;
    mutable std::mutex clone_mutex_;
};

std::vector<std::size_t> compute(std::string_view text, const std::vector<CharAt>& chars,
                                 const Segmenter& seg) {
    std::vector<std::size_t> breaks;
    for (std::size_t off : seg.break_offsets(text)) {
        auto it = std::lower_bound(chars.begin(), chars.end(), off,
                                   [](const CharAt& c, std::size_t o) { return c.offset < o; });
        if (it == chars.end() || it->offset != off || it == chars.begin()) continue;
        char32_t cur = it->cp;
        char32_t prev = std::prev(it)->cp;
        if (!is_thai(prev) || !is_thai(cur)) continue;
        if (bidi::is_nsm(cur) || cannot_start(cur) || cannot_end(prev)) continue;
        auto e = static_cast<std::size_t>(it - chars.begin());
        if (breaks.empty() || breaks.back() < e) breaks.push_back(e);
    }
    return breaks;
}

}  // namespace

const Segmenter& segmenter() {
    static const IcuSegmenter seg;
    return seg;
}

Breaks Cache::find(std::string_view text) const {
    std::shared_lock lock(mutex_);
    auto it = map_.find(text);
    return it == map_.end() ? nullptr : it->second;
}

void Cache::insert(std::string_view text, Breaks breaks) {
    std::size_t size = entry_bytes(text, breaks ? breaks->size() : 0);
    std::unique_lock lock(mutex_);
    if (map_.size() >= MAX_ENTRIES || size > MAX_BYTES || bytes_ > MAX_BYTES - size) {
        map_.clear();
        bytes_ = 0;
    }
    auto it = map_.find(text);
    if (it != map_.end()) {
        it->second = std::move(breaks);  // another thread computed it meanwhile
        return;
    }
    map_.emplace(std::string(text), std::move(breaks));
    bytes_ += size;
}

std::size_t Cache::entries() const {
    std::shared_lock lock(mutex_);
    return map_.size();
}

std::size_t Cache::bytes() const {
    std::shared_lock lock(mutex_);
    return bytes_;
}

const Breaks& no_breaks() {
    static const Breaks empty = std::make_shared<const std::vector<std::size_t>>();
    return empty;
}

Breaks thai_breaks(std::string_view text, const Segmenter& seg, Cache& cache) {
    std::vector<CharAt> chars;
    bool any_thai = false;
    for (std::size_t pos = 0; pos < text.size();) {
        auto c = ostrel::base::utf8_at(text, pos);
        if (chars.size() == MAX_TEXT_CHARS) return no_breaks();
        chars.push_back({c.cp, pos});
        any_thai = any_thai || is_thai(c.cp);
        pos += c.len;
    }
    if (!any_thai) return no_breaks();
    if (Breaks hit = cache.find(text)) return hit;
    auto list = compute(text, chars, seg);
    Breaks breaks = list.empty() ? no_breaks()
                                 : std::make_shared<const std::vector<std::size_t>>(std::move(list));
    cache.insert(text, breaks);
    return breaks;
}

Breaks thai_breaks(std::string_view text) {
    static Cache cache;
    return thai_breaks(text, segmenter(), cache);
}

}  // namespace quorvane::fonts::linebreak
