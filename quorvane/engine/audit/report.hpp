// What an audit found: one `Issue` per problem, the places that hold entities
// (`Loc`) and the `Report` the AUDIT and RECOVER commands show and return.
//
// A report's text is for the command line, one finding a line with at most a
// hundred findings shown; its JSON lists every finding for automation. Keys of
// the JSON objects come out in name order, as every JSON object the program
// writes does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine::audit {

struct Issue {
    // A lowerCamel word of the fixed list ("missingLayer", "handseed", ...).
    std::string_view kind;
    // "tables", "header", "groups", "constraints" or a place's label.
    std::string location;
    // Upper-case hexadecimal without prefix or leading zeros.
    std::optional<std::string> handle;
    // The problem in words, without a final full stop.
    std::string message;
    // What the repair does, a short phrase in lower case.
    std::string fix;

    bool operator==(const Issue&) const = default;
};

// A finding about one object.
Issue issue(std::string_view kind, std::string_view location, doc::Handle handle, std::string message,
            std::string_view fix);
// A finding that concerns no single object.
Issue general_issue(std::string_view kind, std::string_view location, std::string message, std::string_view fix);

// Upper-case hexadecimal without prefix or leading zeros: 0x1A3 gives "1A3", 0 gives "0".
std::string hex_upper(std::uint64_t v);

// A place that holds entities.
struct Loc {
    struct Model {
        bool operator==(const Model&) const = default;
    };
    struct Layout {
        std::size_t index = 0;
        bool operator==(const Layout&) const = default;
    };
    struct Block {
        std::string name;
        bool operator==(const Block&) const = default;
    };
    std::variant<Model, Layout, Block> where;

    // "Model", "layout NAME" ("layout ?" past the end of the list) or "block NAME".
    std::string label(const std::vector<doc::Layout>& layouts) const;

    bool operator==(const Loc&) const = default;
};

struct Report {
    std::vector<Issue> issues;
    // Whether the caller keeps the repaired drawing.
    bool fixed = false;

    // Lines joined by line feeds, none after the last.
    std::string message() const;
    nlohmann::json to_json() const;
};

nlohmann::json issue_json(const Issue& i);

}  // namespace quorvane::engine::audit
