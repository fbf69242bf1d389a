#include <gtest/gtest.h>

#include <string>


#include "ostrel/svg/svgz.hpp"
#include "ostrel/svg/tests/gzip_fixture.hpp"

namespace {

using ostrel::svg::svgz::InflateError;
using ostrel::svg::svgz::inflate;

using svg_fixtures::gzip;

std::span<const std::byte> bytes(const std::string& s) { return std::as_bytes(std::span(s)); }

TEST(Svgz, InflatesWithinTheLimit) {
    const std::string doc(1000, 'a');
    auto exact = inflate(bytes(gzip(doc)), 1000);
    ASSERT_TRUE(exact);
    EXPECT_EQ(*exact, doc);

    auto over = inflate(bytes(gzip(doc)), 999);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, InflateError::Kind::TooLarge);

    EXPECT_EQ(*inflate(bytes(std::string("<svg/>")), 100), "<svg/>");
    EXPECT_FALSE(inflate(bytes(std::string("<svg/>")), 5));
}

TEST(Svgz, MembersTwiceCompressedAndDamage) {
    auto two = inflate(bytes(gzip("one,") + gzip("two")), 100);
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, "one,two");

    // A second member cut off inside its header is no member.
    const std::string second = gzip("two");
    auto cut = inflate(bytes(gzip("one") + second.substr(0, 5)), 100);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, "one");

    // A second member whose header is whole but whose data is cut is damage.
    auto broken = inflate(bytes(gzip("one") + second.substr(0, second.size() - 4)), 100);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, InflateError::Kind::Damaged);

    auto twice = inflate(bytes(gzip(gzip("<svg/>"))), 1000);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().kind, InflateError::Kind::CompressedTwice);

    std::string garbage = gzip("<svg/>");
    garbage[12] = static_cast<char>(~garbage[12]);
    garbage.resize(garbage.size() - 8);
    auto damaged = inflate(bytes(garbage), 1000);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error().kind, InflateError::Kind::Damaged);
    EXPECT_FALSE(damaged.error().detail.empty());
}

}  // namespace
