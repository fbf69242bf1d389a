#include "quorvane/doc/plot/layout.hpp"

#include <utility>

namespace quorvane::doc {

Layout Layout::make(std::string name, std::uint32_t tab_order) {
    Layout layout;
    layout.name = std::move(name);
    layout.tab_order = tab_order;
    return layout;
}

}  // namespace quorvane::doc
