#include "ostrel/dxf/warning.hpp"

#include <atomic>
#include <cstdio>

namespace ostrel::dxf {

namespace {
std::atomic<WarningSink> g_sink{nullptr};
}

WarningSink set_warning_sink(WarningSink sink) { return g_sink.exchange(sink); }

void warn(std::string_view target, std::string_view message) {
    if (auto sink = g_sink.load()) {
        sink(target, message);
        return;
    }
    std::fprintf(stderr, "WARN  %.*s: %.*s\n", static_cast<int>(target.size()), target.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace ostrel::dxf
