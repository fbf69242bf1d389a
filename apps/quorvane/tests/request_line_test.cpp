#include <gtest/gtest.h>

#include "apps/quorvane/request_line.hpp"

namespace quorvane::control_server {
namespace {

using nlohmann::json;

const std::string TOKEN(64, 'a');

std::string with_token(std::string_view members) {
    return "{\"token\":\"" + TOKEN + "\"" + (members.empty() ? "" : ",") + std::string(members) + "}";
}

// The refusal text, or "" when the line was accepted.
std::string refusal_of(const std::string& line) {
    auto outcome = parse_line(line, TOKEN);
    if (auto* r = std::get_if<Refusal>(&outcome)) return r->error;
    return "";
}

TEST(RequestLine, RefusalsOfTheLineItself) {
    const std::pair<std::string, std::string> cases[] = {
        {"GET / HTTP/1.1", "HTTP is not served here: this port takes JSON lines; closing the connection"},
        {"{\"method\":\"ping\"} x HTTP/2", "HTTP is not served here: this port takes JSON lines; closing the connection"},
        {"\xff", "not a control request (invalid UTF-8); closing the connection"},
        {"[1]", "not a control request (expected a JSON object); closing the connection"},
        {with_token("\"method\":7"), "not a control request (missing string `method`); closing the connection"},
        {with_token("\"method\":null"), "not a control request (missing string `method`); closing the connection"},
        {with_token("\"method\":\"ping\",\"id\":\"" + std::string(4095, 'x') + "\""),
         "`id` is longer than 4096 bytes; closing the connection"},
        {"{\"method\":\"ping\"} {}", "bad JSON"},
        {"get / http/1.1", "bad JSON"},
        {std::string(600, '['), "bad JSON (nesting deeper than 512 levels)"},
    };
    for (const auto& [line, text] : cases) EXPECT_TRUE(refusal_of(line).starts_with(text)) << line.substr(0, 60);
}

TEST(RequestLine, TokenIsCheckedAfterTheLineAndKeepsTheId) {
    for (const std::string& line : {std::string("{\"method\":\"ping\",\"id\":5}"),
                                    "{\"method\":\"ping\",\"id\":5,\"token\":\"" + std::string(63, 'a') + "b\"}",
                                    std::string("{\"method\":\"ping\",\"id\":5,\"token\":5}")}) {
        auto outcome = parse_line(line, TOKEN);
        const auto* r = std::get_if<Refusal>(&outcome);
        ASSERT_NE(r, nullptr) << line;
        EXPECT_EQ(r->reply().dump(),
                  R"({"error":"unauthorized: missing or invalid control token","id":5,"ok":false,"status":"not-run"})");
    }
}

TEST(RequestLine, AcceptedRequests) {
    auto p = std::get<ParsedLine>(parse_line("  " + with_token("\"method\":\"ping\"") + " \r", TOKEN));
    EXPECT_EQ(p.method, "ping");
    EXPECT_EQ(p.params, json::object());
    EXPECT_TRUE(p.id.is_null());

    const std::string id4096 = "\"" + std::string(4094, 'x') + "\"";
    p = std::get<ParsedLine>(parse_line(with_token("\"method\":\"a\",\"id\":" + id4096 + ",\"params\":null"), TOKEN));
    EXPECT_EQ(p.id.get<std::string>().size(), 4094u);
    EXPECT_TRUE(p.params.is_null());

    p = std::get<ParsedLine>(parse_line(with_token("\"method\":\"a\",\"method\":\"b\",\"id\":{\"z\":[1,{\"y\":2}],\"a\":0}"), TOKEN));
    EXPECT_EQ(p.method, "b");
    EXPECT_EQ(p.id.dump(), R"({"a":0,"z":[1,{"y":2}]})");

    EXPECT_TRUE(std::holds_alternative<Skip>(parse_line(" \t\xc2\xa0", TOKEN)));
}

}  // namespace
}  // namespace quorvane::control_server
