#include "ostrel/shx/table.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

namespace ostrel::shx::table {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_KEY_BYTES = 255;
constexpr std::string_view STROKE_FONT_LOWER = "quorvane stroke";

// C0 and C1 controls; C1 arrives as the UTF-8 pairs C2 80 to C2 9F.
bool has_control(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < s.size()) {
            auto n = static_cast<unsigned char>(s[i + 1]);
            if (n >= 0x80 && n <= 0x9F) return true;
        }
    }
    return false;
}

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || s.size() - i < len) return false;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The path rebuilt from its components, so that "a//b/", "a/./b" and "a/b" compare
// equal; ".." stays, since it may pass through a link.
fs::path by_components(const fs::path& p) {
    fs::path out;
    bool first = true;
    for (const fs::path& part : p) {
        if (part.empty() || (part == "." && !first)) continue;
        out /= part;
        first = false;
    }
    return out;
}

bool all_allow(std::span<const Check> checks, const fs::path& p) {
    return std::all_of(checks.begin(), checks.end(), [&](const Check& c) { return c && (*c)(p); });
}

std::optional<fs::path> canonical_of(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return std::nullopt;
    return c;
}

// The first entry of dir whose name equals key ignoring ASCII case.
std::optional<fs::path> scan_for(const fs::path& dir, std::string_view key) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    std::size_t looked = 0;
    for (; it != fs::directory_iterator() && looked < MAX_DIR_ENTRIES; it.increment(ec), ++looked) {
        if (ec) return std::nullopt;
        std::string name = it->path().filename().string();
        if (name.size() == key.size() && valid_utf8(name) && base::equals_ascii_nocase(name, key)) return it->path();
    }
    return std::nullopt;
}

struct FoundFile {
    std::vector<std::uint8_t> bytes;
};

// Exact name, upper-cased name, then (when the folder itself is allowed) a scan.
std::optional<FoundFile> search_dir(const fs::path& dir, std::span<const Check> checks, std::string_view key) {
    if (auto b = read_from(checks, dir / std::string(key))) return FoundFile{std::move(*b)};
    const std::string upper = base::to_ascii_upper(key);
    if (auto b = read_from(checks, dir / upper)) return FoundFile{std::move(*b)};
    if (!all_allow(checks, dir)) return std::nullopt;
    std::optional<fs::path> hit = scan_for(dir, key);
    if (!hit) return std::nullopt;
    if (auto b = read_from(checks, *hit)) return FoundFile{std::move(*b)};
    return std::nullopt;
}

}  // namespace

std::optional<std::string> key(std::string_view name) {
    std::string_view s = base::trim_ascii(name);
    std::size_t sep = s.find_last_of("/\\");
    if (sep != std::string_view::npos) s = s.substr(sep + 1);
    s = base::trim_ascii(s);
    if (s.empty() || s.size() > MAX_KEY_BYTES || s.find(':') != std::string_view::npos || has_control(s))
        return std::nullopt;
    std::string k = base::to_ascii_lower(s);
    if (k.ends_with(".shx")) {
        if (k == ".shx") return std::nullopt;
        return k;
    }
    if (k.find('.', 1) != std::string::npos) return std::nullopt;  // another extension
    if (k == STROKE_FONT_LOWER || k.find(' ') != std::string::npos) return std::nullopt;
    return k + ".shx";
}

std::optional<std::vector<std::uint8_t>> read_from(std::span<const Check> checks, const fs::path& file) {
    if (!all_allow(checks, file)) return std::nullopt;
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    if (ec || !fs::is_regular_file(st)) return std::nullopt;
    std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > parse::MAX_FILE_BYTES) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The file may have grown since its size was taken: read up to one byte past
    // the limit to notice.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size) + 1);
    char chunk[65536];
    while (bytes.size() <= parse::MAX_FILE_BYTES) {
        std::size_t want = std::min(sizeof chunk, parse::MAX_FILE_BYTES + 1 - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        auto got = static_cast<std::size_t>(in.gcount());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < want) break;
    }
    if (in.bad() || bytes.size() > parse::MAX_FILE_BYTES) return std::nullopt;
    return bytes;
}

std::vector<fs::path> env_dirs(std::string_view value) {
    std::vector<fs::path> out;
    while (out.size() < MAX_ENV_DIRS) {
        std::size_t colon = value.find(':');
        std::string_view part = value.substr(0, colon);
        if (!part.empty()) out.emplace_back(std::string(part));
        if (colon == std::string_view::npos) break;
        value.remove_prefix(colon + 1);
    }
    return out;
}

struct Table::Snapshot {
    std::vector<fs::path> dirs;
    std::map<fs::path, std::vector<NamedCheck>> dir_checks;
    std::vector<Check> global_checks;
    std::uint64_t generation = 0;
};

Table::Snapshot Table::snapshot() const {
    Snapshot s;
    for (const auto& d : drawing_dirs_) s.dirs.push_back(d.given);
    s.dirs.insert(s.dirs.end(), env_dirs_.begin(), env_dirs_.end());
    s.dir_checks = dir_checks_;
    s.global_checks = global_checks_;
    if (checks_overflowed_) {
        // Checks were dropped: refuse every file rather than bypass one.
        static const Check REFUSE_ALL = std::make_shared<const FontProvider>([](const fs::path&) { return false; });
        s.global_checks.push_back(REFUSE_ALL);
    }
    s.generation = generation_;
    return s;
}

namespace {

// The registered folders of a snapshot with their canonical paths, resolved once
// per lookup rather than once per search folder.
struct CheckIndex {
    struct Folder {
        const fs::path* path;
        std::optional<fs::path> canonical;
        const std::vector<NamedCheck>* checks;
    };
    std::vector<Folder> folders;

    explicit CheckIndex(const std::map<fs::path, std::vector<NamedCheck>>& dir_checks) {
        folders.reserve(dir_checks.size());
        for (const auto& [path, named] : dir_checks) folders.push_back({&path, canonical_of(path), &named});
    }

    // The checks of one search folder: those registered for the same folder (or
    // the same canonical folder), then the global ones.
    std::vector<Check> checks_for(const fs::path& dir, std::span<const Check> globals) const {
        std::vector<Check> out;
        fs::path same = by_components(dir);
        std::optional<fs::path> canon = folders.empty() ? std::nullopt : canonical_of(dir);
        for (const Folder& f : folders) {
            if (*f.path != same && !(canon && f.canonical && *f.canonical == *canon)) continue;
            for (const auto& nc : *f.checks) out.push_back(nc.second);
        }
        out.insert(out.end(), globals.begin(), globals.end());
        return out;
    }
};

}  // namespace

std::shared_ptr<const ShxFont> Table::find(std::string_view name) {
    std::optional<std::string> k = key(name);
    if (!k) return nullptr;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        Snapshot snap;
        {
            std::lock_guard lock(mutex_);
            auto hit = cache_.find(*k);
            if (hit != cache_.end()) return hit->second;
            snap = snapshot();
        }
        std::shared_ptr<const ShxFont> font;
        std::uint64_t size = 0;
        CheckIndex index(snap.dir_checks);
        for (const fs::path& dir : snap.dirs) {
            std::vector<Check> checks = index.checks_for(dir, snap.global_checks);
            std::optional<FoundFile> found = search_dir(dir, checks, *k);
            if (!found) continue;
            auto parsed = parse::parse_font(found->bytes);
            if (parsed) {
                font = std::move(*parsed);
                size = found->bytes.size();
            }
            break;
        }
        std::lock_guard lock(mutex_);
        if (generation_ != snap.generation) continue;  // folders changed meanwhile: search again
        if (cache_.size() >= MAX_CACHE_ENTRIES) {
            cache_.clear();
            cached_bytes_ = 0;
        }
        if (cached_bytes_ + size <= MAX_CACHE_BYTES) {
            cache_[*k] = font;
            cached_bytes_ += size;
        }
        return font;
    }
    return nullptr;
}

void Table::add_check(const fs::path& folder, NamedCheck check) {
    fs::path dir = by_components(folder);
    auto entry = dir_checks_.find(dir);
    if (entry == dir_checks_.end() && dir_checks_.size() >= MAX_CHECKED_DIRS) {
        if (std::find(global_checks_.begin(), global_checks_.end(), check.second) != global_checks_.end()) return;
        if (global_checks_.size() < MAX_GLOBAL_CHECKS) {
            global_checks_.push_back(std::move(check.second));
        } else {
            checks_overflowed_ = true;
        }
        return;
    }
    auto& named = dir_checks_[dir];
    std::erase_if(named, [&](const NamedCheck& nc) { return nc.first == check.first; });
    named.push_back(std::move(check));
}

void Table::add_dir(const fs::path& dir, std::optional<NamedCheck> check) {
    if (dir.empty()) return;
    std::lock_guard lock(mutex_);
    fs::path same = by_components(dir);
    if (!check && !drawing_dirs_.empty() && drawing_dirs_.front().same == same) return;
    std::erase_if(drawing_dirs_, [&](const DrawingDir& d) { return d.same == same; });
    drawing_dirs_.insert(drawing_dirs_.begin(), DrawingDir{dir, same});
    if (drawing_dirs_.size() > MAX_DRAWING_DIRS) drawing_dirs_.resize(MAX_DRAWING_DIRS);
    if (check) add_check(dir, std::move(*check));
    cache_.clear();
    cached_bytes_ = 0;
    ++generation_;
}

std::uint64_t Table::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

std::size_t Table::cache_size() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

std::vector<fs::path> Table::drawing_dirs() const {
    std::lock_guard lock(mutex_);
    std::vector<fs::path> out;
    for (const auto& d : drawing_dirs_) out.push_back(d.given);
    return out;
}

Table& instance() {
    static Table table([] {
        const char* v = std::getenv("QUORVANE_SHXPATH");
        return env_dirs(v ? std::string_view(v) : std::string_view());
    }());
    return table;
}

std::shared_ptr<const ShxFont> find(std::string_view name) { return instance().find(name); }

void add_dir(const fs::path& dir, std::optional<NamedCheck> check) { instance().add_dir(dir, std::move(check)); }

std::uint64_t generation() { return instance().generation(); }

}  // namespace ostrel::shx::table
