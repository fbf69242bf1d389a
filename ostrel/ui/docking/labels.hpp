#pragma once
// Accessible labels of the handles that move a whole tab group or edge-dock column,
// built from a style template in which "{name}" stands for the group's or column's
// name. Without a usable name the placeholder goes together with the quotation marks,
// brackets and separators around it, in Western and East Asian styles alike.

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::ui::docking::labels {

// The name of a column: its groups' shown panel labels, trimmed, empty ones skipped.
std::string column_name(const std::vector<std::string>& labels);

std::string unnamed(std::string_view templ);

std::string named(std::string_view templ, std::string_view fallback, std::string_view name);

}  // namespace ostrel::ui::docking::labels
