// Comparing points in tests: every coordinate of `got` within `tol` of
// `want`, with the case's label and both whole points in the failure message.
// Works for any point type with x and y members (and z, when it has one), and
// for lists of them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrel::base::testing {

template <class P>
concept PlanePoint = requires(const P& p) {
    { p.x } -> std::convertible_to<double>;
    { p.y } -> std::convertible_to<double>;
};

template <class P>
concept SpacePoint = PlanePoint<P> && requires(const P& p) {
    { p.z } -> std::convertible_to<double>;
};

template <PlanePoint P>
void expect_near(const P& got, const std::type_identity_t<P>& want, double tol = 1e-12, std::string_view what = {}) {
    if constexpr (SpacePoint<P>) {
        const auto show = [&] {
            return ::testing::Message() << what << " got (" << got.x << ", " << got.y << ", " << got.z << ") want ("
                                        << want.x << ", " << want.y << ", " << want.z << ")";
        };
        EXPECT_NEAR(got.x, want.x, tol) << show();
        EXPECT_NEAR(got.y, want.y, tol) << show();
        EXPECT_NEAR(got.z, want.z, tol) << show();
    } else {
        const auto show = [&] {
            return ::testing::Message() << what << " got (" << got.x << ", " << got.y << ") want (" << want.x << ", "
                                        << want.y << ")";
        };
        EXPECT_NEAR(got.x, want.x, tol) << show();
        EXPECT_NEAR(got.y, want.y, tol) << show();
    }
}

template <PlanePoint P>
void expect_near(const std::vector<P>& got, const std::vector<P>& want, double tol = 1e-12, std::string_view what = {}) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) expect_near(got[i], want[i], tol, what);
}

}  // namespace ostrel::base::testing
