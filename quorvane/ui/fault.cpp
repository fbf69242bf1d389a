#include "quorvane/ui/fault.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "quorvane/base/atomic_write.hpp"

namespace quorvane::ui::fault {
namespace {

namespace fs = std::filesystem;

struct Hook {
    std::mutex mutex;
    std::optional<fs::path> folder;
    std::optional<fs::path> last;
    std::string version;
    std::terminate_handler previous = nullptr;
    std::atomic<std::uint32_t> written{0};
};

Hook& hook() {
    static Hook h;
    return h;
}

// Days since the epoch to a civil date, in whole 400-year cycles.
void civil(std::uint64_t days, std::uint64_t& y, unsigned& m, unsigned& d) {
    const std::uint64_t z = days + 719468;
    const std::uint64_t era = z / 146097;
    const std::uint64_t doe = z - era * 146097;
    const std::uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::uint64_t mp = (5 * doy + 2) / 153;
    d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2) ++y;
}

void on_terminate() {
    std::string message = "(not text)";
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            message = x.what();
        } catch (...) {
        }
    }
    (void)report::write(message, "unnamed", "unknown");
    if (auto prev = hook().previous) prev();
    std::abort();
}

}  // namespace

std::string saved_text(std::uint64_t n) {
    if (n == 0) return "No drawing needed a new recovery copy.";
    if (n == 1) return "A recovery copy of the drawing with unsaved changes was autosaved.";
    return fmt::format("Recovery copies of {} drawings with unsaved changes were autosaved.", n);
}

std::string utc(std::uint64_t seconds) {
    std::uint64_t y = 0;
    unsigned m = 0, d = 0;
    civil(seconds / 86400, y, m, d);
    const std::uint64_t rest = seconds % 86400;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", y, m, d, rest / 3600, (rest % 3600) / 60);
}

namespace report {

void install_report_hook(const fs::path& folder) {
    Hook& h = hook();
    {
        std::lock_guard lock(h.mutex);
        h.folder = folder;
    }
    h.previous = std::set_terminate(on_terminate);
}

bool installed() {
    std::lock_guard lock(hook().mutex);
    return hook().folder.has_value();
}

void set_product_version(std::string version) {
    std::lock_guard lock(hook().mutex);
    hook().version = std::move(version);
}

std::string file_name(std::uint64_t ms, long pid) { return fmt::format("crash-{:012x}-{}.txt", ms, pid); }

std::optional<fs::path> write(std::string_view message, std::string_view thread, std::string_view location) {
    Hook& h = hook();
    std::optional<fs::path> folder;
    std::string version;
    {
        std::lock_guard lock(h.mutex);
        folder = h.folder;
        version = h.version.empty() ? std::string("0.21.0") : h.version;
    }
    if (!folder) return std::nullopt;
    if (h.written.fetch_add(1) >= MAX_REPORTS_PER_RUN) return std::nullopt;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) return std::nullopt;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = since.count() > 0 ? static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) : 0;
    const std::string text = fmt::format("Tirvano {} on linux x86_64\nTime: {} UTC\nThread: {}\nLocation: {}\nMessage: {}\n\n(no backtrace)\n",
                                         version, utc(ms / 1000), thread, location, message);
    const fs::path path = *folder / file_name(ms, static_cast<long>(::getpid()));
    if (!atomic_write(path, text, 0600u))
        return std::nullopt;
    prune(*folder, REPORTS_KEPT);
    std::lock_guard lock(h.mutex);
    h.last = path;
    return path;
}

void prune(const fs::path& folder, std::size_t kept) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    std::vector<fs::path> reports;
    std::size_t listed = 0;
    for (; it != fs::directory_iterator() && listed < MAX_LISTED; it.increment(ec), ++listed) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (!name.starts_with("crash-") || !name.ends_with(".txt")) continue;
        // Only plain files of this folder: a link is never followed out of it.
        std::error_code sec;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), sec)) || sec) continue;
        reports.push_back(it->path());
    }
    std::sort(reports.begin(), reports.end());
    if (reports.size() <= kept) return;
    for (std::size_t i = 0; i + kept < reports.size(); ++i) fs::remove(reports[i], ec);
}

std::optional<fs::path> last() {
    std::lock_guard lock(hook().mutex);
    return hook().last;
}

}  // namespace report
}  // namespace quorvane::ui::fault
