#include "quorvane/doc/entities/common.hpp"

#include "ostrel/base/number_grammar.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

bool Common::matches_layout_orientation() const {
    constexpr std::int32_t APP = 1001;
    constexpr std::int32_t INT16 = 1070;
    auto it = xdata.begin();
    for (; it != xdata.end(); ++it)
        if (it->code == APP && names_equal(ostrel::base::trim_unicode(it->value), "ACADANNOPO")) break;
    if (it == xdata.end()) return false;
    for (++it; it != xdata.end(); ++it) {
        if (it->code == APP) return false;
        if (it->code == INT16) {
            const auto v = ostrel::base::parse_i64_trimmed(it->value);
            return v && *v != 0;
        }
    }
    return false;
}

}  // namespace quorvane::doc
