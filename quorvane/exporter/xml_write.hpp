// A small XML writer for the documents the program writes (SVG): elements
// with attributes, compact or indented, and the escaping every attribute
// value goes through. Values come from drawings (layer names, texts), so
// every character that could end a value or start markup is escaped, and
// characters XML cannot carry at all are dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::exporter::xml {

// Appends text escaped for a double-quoted attribute value.
void push_esc_attr(std::string& out, std::string_view text);

class Writer;

// An element whose start tag is being written.
class Tag {
public:
    // Writes ` name="value"`, the value escaped.
    Tag& attr(std::string_view name, std::string_view value);
    // Writes ` name="` and leaves the value to the caller, who must end it with `end_attr`.
    std::string& raw_attr(std::string_view name);
    Tag& end_attr();
    // Ends the start tag and makes the element the open one.
    void open();
    // Ends the element as an empty one.
    void empty();

private:
    friend class Writer;
    Tag(Writer& w, std::string_view name) : w_(w), name_(name) {}
    Writer& w_;
    std::string_view name_;
};

class Writer {
public:
    // No indent: compact output without line breaks.
    explicit Writer(std::optional<std::string> indent = std::nullopt) : indent_(std::move(indent)) {}
    Tag tag(std::string_view name);
    // Ends the innermost open element; nothing when none is open.
    void close();
    // Closes every open element and gives the text.
    std::string finish() &&;
    std::string& out() { return out_; }

private:
    friend class Tag;
    void indentation();
    void line_break();
    std::string out_;
    std::string names_;
    std::vector<std::size_t> stack_;
    std::optional<std::string> indent_;
};

}  // namespace quorvane::exporter::xml
