// Looking into written tag lists by record: the tests of the TABLES section
// and of the VPORT table find records by name and read their groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/tag.hpp"
#include "ostrel/dxf/writer.hpp"

namespace write_tables_test {

using ostrel::dxf::Tag;

// One record: its group 0 text and the tags after it, copied out with their
// texts, so that it outlives the writer that made them.
struct Record {
    std::string name;
    std::vector<Tag> tags;
    // Where its group 0 stands in the whole list.
    std::size_t pos = 0;
    std::shared_ptr<ostrel::dxf::TagList> texts;

    const Tag* first(int code) const {
        for (const Tag& t : tags)
            if (t.code == code) return &t;
        return nullptr;
    }
    std::string s(int code) const {
        const Tag* t = first(code);
        return t ? t->str() : std::string{"<missing>"};
    }
    double f(int code) const {
        const Tag* t = first(code);
        return t ? t->f64() : -12345.0;
    }
    std::int64_t i(int code) const {
        const Tag* t = first(code);
        return t ? t->value.as_i64() : -12345;
    }
    bool has(int code) const { return first(code) != nullptr; }
    std::vector<std::string> all(int code) const {
        std::vector<std::string> out;
        for (const Tag& t : tags)
            if (t.code == code) out.push_back(t.str());
        return out;
    }
    // (code, text) of every tag from the first of `code` on.
    std::vector<std::pair<int, std::string>> from(int code) const {
        std::vector<std::pair<int, std::string>> out;
        bool on = false;
        for (const Tag& t : tags) {
            on = on || t.code == code;
            if (on) out.emplace_back(t.code, t.str());
        }
        return out;
    }
};

inline std::vector<Record> records(std::span<const Tag> tags) {
    auto texts = std::make_shared<ostrel::dxf::TagList>();
    std::vector<Record> out;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (tags[k].code == 0) {
            out.push_back(Record{tags[k].str(), {}, k, texts});
        } else if (!out.empty()) {
            Tag t = tags[k];
            if (t.value.is_text()) t.value = ostrel::dxf::Value::str(texts->store(t.text()));
            out.back().tags.push_back(t);
        }
    }
    return out;
}

inline std::vector<Record> named(const std::vector<Record>& all, std::string_view name) {
    std::vector<Record> out;
    for (const Record& r : all)
        if (r.name == name) out.push_back(r);
    return out;
}

// The TABLE record that heads the table of that name.
inline std::optional<Record> table(const std::vector<Record>& all, std::string_view name) {
    for (const Record& r : all)
        if (r.name == "TABLE" && r.s(2) == name) return r;
    return std::nullopt;
}

// Every group that points at another record must name a handle that some
// record of the list carries (groups 5 and 105); "0" points nowhere.
inline void expect_handles_resolve(std::span<const Tag> tags, const std::set<int>& pointer_codes) {
    std::set<std::string> handles;
    for (const Tag& t : tags) {
        if (t.code == 5 || t.code == 105) {
            EXPECT_TRUE(handles.insert(t.str()).second) << "handle twice: " << t.str();
        }
    }
    for (const Tag& t : tags) {
        if (!pointer_codes.contains(t.code) || t.str() == "0") continue;
        EXPECT_TRUE(handles.contains(t.str())) << "group " << t.code << " names " << t.str();
    }
}

// The tags as a file holds them and parsed back, so that non-ASCII texts go
// through the escaped form of older releases.
struct Reparsed {
    std::string text;
    ostrel::dxf::TagList list;
};

inline Reparsed through_file(std::span<const Tag> tags) {
    Reparsed r;
    r.text = ostrel::dxf::write_ascii_as(tags, false) + "  0\r\nEOF\r\n";
    const auto* bytes = reinterpret_cast<const std::byte*>(r.text.data());
    auto parsed = ostrel::dxf::parse_with_limit(std::span<const std::byte>(bytes, r.text.size()), 1'000'000);
    if (!parsed) {
        ADD_FAILURE() << "written tags do not parse";
        return r;
    }
    r.list = std::move(*parsed);
    return r;
}

}  // namespace write_tables_test
