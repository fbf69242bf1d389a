// The application log: the sink of the process-wide logging facade. It filters
// records by target and level, writes each as one line to standard error and to
// logs/quorvane.log in the settings folder, keeps the first lines logged before the
// file opens, keeps the logs of the two previous runs and stops the file at a size
// limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/base/log.hpp"

namespace quorvane::logging {

// The facade's filter variable and its default.
inline constexpr const char* FILTER_VARIABLE = "QUORVANE_LOG";
inline constexpr std::string_view DEFAULT_FILTER = "warn,quorvane*=info";
inline constexpr std::size_t EARLY_LINES = 512;
inline constexpr std::uint64_t SIZE_LIMIT = 16'777'216;

struct Filter {
    log::Level default_level = log::Level::Error;
    std::vector<std::pair<std::string, log::Level>> directives;

    static Filter parse(std::string_view text);
    log::Level level_for(std::string_view target) const;
    bool passes(log::Level level, std::string_view target) const { return level != log::Level::Off && level <= level_for(target); }
};

// "2026-12-17T22:01:35.123Z"; a clock before 1970 gives the first millisecond of 1970.
std::string format_time(std::chrono::system_clock::time_point t);
// One trailing line break dropped, inner ones indented by four spaces, control
// characters escaped.
std::string single_line(std::string_view message);
std::string format_line(std::chrono::system_clock::time_point t, log::Level level, std::string_view thread,
                        std::string_view target, std::string_view message);

class AppLogger final : public log::Sink {
public:
    // `echo_fd` is standard error in the program; tests pass another descriptor.
    explicit AppLogger(Filter filter, int echo_fd = 2, std::uint64_t size_limit = SIZE_LIMIT);
    ~AppLogger() override;

    bool enabled(log::Level level, std::string_view target) const override;
    void write(log::Level level, std::string_view target, std::string_view message) override;

    // Opens logs/quorvane.log in `folder`, keeping the two earlier runs; gives its path.
    std::expected<std::filesystem::path, std::string> attach_dir(const std::filesystem::path& folder);
    void stderr_only();

private:
    void append(std::string_view line);  // under the mutex

    Filter filter_;
    int echo_fd_;
    std::mutex mutex_;
    std::vector<std::string> early_;
    std::uint64_t dropped_ = 0;
    std::uint64_t bytes_written_ = 0;
    std::uint64_t size_limit_;
    int file_ = -1;
    bool closed_ = false;
};

// Builds the process's logger from the filter variable and installs it; none when
// another sink was installed first. The logger lives until the process ends.
AppLogger* install();

}  // namespace quorvane::logging
