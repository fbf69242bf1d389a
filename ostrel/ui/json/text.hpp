#pragma once
// JSON text to a value tree for the dock's stored and exchanged forms. Unlike the
// library's own parser this one refuses a key given twice in one object (the tree would
// silently keep only the last) and refuses nesting deeper than 128 levels while it reads,
// before any deep structure is built.

#include <string_view>

#include "ostrel/ui/json/read.hpp"

namespace ostrel::ui::json {

Read<Value> parse(std::string_view text);

}  // namespace ostrel::ui::json
