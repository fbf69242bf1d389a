// The finite-number walk. A command that leaves a NaN or an infinity in a drawing is
// refused; the check visits every number a record's writer would write, in writer order,
// and stops at the first that is not finite.
#pragma once

#include <cmath>

#include "quorvane/base/record.hpp"

namespace quorvane::finite {

struct Check {
    bool ok = true;

    // Visits one number; false once a non-finite number was seen (the walk then stops).
    bool number(double v) {
        if (!std::isfinite(v)) ok = false;
        return ok;
    }

    // True when every number of v is finite. Needs record_json.hpp for the codecs.
    template <class T>
    bool visit(const T& v) {
        return record::Codec<T>::visit(*this, v) && ok;
    }
};

}  // namespace quorvane::finite
