#include "ostrel/image_codecs/image_compare.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace ostrel::image_codecs {

std::string compare_rgba(std::uint32_t want_width, std::uint32_t want_height, std::span<const std::uint8_t> want,
                         std::uint32_t got_width, std::uint32_t got_height, std::span<const std::uint8_t> got,
                         const Tolerance& tolerance) {
    if (want_width != got_width || want_height != got_height)
        return fmt::format("The sizes differ: {}x{} expected, {}x{} found.", want_width, want_height, got_width,
                           got_height);
    if (want.size() != got.size()) return "The pixel buffers differ in length.";
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < want.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(want[i + c]) - int(got[i + c])));
        if (most > tolerance.channel) ++differ;
    }
    const std::size_t allowed = want.size() / 4 * tolerance.per_mille / 1000;
    if (differ > allowed) return fmt::format("{} pixels differ (at most {} may).", differ, allowed);
    return {};
}

}  // namespace ostrel::image_codecs
