#include "dravix/io/dxf/color_book_name.hpp"

namespace dravix {
namespace {

std::optional<std::string> non_empty(std::string_view s) {
    if (s.empty()) return std::nullopt;
    return std::string(s);
}

}  // namespace

std::pair<std::optional<std::string>, std::optional<std::string>> split_color_book_name(std::string_view name) {
    auto dollar = name.find('$');
    if (dollar == std::string_view::npos) return {std::nullopt, non_empty(name)};
    return {non_empty(name.substr(0, dollar)), non_empty(name.substr(dollar + 1))};
}

std::optional<std::string> join_color_book_name(const std::optional<std::string>& book,
                                                const std::optional<std::string>& color) {
    bool has_book = book && !book->empty(), has_color = color && !color->empty();
    if (has_book && has_color) return *book + "$" + *color;
    if (has_book) return *book + "$";
    if (has_color) return *color;
    return std::nullopt;
}

}  // namespace dravix
