#include "quorvane/doc/library/library_units.hpp"

#include "quorvane/doc/store/header.hpp"

namespace quorvane::doc::library {

bool is_metric(const Header& header) {
    return header.is_metric();
}

}  // namespace quorvane::doc::library
