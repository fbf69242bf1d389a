#include "quorvane/doc/store/handle_index.hpp"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace quorvane::doc {
namespace {

// Random inserts, changes and removals over a small key range (so runs collide
// and removals shift entries back across the table's end) agree with a map.
TEST(HandleIndex, AgreesWithAMapUnderInsertsAndRemovals) {
    std::mt19937_64 rng(11);
    HandleIndex index;
    std::unordered_map<std::uint64_t, std::uint32_t> want;
    for (int step = 0; step < 200'000; ++step) {
        const std::uint64_t key = rng() % 3000;
        if (rng() % 3 == 0) {
            index.erase(Handle{key});
            want.erase(key);
        } else {
            const auto chunk = static_cast<std::uint32_t>(rng());
            index.insert_or_assign(Handle{key}, chunk);
            want[key] = chunk;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(index.size(), want.size());
            for (std::uint64_t k = 0; k < 3000; ++k) {
                const auto it = want.find(k);
                ASSERT_EQ(index.find(Handle{k}), it == want.end() ? std::nullopt : std::optional(it->second)) << k;
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::doc
