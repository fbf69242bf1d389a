#include "ostrel/base/big_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ostrel::base {
namespace {

TEST(BigPages, MediumPiecesDoNotOverlapAndTheirRegionsAreFreed) {
    namespace bp = big_pages;
    const std::size_t before = bp::regions_held();
    // Sizes around the pool's bounds and ones that leave gaps at a region's end.
    const std::vector<std::size_t> sizes{64 << 10, 100'000, 512 << 10, 700'000, 1 << 20, 2 << 20, 65'537, 300'000};
    std::vector<std::pair<unsigned char*, std::size_t>> pieces;
    for (int round = 0; round < 6; ++round)
        for (std::size_t n : sizes) {
            auto* p = static_cast<unsigned char*>(bp::allocate(n));
            std::memset(p, static_cast<int>(pieces.size() & 0xFF), n);
            pieces.emplace_back(p, n);
        }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto [p, n] = pieces[i];
        const auto fill = static_cast<unsigned char>(i & 0xFF);
        ASSERT_TRUE(std::all_of(p, p + n, [&](unsigned char c) { return c == fill; })) << "piece " << i;
    }
    // Freed out of order: every region but the one being filled goes.
    for (std::size_t i = 0; i < pieces.size(); i += 2) bp::deallocate(pieces[i].first, pieces[i].second);
    for (std::size_t i = 1; i < pieces.size(); i += 2) bp::deallocate(pieces[i].first, pieces[i].second);
    EXPECT_LE(bp::regions_held(), std::max<std::size_t>(before, 1));
}

}  // namespace
}  // namespace ostrel::base
