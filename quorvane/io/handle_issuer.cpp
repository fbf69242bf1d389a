#include "quorvane/io/handle_issuer.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "quorvane/doc/store/handle.hpp"

namespace quorvane::io {

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kTopRange = 0xFFFFFFFF00000000ULL;

std::uint64_t after(std::uint64_t v) { return v == kMax ? kTopRange : v + 1; }

}  // namespace

HandleIssuer::HandleIssuer(std::uint64_t first, doc::HandleSet taken) : taken_(std::move(taken)), next_(first) {}

std::uint64_t HandleIssuer::issue() {
    std::uint64_t tries = taken_.size() >= kMax - 1 ? kMax : taken_.size() + 2;
    while (true) {
        const std::uint64_t candidate = next_;
        next_ = after(candidate);
        if (candidate != 0 && taken_.insert(candidate)) return candidate;
        if (--tries == 0) return next_;
    }
}

std::string HandleIssuer::issue_hex() { return fmt::format("{:X}", issue()); }

void HandleIssuer::take_written(std::span<const ostrel::dxf::Tag> tags) {
    for (const ostrel::dxf::Tag& t : tags) {
        if (t.code != 5 && t.code != 105) continue;
        const auto h = doc::Handle::parse_hex(t.str());
        if (!h) continue;
        taken_.insert(h->value);
        next_ = std::max(next_, after(h->value));
    }
}

}  // namespace quorvane::io
