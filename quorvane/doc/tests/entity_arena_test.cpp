#include "quorvane/doc/store/entity_arena.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace quorvane::doc {
namespace {

Entity numbered(std::uint64_t n) {
    Common c;
    c.layer = "Layer " + std::to_string(n);  // longer than a short string, so it lives on the heap
    return Entity{Handle{n}, std::move(c), EntityKind{Line{{double(n), 0.0, 0.0}, {double(n) + 1.0, 0.0, 0.0}}}};
}

// Entities span many blocks, outlive the arena and are dropped in any order,
// some on other threads: every one stays intact until its last owner lets go,
// and the sanitizers of checked builds see every block freed exactly once.
TEST(EntityArena, EntitiesOutliveTheArenaAndFreeTheirBlocks) {
    constexpr std::uint64_t kCount = 20'000;  // several 2 MiB blocks
    std::vector<std::shared_ptr<const Entity>> held;
    {
        EntityArena arena;
        for (std::uint64_t n = 0; n < kCount; ++n) held.push_back(arena.make(numbered(n)));
    }
    for (std::uint64_t n = 0; n < kCount; ++n) ASSERT_EQ(*held[n], numbered(n));

    std::shuffle(held.begin(), held.end(), std::mt19937(3));
    std::vector<std::shared_ptr<const Entity>> other(held.begin() + kCount / 2, held.end());
    held.resize(kCount / 2);
    std::thread t([moved = std::move(other)]() mutable { moved.clear(); });
    held.clear();
    t.join();
}

}  // namespace
}  // namespace quorvane::doc
