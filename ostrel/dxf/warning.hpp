// Where the codec's few warnings go. The program's logger installs its sink at
// start-up; until one is installed, warnings are written to standard error.
// The sink must be safe to call from any thread.
#pragma once

#include <string_view>

namespace ostrel::dxf {


using WarningSink = void (*)(std::string_view target, std::string_view message);

// Installs a sink and returns the previous one (nullptr for the default).
WarningSink set_warning_sink(WarningSink sink);
void warn(std::string_view target, std::string_view message);

}  // namespace ostrel::dxf
