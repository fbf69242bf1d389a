#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "quorvane/engine/audit/report.hpp"

namespace quorvane::engine::audit {
namespace {

Issue zero_line() { return issue("invalidGeometry", "Model", doc::Handle{0x2F}, "Line has zero length", "removed"); }

TEST(AuditReport, TextAndJsonOfOneFindingFixedOrNot) {
    Report open{{zero_line()}, false};
    EXPECT_EQ(open.message(),
              "Model: object 2F: Line has zero length\nAudit: 1 error found, 0 fixed.\n"
              "Run AUDIT and answer Yes to fix them.");
    Report fixed{{zero_line()}, true};
    EXPECT_EQ(fixed.message(), "Model: object 2F: Line has zero length (removed)\nAudit: 1 error found, 1 fixed.");
    const nlohmann::json j = fixed.to_json();
    EXPECT_EQ(j.dump(),
              R"({"errors":1,"fixed":1,"issues":[{"fix":"removed","handle":"2F","kind":"invalidGeometry",)"
              R"("location":"Model","message":"Line has zero length"}],"message":)" +
                  nlohmann::json(fixed.message()).dump() + "}");
}

TEST(AuditReport, EmptyReportsAndFindingsWithoutHandle) {
    for (bool fixed : {false, true}) {
        Report r{{}, fixed};
        EXPECT_EQ(r.message(), "Audit: 0 errors found, 0 fixed.");
        EXPECT_EQ(r.to_json()["issues"], nlohmann::json::array());
        EXPECT_EQ(r.to_json()["fixed"], 0);
    }
    const Issue table = general_issue("missingTableEntry", "tables", "the layer \"0\" is missing", "recreated");
    EXPECT_EQ(Report({table}, false).message().substr(0, 36), "tables: the layer \"0\" is missing\nAud");
    EXPECT_FALSE(issue_json(table).contains("handle"));
    EXPECT_EQ(hex_upper(0), "0");
    EXPECT_EQ(hex_upper(0x1A3), "1A3");
}

TEST(AuditReport, OnlyTheFirstHundredFindingsAreShown) {
    for (std::size_t n : {100u, 150u}) {
        Report r{std::vector<Issue>(n, zero_line()), false};
        const std::string text = r.message();
        const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
        EXPECT_EQ(lines, n == 100 ? 102 : 103);
        EXPECT_EQ(text.find("\u2026 and 50 more") != std::string::npos, n == 150);
        EXPECT_NE(text.find(fmt::format("Audit: {} errors found, 0 fixed.", n)), std::string::npos);
        EXPECT_EQ(r.to_json()["issues"].size(), n);
    }
}

TEST(AuditReport, PlaceLabels) {
    std::vector<doc::Layout> layouts(1);
    layouts[0].name = "Sheet";
    EXPECT_EQ(Loc{Loc::Model{}}.label(layouts), "Model");
    EXPECT_EQ(Loc{Loc::Layout{0}}.label(layouts), "layout Sheet");
    EXPECT_EQ(Loc{Loc::Layout{1}}.label(layouts), "layout ?");
    EXPECT_EQ(Loc{Loc::Block{"Door"}}.label(layouts), "block Door");
}

}  // namespace
}  // namespace quorvane::engine::audit
