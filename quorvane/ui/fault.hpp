// Faults inside the interface's frames and the crash reports they leave. A fault
// caught by the frame guard is counted, logged, answered by an emergency autosave and
// shown; every fault also leaves a report file in the settings folder's
// "crash-reports", of which the newest 20 are kept. A report holds no secrets: no
// control token, no provider keys, no clipboard contents, only the fault itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::ui::fault {

inline constexpr std::uint32_t MAX_REPORTS_PER_RUN = 5;
inline constexpr std::size_t REPORTS_KEPT = 20;
inline constexpr std::size_t MAX_LISTED = 10'000;
inline constexpr double BURST_MS = 5000;

// The line about emergency recovery copies for a count of drawings.
std::string saved_text(std::uint64_t n);

// Seconds since the Unix epoch as "YYYY-MM-DD HH:MM" in UTC.
std::string utc(std::uint64_t seconds);

namespace report {

// Remembers the folder reports go to and installs the handler that reports a fault
// that escapes every guard before the process ends.
void install_report_hook(const std::filesystem::path& folder);
bool installed();
// Writes one report for a fault (at most five a run); the path written, if any.
std::optional<std::filesystem::path> write(std::string_view message, std::string_view thread,
                                           std::string_view location);
// "crash-{ms:012x}-{pid}.txt".
std::string file_name(std::uint64_t ms, long pid);
// Keeps the newest `kept` reports of the folder; never follows links out of it.
void prune(const std::filesystem::path& folder, std::size_t kept);
std::optional<std::filesystem::path> last();
void set_product_version(std::string version);

}  // namespace report
}  // namespace quorvane::ui::fault
