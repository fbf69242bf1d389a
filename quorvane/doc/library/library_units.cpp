#include "quorvane/doc/library/library_units.hpp"

#include "quorvane/doc/store/header.hpp"

namespace quorvane::doc::library {

bool is_metric(const Header& header) {
    const HVal* v = header.get("MEASUREMENT");
    return v != nullptr && v->as_i64() == 1;
}

}  // namespace quorvane::doc::library
