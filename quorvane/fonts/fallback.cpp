#include "quorvane/fonts/fallback.hpp"

#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/ttf_match.hpp"
#include "quorvane/fonts/ttf_text.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <span>
#include <tuple>

namespace quorvane::fonts::ttf {

namespace {

constexpr std::array<std::string_view, 13> kArabicFonts = {
    "vazirmatn", "vazir", "notonaskharabic", "notosansarabic", "notokufiarabic", "amiri", "sahel",
    "samim", "geezapro", "segoeui", "tahoma", "arial", "dejavusans"};
constexpr std::array<std::string_view, 6> kHebrewFonts = {
    "notosanshebrew", "notoserifhebrew", "arial", "tahoma", "segoeui", "dejavusans"};
constexpr std::array<std::string_view, 18> kThaiFonts = {
    "cordia", "angsa", "browa", "ibmplexsansthai", "notosansthai", "notoserifthai",
    "thonburi", "sukhumvit", "leelawui", "leelawadeeui", "leelawad", "tahoma",
    "kinnari", "norasi", "garuda", "loma", "waree", "sarabun"};
// Ranked: CJK and pan-Unicode families first, since a character that reaches the
// general scan is most often CJK.
constexpr std::array<std::string_view, 22> kGeneralFonts = {
    "notosanscjk", "sourcehansans", "notoserifcjk", "sourcehanserif", "wqyzenhei", "wqymicrohei",
    "droidsansfallback", "pingfang", "hiraginosans", "stheiti", "msjh", "msyh", "yugoth",
    "msgothic", "malgun", "simsun", "mingliu", "arialuni", "notosans", "dejavusans", "segoeui",
    "arial"};
constexpr std::size_t kEmbeddedRank = 18;
constexpr std::size_t kScriptFilesTried = 4;

std::span<const std::string_view> script_fonts(char32_t ch) {
    if ((ch >= 0x0600 && ch <= 0x08FF) || (ch >= 0xFB50 && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF))
        return kArabicFonts;
    if ((ch >= 0x0590 && ch <= 0x05FF) || (ch >= 0xFB1D && ch <= 0xFB4F)) return kHebrewFonts;
    if (ch >= 0x0E00 && ch <= 0x0E7F) return kThaiFonts;
    return {};
}

std::size_t fragment_rank(const std::string& normed, std::span<const std::string_view> list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (normed.find(list[i]) != std::string::npos) return i;
    return list.size();
}

struct PrefsBox {
    std::mutex mutex;
    Prefs prefs;

    // The environment stands for the start-up settings.
    PrefsBox() {
        if (const char* alt = std::getenv("QUORVANE_FONTALT")) prefs.font_alt = clean_name(alt);
        if (const char* list = std::getenv("QUORVANE_FONTFALLBACK")) prefs.fallback_fonts_list = split_list(list);
    }
};

PrefsBox& prefs_box() {
    static PrefsBox box;
    return box;
}

// Takes a face into the fallback list, or finds it there; none when the list is full.
std::optional<std::size_t> enter_face(Db& db, const Face& face) {
    auto it = std::find(db.fallback_faces.begin(), db.fallback_faces.end(), face);
    if (it != db.fallback_faces.end()) return static_cast<std::size_t>(it - db.fallback_faces.begin());
    if (db.fallback_faces.size() >= kMaxFallbackFaces) return std::nullopt;
    db.fallback_faces.push_back(face);
    return db.fallback_faces.size() - 1;
}

std::optional<std::size_t> by_script(Db& db, char32_t ch, std::span<const std::string_view> list) {
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> ranked;
    for (std::string& key : db.all_keys()) {
        const std::size_t i = fragment_rank(norm(key), list);
        if (i < list.size()) ranked.emplace_back(weight_penalty(key, ""), i, std::move(key));
    }
    std::sort(ranked.begin(), ranked.end());
    ranked.erase(std::unique(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return std::get<2>(a) == std::get<2>(b); }),
                 ranked.end());
    for (std::size_t i = 0; i < std::min(ranked.size(), kScriptFilesTried); ++i) {
        SharedBytes bytes = db.file(std::get<2>(ranked[i]));
        if (!bytes) continue;
        for (const Face& face : faces(bytes))
            if (face.has_glyph(ch)) return enter_face(db, face);
    }
    return std::nullopt;
}

std::vector<std::string> build_queue(const Db& db) {
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> ranked;
    for (std::string& key : db.all_keys()) {
        std::size_t r = fragment_rank(norm(key), kGeneralFonts);
        if (ostrel::fonts::is_embedded(key)) r = std::min(r, kEmbeddedRank);
        ranked.emplace_back(r, weight_penalty(key, ""), std::move(key));
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> queue;
    for (auto& entry : ranked)
        if (queue.empty() || queue.back() != std::get<2>(entry)) queue.push_back(std::move(std::get<2>(entry)));
    return queue;
}

bool may_load(const Db& db) {
    return db.fallback_files < kFallbackFileLimit && db.fallback_bytes < kFallbackByteLimit;
}

// Loads queued files until one brings faces; false when nothing more can be loaded.
bool load_more(Db& db) {
    while (may_load(db) && db.queue_pos < db.fallback_queue->size()) {
        const std::string& key = (*db.fallback_queue)[db.queue_pos++];
        SharedBytes bytes = db.file(key);
        if (!bytes) continue;
        db.fallback_files += 1;
        db.fallback_bytes = bytes->size() > std::numeric_limits<std::size_t>::max() - db.fallback_bytes
                                ? std::numeric_limits<std::size_t>::max()
                                : db.fallback_bytes + bytes->size();
        auto found = faces(bytes);
        if (!found.empty()) {
            db.fallback_faces.insert(db.fallback_faces.end(), found.begin(), found.end());
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> by_general_scan(Db& db, char32_t ch) {
    for (std::size_t i = 0; i < kMaxFallbackFaces; ++i) {
        if (i == db.fallback_faces.size()) {
            if (!db.fallback_queue) db.fallback_queue = build_queue(db);
            if (!load_more(db)) return std::nullopt;
        }
        if (db.fallback_faces[i].has_glyph(ch)) return i;
    }
    return std::nullopt;
}

}  // namespace

std::string clean_name(std::string_view name) {
    std::u32string chars = ostrel::base::to_utf32(name);
    std::size_t b = 0, e = chars.size();
    while (b < e && u_isUWhiteSpace(static_cast<UChar32>(chars[b]))) ++b;
    while (e > b && u_isUWhiteSpace(static_cast<UChar32>(chars[e - 1]))) --e;
    std::u32string_view t = std::u32string_view(chars).substr(b, e - b);
    if (t == U".") return {};
    return ostrel::base::to_utf8(t.substr(0, kMaxFontNameChars));
}

std::vector<std::string> split_list(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size() && out.size() < kMaxFallbackNames) {
        const std::size_t end = std::min(text.find_first_of(",;", start), text.size());
        std::string name = clean_name(text.substr(start, end - start));
        if (!name.empty()) out.push_back(std::move(name));
        start = end + 1;
    }
    return out;
}

void set_font_alt(std::string_view text) {
    std::string name = clean_name(text);
    auto& box = prefs_box();
    std::lock_guard lock(box.mutex);
    box.prefs.font_alt = std::move(name);
}

std::string font_alt() {
    auto& box = prefs_box();
    std::lock_guard lock(box.mutex);
    return box.prefs.font_alt;
}

void set_fallback_fonts(std::string_view text) {
    std::vector<std::string> list = split_list(text);
    auto& box = prefs_box();
    std::lock_guard lock(box.mutex);
    box.prefs.fallback_fonts_list = std::move(list);
}

std::string fallback_fonts() {
    auto& box = prefs_box();
    std::lock_guard lock(box.mutex);
    std::string out;
    for (const auto& name : box.prefs.fallback_fonts_list) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

bool never_substituted(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) return true;
    if (u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_WHITE_SPACE)) return true;
    if ((ch & 0xFFFF) == 0xFFFE || (ch & 0xFFFF) == 0xFFFF) return true;
    if (ch >= 0xE000 && ch <= 0xF8FF) return true;
    return ch >= 0xF0000;
}

std::optional<Face> fallback_in(Db& db, char32_t ch) {
    std::optional<std::size_t> answer;
    if (auto it = db.fallback_by_char.find(ch); it != db.fallback_by_char.end()) {
        answer = it->second;
    } else {
        const auto list = script_fonts(ch);
        if (!list.empty()) answer = by_script(db, ch, list);
        if (!answer) answer = by_general_scan(db, ch);
        if (db.fallback_by_char.size() >= kFallbackCharCacheLimit) db.fallback_by_char.clear();
        db.fallback_by_char.emplace(ch, answer);
    }
    if (!answer) return std::nullopt;
    return db.fallback_faces[*answer];
}

std::optional<Face> fallback_for(char32_t ch) {
    if (never_substituted(ch)) return std::nullopt;
    Prefs prefs;
    {
        auto& box = prefs_box();
        std::lock_guard lock(box.mutex);
        prefs = box.prefs;
    }
    // The settings come first and are not cached, so a change takes effect at once.
    prefs.fallback_fonts_list.push_back(prefs.font_alt);
    for (const std::string& name : prefs.fallback_fonts_list) {
        if (name.empty()) continue;
        if (auto face = find(name); face && face->has_glyph(ch)) return face;
    }
    auto db = lock();
    return fallback_in(*db, ch);
}

}  // namespace quorvane::fonts::ttf
