// The command lists of the command families, in the order the table takes them.
#pragma once

#include <vector>

#include "quorvane/engine/commands.hpp"

namespace quorvane::engine::cmd {

namespace file {
std::vector<CommandSpec> specs();
}
namespace edit {
std::vector<CommandSpec> specs();
}
namespace view {
std::vector<CommandSpec> specs();
}
namespace draw {
std::vector<CommandSpec> specs();
}
namespace inquiry {
std::vector<CommandSpec> own_specs();
}
namespace settings {
std::vector<CommandSpec> specs();
}

// The argument error every JSON form gives for arguments it cannot use.
inline EngineError bad(std::string_view command, std::string_view message) {
    return EngineError::invalid_params(command, message);
}

}  // namespace quorvane::engine::cmd
