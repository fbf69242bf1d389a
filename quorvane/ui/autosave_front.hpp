// The application's side of autosave: its settings as kept between runs, and the
// size text of a recovery copy. The per-frame step, the failure notice and the
// recovery list are members of the application object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::ui::autosave {

// Saving keeps a backup of the file it replaces.
bool isavebak();
void set_isavebak(bool on);

// {"backup", "saveFilePath", "savetime"}: a key that does not fit is ignored.
void load_prefs(std::string_view text);
std::string prefs_json();

// Bytes as whole KB, rounded up.
std::uint64_t kilobytes(std::uint64_t bytes);

}  // namespace quorvane::ui::autosave
