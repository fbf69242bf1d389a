#pragma once
// A combo box on Dear ImGui whose drop-down opens below its button, or above it when it
// would not fit below, decided once per opening so that the list does not jump while it
// is open.

#include <optional>
#include <string>
#include <vector>

#include "ostrel/ui/combo.hpp"
#include "ostrel/ui/layout/split_rect.hpp"
#include "ostrel/ui/memory.hpp"

namespace ostrel::ui::docking::imgui {

struct ComboResult {
    bool changed = false;
    std::optional<geometry::Edges> popup;  // where the list was shown this frame
};

// `memory` keeps the list's height and side between frames; `end_aligned` lines the list
// up with the button's right edge.
ComboResult combo_box(TempMemory& memory, const char* label, const std::vector<std::string>& items, std::size_t& selected,
                      bool end_aligned = false);

}  // namespace ostrel::ui::docking::imgui
