#include "quorvane/base/json_text.hpp"

#include "quorvane/base/json_document.hpp"

#include "ostrel/base/utf8.hpp"
#include "quorvane/base/number_text.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace quorvane::json {
namespace {

using nlohmann::json;

// Builds the DOM while refusing (or noting) repeated keys and runaway nesting.
// A noted repeat keeps its first value: the later one is parsed and dropped, so
// no object that the list names is ever destroyed while the list is built.
class Builder : public nlohmann::json_sax<json> {
public:
    Builder(std::size_t max_depth, RepeatedKeys repeated, RepeatedKeyList* notes = nullptr)
        : max_depth_(max_depth), repeated_(repeated), notes_(notes) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool v) override { return put(json(v)); }
    bool number_integer(number_integer_t v) override { return put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(json(v)); }
    bool string(string_t& v) override { return put(json(std::move(v))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        if (dropping_ > 0) return true;
        json& obj = *stack_.back();
        if (repeated_ != RepeatedKeys::LastWins && obj.contains(k)) {
            if (notes_ == nullptr) {
                error_ = record::err::duplicate_field(k);
                return false;
            }
            notes_->add(obj, k);
            drop_next_ = true;
            return true;
        }
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // Keep the description, drop the library's prefix and its own position text.
        auto colon = what.find(": ", what.find("parse error"));
        std::string desc = colon == std::string::npos ? what : what.substr(colon + 2);
        error_offset_ = position;
        error_ = record::Error{desc};
        has_position_ = true;
        return false;
    }

    json root;
    record::Error error_;
    bool has_position_ = false;
    std::size_t error_offset_ = 0;

private:
    bool fail(std::string text) {
        error_ = record::Error{std::move(text)};
        return false;
    }

    bool put(json v) {
        if (dropping_ > 0) return true;
        if (drop_next_) {
            drop_next_ = false;
            return true;
        }
        if (stack_.empty()) {
            root = std::move(v);
            return true;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
        } else {
            top[key_] = std::move(v);
        }
        return true;
    }

    bool open(json v) {
        if (depth_ >= max_depth_) return fail(fmt::format("JSON nested deeper than {} levels", max_depth_));
        ++depth_;
        if (dropping_ > 0 || drop_next_) {
            drop_next_ = false;
            ++dropping_;
            return true;
        }
        json* slot = nullptr;
        if (stack_.empty()) {
            root = std::move(v);
            slot = &root;
        } else {
            json& top = *stack_.back();
            if (top.is_array()) {
                top.push_back(std::move(v));
                slot = &top.back();
            } else {
                slot = &(top[key_] = std::move(v));
            }
        }
        stack_.push_back(slot);
        return true;
    }

    bool close() {
        --depth_;
        if (dropping_ > 0) {
            --dropping_;
            return true;
        }
        stack_.pop_back();
        return true;
    }

    std::size_t max_depth_;
    RepeatedKeys repeated_;
    RepeatedKeyList* notes_;
    std::vector<json*> stack_;
    std::string key_;
    std::size_t depth_ = 0;
    std::size_t dropping_ = 0;  // depth inside a dropped value
    bool drop_next_ = false;    // the next value belongs to a repeated key
};

// Line and column (both from 1) of a byte offset, for parse errors.
std::pair<std::size_t, std::size_t> line_column(std::string_view text, std::size_t offset) {
    std::size_t line = 1, col = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 0;
        } else {
            ++col;
        }
    }
    return {line, col};
}

bool run(Builder& b, std::string_view text) {
    return nlohmann::json::sax_parse(text, &b, nlohmann::json::input_format_t::json, true);
}

record::Error error_of(Builder& b, std::string_view text) {
    if (!b.has_position_) return std::move(b.error_);
    auto [line, col] = line_column(text, b.error_offset_ > 0 ? b.error_offset_ - 1 : 0);
    return record::Error{fmt::format("{} at line {} column {}", b.error_.text, line, col)};
}

}  // namespace

std::expected<nlohmann::json, record::Error> parse(std::string_view text, std::size_t max_depth,
                                                   RepeatedKeys repeated) {
    Builder b(max_depth, repeated);
    if (run(b, text)) return std::move(b.root);
    return std::unexpected(error_of(b, text));
}

void RepeatedKeyList::add(const nlohmann::json& object, std::string key) {
    keys_[object.get_ptr<const json::object_t*>()].insert(std::move(key));
}

bool RepeatedKeyList::contains(const nlohmann::json& object, std::string_view key) const {
    const auto it = keys_.find(object.get_ptr<const json::object_t*>());
    return it != keys_.end() && it->second.contains(key);
}

const std::string* RepeatedKeyList::first_in(const nlohmann::json& object) const {
    const auto it = keys_.find(object.get_ptr<const json::object_t*>());
    return it == keys_.end() ? nullptr : &*it->second.begin();
}

std::expected<Document, record::Error> parse_document(std::string_view text, std::size_t max_depth) {
    Document doc;
    Builder b(max_depth, RepeatedKeys::Refuse, &doc.repeated);
    if (!run(b, text)) return std::unexpected(error_of(b, text));
    doc.value = std::move(b.root);
    return doc;
}

void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            default: break;
        }
        if (c < 0x20) {
            out += fmt::format("\\u{:04x}", c);
            ++i;
            continue;
        }
        // A byte outside any valid sequence becomes U+FFFD; a valid one is copied as it is.
        const ostrel::base::Utf8Char ch = ostrel::base::utf8_at(s, i);
        ostrel::base::append_utf8(out, ch.cp);
        i += ch.len;
    }
    out += '"';
}

std::string quote(std::string_view s) {
    std::string out;
    append_quoted(out, s);
    return out;
}

void append_value(std::string& out, const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::null:
        case T::discarded: out += "null"; return;
        case T::boolean: out += v.get<bool>() ? "true" : "false"; return;
        case T::number_integer: out += std::to_string(v.get<std::int64_t>()); return;
        case T::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); return;
        case T::number_float: {
            double d = v.get<double>();
            if (std::isfinite(d)) {
                append_number(out, d);
            } else {
                out += "null";
            }
            return;
        }
        case T::string: append_quoted(out, v.get_ref<const std::string&>()); return;
        case T::array: {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                append_value(out, e);
            }
            out += ']';
            return;
        }
        case T::object: {
            out += '{';
            bool first = true;
            for (const auto& [k, e] : v.items()) {
                if (!first) out += ',';
                first = false;
                append_quoted(out, k);
                out += ':';
                append_value(out, e);
            }
            out += '}';
            return;
        }
        case T::binary: out += "null"; return;
    }
}

std::string write(const nlohmann::json& v) {
    std::string out;
    append_value(out, v);
    return out;
}

}  // namespace quorvane::json
