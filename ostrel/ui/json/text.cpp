#include "ostrel/ui/json/text.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>

namespace ostrel::ui::json {

namespace {

class TreeBuilder {
public:
    explicit TreeBuilder(Value& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Value::number_integer_t v) { return put(v); }
    bool number_unsigned(Value::number_unsigned_t v) { return put(v); }
    bool number_float(Value::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    bool binary(Value::binary_t&) { return refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return open(Value::object()); }
    bool start_array(std::size_t) { return open(Value::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& k) {
        Value& obj = *stack_.back();
        if (obj.contains(k)) return refuse(fmt::format("duplicate field `{}`", k));
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        if (auto cut = what.find("] "); what.starts_with("[json.exception") && cut != std::string::npos)
            what = what.substr(cut + 2);
        return refuse(std::move(what));
    }

    const std::optional<ReadError>& error() const { return error_; }

private:
    bool refuse(std::string text) {
        if (!error_) error_ = ReadError{std::move(text)};
        return false;
    }

    Value* slot() {
        if (stack_.empty()) return &root_;
        Value& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(nullptr);
            return &top.back();
        }
        return &top[key_];
    }

    bool put(Value v) {
        *slot() = std::move(v);
        return true;
    }

    bool open(Value v) {
        if (stack_.size() >= MAX_NESTING) return refuse("recursion limit exceeded");
        Value* s = slot();
        *s = std::move(v);
        stack_.push_back(s);
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Value& root_;
    std::vector<Value*> stack_;
    std::string key_;
    std::optional<ReadError> error_;
};

}  // namespace

Read<Value> parse(std::string_view text) {
    Value root;
    TreeBuilder builder(root);
    const bool ok = Value::sax_parse(text, &builder, Value::input_format_t::json, true, false);
    if (!ok || builder.error()) {
        if (builder.error()) return std::unexpected(*builder.error());
        return fail("invalid JSON text");
    }
    return root;
}

}  // namespace ostrel::ui::json
