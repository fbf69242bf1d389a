// Where an entity lives: model space, or the paper space of one layout.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace quorvane::doc {

struct Space {
    // Empty for model space; otherwise the layout's name.
    std::optional<std::string> layout;

    static Space model() { return Space{}; }
    static Space paper(std::string name) { return Space{std::move(name)}; }

    bool is_model() const { return !layout.has_value(); }

    // "Model" or Paper("name") with the name quoted and escaped, as messages show it.
    std::string debug() const;

    bool operator==(const Space&) const = default;
};

}  // namespace quorvane::doc
