#include "apps/quorvane/request_line.hpp"

#include <fmt/format.h>

#include <array>
#include <cstdint>

#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"

namespace quorvane::control_server {
namespace {

using nlohmann::json;

bool json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The end of the string that starts at `pos` (a quote), past its closing quote.
std::size_t string_end(std::string_view s, std::size_t pos) {
    for (++pos; pos < s.size(); ++pos) {
        if (s[pos] == '\\') ++pos;
        else if (s[pos] == '"') return pos + 1;
    }
    return s.size();
}

bool too_deep(std::string_view s) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '"') {
            i = string_end(s, i);
            continue;
        }
        if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++i;
    }
    return false;
}

// The end of the value that starts at `pos` in text already known to be valid JSON.
std::size_t value_end(std::string_view s, std::size_t pos) {
    if (s[pos] == '"') return string_end(s, pos);
    if (s[pos] == '{' || s[pos] == '[') {
        std::size_t depth = 0;
        for (std::size_t i = pos; i < s.size();) {
            if (s[i] == '"') {
                i = string_end(s, i);
                continue;
            }
            if (s[i] == '{' || s[i] == '[') ++depth;
            if ((s[i] == '}' || s[i] == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return s.size();
    }
    std::size_t i = pos;
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !json_space(s[i])) ++i;
    return i;
}

std::size_t skip_space(std::string_view s, std::size_t i) {
    while (i < s.size() && json_space(s[i])) ++i;
    return i;
}

// The exact texts of the members the protocol reads; a repeated key keeps the last.
struct Fields {
    std::optional<std::string_view> id, method, params, token;

    static Fields read(std::string_view object) {
        Fields f;
        std::size_t i = skip_space(object, 1);
        while (i < object.size() && object[i] == '"') {
            const std::size_t key_end = string_end(object, i);
            const std::string key = json::parse(object.substr(i, key_end - i)).get<std::string>();
            i = skip_space(object, skip_space(object, key_end) + 1);  // past the colon
            const std::size_t end = value_end(object, i);
            const std::string_view text = object.substr(i, end - i);
            if (key == "id") f.id = text;
            else if (key == "method") f.method = text;
            else if (key == "params") f.params = text;
            else if (key == "token") f.token = text;
            i = skip_space(object, end);
            if (i < object.size() && object[i] == ',') i = skip_space(object, i + 1);
        }
        return f;
    }
};

Refusal line_error(std::string text) { return Refusal{std::move(text), std::nullopt, std::nullopt}; }

std::string reader_message(const json::exception& e) {
    std::string what = e.what();
    if (const auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

}  // namespace

json Refusal::reply() const {
    json r{{"error", error}, {"ok", false}};
    if (id) r["id"] = *id;
    if (status) r["status"] = *status;
    return r;
}

bool looks_like_http(std::string_view line) {
    const auto first = line.find(' ');
    if (first == std::string_view::npos) return false;
    static constexpr std::array<std::string_view, 10> verbs = {"GET",   "PUT",   "PRI",    "HEAD",    "POST",
                                                               "TRACE", "PATCH", "DELETE", "CONNECT", "OPTIONS"};
    const std::string_view verb = line.substr(0, first);
    for (auto v : verbs)
        if (verb == v) return true;
    return line.substr(line.rfind(' ') + 1).starts_with("HTTP/");
}

bool same_token(std::string_view given, std::string_view expected) {
    if (given.size() != expected.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

LineOutcome parse_line(std::string_view raw, std::string_view token) {
    if (!ostrel::base::is_valid_utf8(raw)) return line_error("not a control request (invalid UTF-8); closing the connection");
    const std::string_view line = ostrel::base::trim_unicode(raw);
    if (line.empty()) return Skip{};
    if (looks_like_http(line))
        return line_error("HTTP is not served here: this port takes JSON lines; closing the connection");
    const auto bad_json = [](std::string_view why) {
        return line_error(
            fmt::format("bad JSON ({}); expected one JSON request object per line; closing the connection", why));
    };
    if (too_deep(line)) return bad_json(fmt::format("nesting deeper than {} levels", MAX_JSON_DEPTH));
    json whole;
    try {
        whole = json::parse(line);
    } catch (const json::exception& e) {
        return bad_json(reader_message(e));
    }
    if (!whole.is_object()) return line_error("not a control request (expected a JSON object); closing the connection");
    whole = json();  // only the exact member texts are read from here on
    const Fields f = Fields::read(line);
    const json method = f.method ? json::parse(*f.method) : json();
    if (!method.is_string()) return line_error("not a control request (missing string `method`); closing the connection");
    json id;
    if (f.id) {
        if (f.id->size() > MAX_ID_BYTES)
            return line_error(fmt::format("`id` is longer than {} bytes; closing the connection", MAX_ID_BYTES));
        id = json::parse(*f.id);
    }
    const json given = f.token ? json::parse(*f.token) : json();
    if (!given.is_string() || !same_token(given.get_ref<const std::string&>(), token))
        return Refusal{"unauthorized: missing or invalid control token", id, "not-run"};
    json params = json::object();
    if (f.params) params = json::parse(*f.params);
    return ParsedLine{method.get<std::string>(), std::move(params), std::move(id)};
}

}  // namespace quorvane::control_server
