#include "apps/quorvane/logging.hpp"

#include <fmt/format.h>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"

#include <cctype>
#include <cerrno>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane::logging {
namespace {

std::optional<log::Level> level_named(std::string_view s) {
    const std::string low = ostrel::base::to_ascii_lower(s);
    static constexpr std::pair<std::string_view, log::Level> names[] = {
        {"off", log::Level::Off},   {"error", log::Level::Error}, {"warn", log::Level::Warn},
        {"info", log::Level::Info}, {"debug", log::Level::Debug}, {"trace", log::Level::Trace}};
    for (const auto& [name, level] : names)
        if (low == name) return level;
    return std::nullopt;
}

bool matches(std::string_view pattern, std::string_view target) {
    if (pattern.ends_with('*')) return target.starts_with(pattern.substr(0, pattern.size() - 1));
    if (target == pattern) return true;
    return target.size() > pattern.size() + 2 && target.starts_with(pattern) &&
           target.substr(pattern.size(), 2) == "::";
}

std::string_view level_text(log::Level l) {
    switch (l) {
        case log::Level::Error: return "ERROR";
        case log::Level::Warn: return "WARN";
        case log::Level::Info: return "INFO";
        case log::Level::Debug: return "DEBUG";
        case log::Level::Trace: return "TRACE";
        case log::Level::Off: break;
    }
    return "OFF";
}

// Writes everything, retrying partial and interrupted writes; false on failure.
bool write_fully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

Filter Filter::parse(std::string_view text) {
    Filter f;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = ostrel::base::trim_ascii(text.substr(start, end - start));
        start = end + 1;
        if (part.empty()) continue;
        if (const auto eq = part.find('='); eq != std::string_view::npos) {
            const std::string_view pattern = ostrel::base::trim_ascii(part.substr(0, eq));
            const auto level = level_named(ostrel::base::trim_ascii(part.substr(eq + 1)));
            if (!pattern.empty() && level) f.directives.emplace_back(std::string(pattern), *level);
        } else if (const auto level = level_named(part)) {
            f.default_level = *level;
        } else {
            f.directives.emplace_back(std::string(part), log::Level::Trace);
        }
    }
    return f;
}

log::Level Filter::level_for(std::string_view target) const {
    const std::pair<std::string, log::Level>* best = nullptr;
    for (const auto& d : directives)
        if (matches(d.first, target) && (best == nullptr || d.first.size() >= best->first.size())) best = &d;
    return best != nullptr ? best->second : default_level;
}

std::string format_time(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    if (ms < 0) ms = 0;
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    ::gmtime_r(&secs, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec, ms % 1000);
}

std::string single_line(std::string_view message) {
    if (message.ends_with('\n')) message.remove_suffix(1);
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(message[i]);
        if (c == '\n') {
            out += "\n    ";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 32 || c == 127) {
            out += fmt::format("\\u{{{:x}}}", c);
        } else if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(message[i + 1]) <= 0x9F) {
            out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(message[++i]));  // C1 controls
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string format_line(std::chrono::system_clock::time_point t, log::Level level, std::string_view thread,
                        std::string_view target, std::string_view message) {
    return fmt::format("{} {:<5} [{}] {}: {}\n", format_time(t), level_text(level), thread, target,
                       single_line(message));
}

AppLogger::AppLogger(Filter filter, int echo_fd, std::uint64_t size_limit)
    : filter_(std::move(filter)), echo_fd_(echo_fd), size_limit_(size_limit) {}

AppLogger::~AppLogger() {
    if (file_ >= 0) ::close(file_);
}

bool AppLogger::enabled(log::Level level, std::string_view target) const { return filter_.passes(level, target); }

void AppLogger::write(log::Level level, std::string_view target, std::string_view message) {
    if (!enabled(level, target)) return;
    const std::string line =
        format_line(std::chrono::system_clock::now(), level, log::thread_name(), target, message);
    (void)write_fully(echo_fd_, line);
    std::lock_guard guard(mutex_);
    if (file_ >= 0) {
        append(line);
    } else if (!closed_) {
        if (early_.size() < EARLY_LINES) early_.push_back(line);
        else if (dropped_ != UINT64_MAX) ++dropped_;
    }
}

void AppLogger::append(std::string_view line) {
    if (closed_ || file_ < 0) return;
    std::string notice;
    if (bytes_written_ > size_limit_ || line.size() > size_limit_ - bytes_written_) {
        closed_ = true;
        notice = fmt::format("log file reached {} bytes; later records go to standard error only\n", size_limit_);
        line = notice;
    } else {
        bytes_written_ += line.size();
    }
    if (!write_fully(file_, line)) closed_ = true;
    if (closed_) {
        ::close(file_);
        file_ = -1;
    }
}

std::expected<std::filesystem::path, std::string> AppLogger::attach_dir(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    auto fail = [&](int err) {
        stderr_only();
        return std::unexpected(fmt::format("{}: {}", folder.string(), std::strerror(err)));
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(ec.value());
    const fs::path current = folder / "quorvane.log";
    const std::pair<fs::path, fs::path> shifts[] = {{folder / "quorvane.1.log", folder / "quorvane.2.log"},
                                                    {current, folder / "quorvane.1.log"}};
    for (const auto& [from, to] : shifts)
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) return fail(errno);
    const int fd = ::open(current.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    std::lock_guard guard(mutex_);
    if (file_ >= 0) ::close(file_);
    file_ = fd;
    for (const auto& line : early_) append(line);
    early_.clear();
    if (dropped_ != 0) {
        append(fmt::format("{} earlier log lines were dropped before the log file was opened\n", dropped_));
        dropped_ = 0;
    }
    return current;
}

void AppLogger::stderr_only() {
    std::lock_guard guard(mutex_);
    if (file_ >= 0) ::close(file_);
    file_ = -1;
    early_.clear();
    closed_ = true;
}

AppLogger* install() {
    const char* text = std::getenv(FILTER_VARIABLE);
    std::string_view filter = text != nullptr ? ostrel::base::trim_ascii(text) : std::string_view{};
    if (filter.empty()) filter = DEFAULT_FILTER;
    static AppLogger* logger = new AppLogger(Filter::parse(filter));  // lives as long as the process
    return log::install(logger) ? logger : nullptr;
}

}  // namespace quorvane::logging
