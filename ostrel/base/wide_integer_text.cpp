#include "ostrel/base/wide_integer_text.hpp"

#include <algorithm>
#include <cmath>

namespace ostrel::base {

std::string u128_text(u128 v) {
    std::string out;
    do {
        out.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<u128> whole_u128(double v) {
    // 2^127: far above every count the formatters need, and well inside the type.
    constexpr double LIMIT = 170141183460469231731687303715884105728.0;
    if (!std::isfinite(v) || v < 0.0 || v >= LIMIT || std::trunc(v) != v) return std::nullopt;
    return static_cast<u128>(v);
}

}  // namespace ostrel::base
