// Colour names of colour-book colours: the book name, "$" and the colour name,
// as DXF group 430 carries them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dravix {

// Splits at the first "$"; empty parts are absent. Without "$" the whole name is
// the colour part.
std::pair<std::optional<std::string>, std::optional<std::string>> split_color_book_name(std::string_view name);
std::optional<std::string> join_color_book_name(const std::optional<std::string>& book,
                                                const std::optional<std::string>& color);

}  // namespace dravix
