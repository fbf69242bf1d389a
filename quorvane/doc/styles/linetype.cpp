#include "quorvane/doc/styles/linetype.hpp"

#include <utility>

namespace quorvane::doc {

Linetype Linetype::simple(std::string name, std::string description, std::span<const double> lengths) {
    Linetype lt;
    lt.name = std::move(name);
    lt.description = std::move(description);
    lt.pattern.reserve(lengths.size());
    for (double length : lengths) {
        DashElement e;
        e.length = length;
        lt.pattern.push_back(std::move(e));
    }
    return lt;
}

}  // namespace quorvane::doc
