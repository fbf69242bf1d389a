#include "quorvane/fonts/ttf_database.hpp"

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "quorvane/fonts/ttf_text.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

namespace quorvane::fonts::ttf {

namespace fs = std::filesystem;

namespace {

// Path text as UTF-8, ill-formed bytes replaced.
std::string path_text(const fs::path& p) { return ostrel::base::to_utf8(ostrel::base::to_utf32(p.native())); }

SharedBytes read_file(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<Bytes>(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) return nullptr;
    return bytes;
}

fs::path resolved(const fs::path& dir) {
    std::error_code ec;
    fs::path canonical = fs::canonical(dir, ec);
    return ec ? dir : canonical;
}

}  // namespace

std::string file_key(const fs::path& file_name) {
    return ostrel::base::to_ascii_lower(path_text(file_name.filename().stem()));
}

bool is_font_file_name(const fs::path& file_name) {
    // A name whose only dot is its first character has no extension; path::extension
    // agrees.
    const std::string ext = ostrel::base::to_ascii_lower(path_text(file_name.filename().extension()));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".otc";
}

std::vector<fs::path> default_font_dirs() {
    std::vector<fs::path> dirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    return dirs;
}

std::map<std::string, fs::path> scan_dirs(std::span<const fs::path> dirs) {
    std::map<std::string, fs::path> found;
    std::vector<fs::path> stack(dirs.begin(), dirs.end());
    std::set<fs::path> seen;
    std::size_t entries = 0;
    while (!stack.empty()) {
        const fs::path dir = std::move(stack.back());
        stack.pop_back();
        // Resolving links first stops link loops and keeps a folder reachable from two
        // places from being read twice.
        if (!seen.insert(resolved(dir)).second) continue;
        std::error_code ec;
        fs::directory_iterator it(dir, ec), end;
        // Sub-folders go on the stack after this folder's files, so they are read before
        // the folders still waiting below.
        for (; !ec && it != end; it.increment(ec)) {
            if (++entries > kScanEntryLimit) return found;
            const fs::path path = dir / it->path().filename();
            std::error_code st_ec;
            const fs::file_status st = fs::status(path, st_ec);
            if (st_ec) continue;
            if (fs::is_directory(st)) {
                stack.push_back(path);
            } else if (is_font_file_name(path)) {
                found.try_emplace(file_key(path), path);
            }
        }
    }
    return found;
}

Db Db::build(std::span<const fs::path> dirs, const std::vector<ostrel::fonts::OstrelFont>& embedded) {
    Db db;
    for (auto& [key, path] : scan_dirs(dirs)) db.sources.insert_or_assign(key, FileSource{path});
    for (const auto& font : embedded) db.sources.insert_or_assign(font.stem(), EmbeddedSource{font.data});
    db.scanned = true;
    return db;
}

SharedBytes Db::peek(std::string_view key) const {
    if (auto it = file_data.find(std::string(key)); it != file_data.end()) return it->second;
    auto src = sources.find(std::string(key));
    if (src == sources.end()) return nullptr;
    if (const auto* e = std::get_if<EmbeddedSource>(&src->second))
        return std::make_shared<const Bytes>(e->data.begin(), e->data.end());
    return read_file(std::get<FileSource>(src->second).path);
}

SharedBytes Db::file(std::string_view key) {
    if (auto it = file_data.find(std::string(key)); it != file_data.end()) return it->second;
    // The budget is tested before the addition, so the total may end above it by at most
    // one file.
    if (cached_bytes > kCacheByteBudget) return nullptr;
    SharedBytes bytes = peek(key);
    if (!bytes) return nullptr;
    cached_bytes += bytes->size();
    file_data.emplace(std::string(key), bytes);
    return bytes;
}

std::vector<std::string> Db::all_keys() const {
    std::vector<std::string> keys;
    keys.reserve(sources.size() + file_data.size());
    for (const auto& [key, src] : sources) keys.push_back(key);
    for (const auto& [key, bytes] : file_data) keys.push_back(key);
    return keys;
}

DbLock lock() {
    static std::mutex mutex;
    static std::optional<Db> db;
    std::unique_lock guard(mutex);
    if (!db) {
        const auto dirs = default_font_dirs();
        db = Db::build(dirs, ostrel::fonts::embedded_fonts());
    }
    return DbLock(std::move(guard), *db);
}

}  // namespace quorvane::fonts::ttf
