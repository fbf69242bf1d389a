#include "quorvane/fonts/ttf_match.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/fonts/ttf_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <tuple>

namespace quorvane::fonts::ttf {

namespace {

constexpr std::array<std::string_view, 11> kStyleWords = {
    "thin", "light", "medium", "semibold", "bold", "black", "heavy", "italic", "oblique", "mono", "condensed"};
constexpr std::size_t kFirstListSize = 6;
constexpr std::size_t kSecondListSize = 24;

struct Candidate {
    std::size_t penalty;
    std::size_t rank;  // prefix length (first list, larger first) or key length (second list)
    std::string key;
};

void strip_all(std::string& n, std::string_view suffix) {
    while (n.ends_with(suffix)) n.resize(n.size() - suffix.size());
}

std::string without_blanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

bool names_shx(const std::string& n) {
    if (n.ends_with(".shx")) return true;
    const std::string ext = ostrel::base::to_ascii_lower(std::filesystem::path(n).filename().extension().string());
    return ext == ".shx";
}

std::optional<Face> first_face(const SharedBytes& bytes) {
    auto list = faces(bytes);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<Face> by_file_name(Db& db, const std::string& n) {
    const std::string bare = without_blanks(n);
    for (const std::string& key : {n, bare, n + " regular", bare + "-regular"}) {
        if (SharedBytes bytes = db.file(key))
            if (auto face = first_face(bytes)) return face;
    }
    return std::nullopt;
}

bool by_family(const Face& face, const std::string& q) {
    for (const std::string& name : face.names())
        if (name == q || name + "regular" == q) return true;
    return false;
}

std::string first_word(const std::string& n) {
    const std::u32string chars = ostrel::base::to_utf32(n);
    std::size_t b = 0;
    while (b < chars.size() && u_isUWhiteSpace(static_cast<UChar32>(chars[b]))) ++b;
    std::size_t e = b;
    while (e < chars.size() && !u_isUWhiteSpace(static_cast<UChar32>(chars[e]))) ++e;
    return ostrel::base::to_utf8(std::u32string_view(chars).substr(b, e - b));
}

void sort_unique_keep(std::vector<Candidate>& list, std::size_t keep, bool rank_descending) {
    std::sort(list.begin(), list.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.penalty != b.penalty) return a.penalty < b.penalty;
        if (a.rank != b.rank) return rank_descending ? a.rank > b.rank : a.rank < b.rank;
        return a.key < b.key;
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const Candidate& a, const Candidate& b) { return a.key == b.key; }),
               list.end());
    if (list.size() > keep) list.resize(keep);
}

std::vector<Candidate> candidates(const Db& db, const std::string& n, const std::string& q) {
    const std::vector<std::string> keys = db.all_keys();
    std::vector<std::string> normed;
    normed.reserve(keys.size());
    for (const auto& k : keys) normed.push_back(norm(k));

    std::vector<Candidate> first;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t prefix = common_prefix(normed[i], q);
        if (prefix > 4) first.push_back({weight_penalty(keys[i], q), prefix, keys[i]});
    }
    sort_unique_keep(first, kFirstListSize, true);

    std::vector<Candidate> second;
    const std::string f = norm(first_word(n));
    if (ostrel::base::to_utf32(f).size() >= 4) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!normed[i].starts_with(f)) continue;
            const bool in_first = std::any_of(first.begin(), first.end(),
                                              [&](const Candidate& c) { return c.key == keys[i]; });
            if (!in_first) second.push_back({weight_penalty(keys[i], q), keys[i].size(), keys[i]});
        }
        sort_unique_keep(second, kSecondListSize, false);
    }
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::optional<Face> by_candidates(Db& db, const std::string& n, const std::string& q) {
    for (const std::string& key : candidate_keys(db, n, q)) {
        SharedBytes bytes = db.file(key);
        if (!bytes) continue;
        for (const Face& face : faces(bytes))
            if (by_family(face, q)) return face;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> candidate_keys(const Db& db, const std::string& n, const std::string& q) {
    std::vector<std::string> keys;
    for (Candidate& c : candidates(db, n, q)) keys.push_back(std::move(c.key));
    return keys;
}

std::size_t common_prefix(std::string_view a, std::string_view b) {
    const std::u32string ca = ostrel::base::to_utf32(a), cb = ostrel::base::to_utf32(b);
    std::size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    return i;
}

std::size_t weight_penalty(std::string_view key, std::string_view query) {
    const std::string k = norm(key);
    std::size_t n = 0;
    for (std::string_view w : kStyleWords)
        if (k.find(w) != std::string::npos && query.find(w) == std::string_view::npos) ++n;
    return n;
}

std::optional<std::string> find_query(std::string_view name) {
    std::string n = ostrel::base::to_ascii_lower(std::string(ostrel::base::trim_unicode(name)));
    for (std::string_view ext : {".ttf", ".otf", ".ttc", ".otc"}) strip_all(n, ext);
    if (n.empty() || names_shx(n)) return std::nullopt;
    if (n == "quorvane stroke" || n == "txt" || n == "romans" || n == "simplex") return std::nullopt;
    return n;
}

std::optional<Face> find_in(Db& db, const std::string& n) {
    if (auto it = db.find_cache.find(n); it != db.find_cache.end()) return it->second;
    std::optional<Face> result = by_file_name(db, n);
    if (!result) {
        const std::string q = norm(n);
        if (q.size() >= 5) result = by_candidates(db, n, q);
    }
    if (db.find_cache.size() >= kFindCacheLimit) db.find_cache.clear();
    db.find_cache.insert_or_assign(n, result);
    return result;
}

std::optional<Face> find(std::string_view name) {
    const auto n = find_query(name);
    if (!n) return std::nullopt;
    auto db = lock();
    return find_in(*db, *n);
}

}  // namespace quorvane::fonts::ttf
