// The process-wide logging facade. Every module logs through it with a level and a
// target (its module path, such as "quorvane_engine" or "quorvane_ui::switch");
// the program installs one sink at start-up that filters, formats and writes the
// lines. Before a sink is installed, and in tests, records go nowhere.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace quorvane::log {

// In increasing order of detail; Off passes nothing.
enum class Level { Off, Error, Warn, Info, Debug, Trace };

class Sink {
public:
    virtual ~Sink() = default;
    virtual bool enabled(Level level, std::string_view target) const = 0;
    virtual void write(Level level, std::string_view target, std::string_view message) = 0;
};

// Installs the process's sink once; false when one was installed before.
bool install(Sink* sink);
Sink* installed();

// The current thread's name in log lines; unnamed threads show "main" or "?".
void name_thread(std::string_view name);
std::string_view thread_name();

void record(Level level, std::string_view target, std::string_view message);

template <class... Args>
void at(Level level, std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
    Sink* s = installed();
    if (s == nullptr || !s->enabled(level, target)) return;
    s->write(level, target, fmt::format(f, std::forward<Args>(args)...));
}

template <class... Args>
void error(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
    at(Level::Error, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void warn(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
    at(Level::Warn, target, f, std::forward<Args>(args)...);
}
template <class... Args>
void info(std::string_view target, fmt::format_string<Args...> f, Args&&... args) {
    at(Level::Info, target, f, std::forward<Args>(args)...);
}

}  // namespace quorvane::log
