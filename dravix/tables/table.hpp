// The container of one symbol table of a codec drawing. Records keep the order in
// which they were first stored (the writers walk them in that order) and are found
// by name in any letter case. A record renamed in place keeps its old key until
// key repair re-keys it before a write; records stored under derived keys are
// reached only by walking the entries.
//
// A record kind provides public `name` (UTF-8 text) and `handle` members; the
// table reads nothing else of it.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "dravix/tables/table_key.hpp"
#include "dravix/types/handle.hpp"

namespace dravix {

template <class Record>
class Table {
public:
    struct Entry {
        std::string key;
        Record record;
    };

    Table() = default;
    explicit Table(Handle handle) : handle_(handle) {}

    // The handle of the table's control object.
    Handle handle() const { return handle_; }
    void set_handle(Handle h) { handle_ = h; }

    // Fails, leaving the table as it was, when the name's key is taken.
    std::expected<void, std::string> add(Record record) {
        std::string key = table_key(record.name);
        if (index_.contains(key)) return std::unexpected(fmt::format("Entry '{}' already exists in table", record.name));
        append(std::move(key), std::move(record));
        return {};
    }

    // Replaces the record under the name's key in its place, or appends.
    void add_or_replace(Record record) {
        std::string key = table_key(record.name);
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].record = std::move(record);
            return;
        }
        append(std::move(key), std::move(record));
    }

    // Always appends; a taken key gives the record a derived key.
    void add_allow_duplicate(Record record) {
        std::string upper = table_key(record.name);
        if (!index_.contains(upper)) {
            append(std::move(upper), std::move(record));
            return;
        }
        std::string base = upper;
        base.push_back('\0');
        std::uint64_t h = record.handle.value;
        std::string candidate = base + (h != 0 ? fmt::format("{:X}", h) : std::to_string(entries_.size()));
        for (std::uint64_t counter = 1; index_.contains(candidate); ++counter)
            candidate = base + fmt::format("{}-{}", h, counter);
        append(std::move(candidate), std::move(record));
    }

    const Record* get(std::string_view name) const {
        auto it = index_.find(table_key(name));
        return it == index_.end() ? nullptr : &entries_[it->second].record;
    }
    Record* get_mut(std::string_view name) {
        auto it = index_.find(table_key(name));
        return it == index_.end() ? nullptr : &entries_[it->second].record;
    }
    bool contains(std::string_view name) const { return index_.contains(table_key(name)); }

    bool has_stale_keys() const {
        for (const auto& e : entries_)
            if (!key_is_current(e.key, table_key(e.record.name))) return true;
        return false;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Records in storage order for change; keys stay as they are.
    Record& record_at(std::size_t i) { return entries_[i].record; }
    const Record& record_at(std::size_t i) const { return entries_[i].record; }

    // Gives every record whose key is stale a current key at its own position, in
    // table order, and lists (old key, current name) for each. A taken name gets
    // the derived key name, NUL, handle in hexadecimal (then "-" and a counter).
    std::vector<std::pair<std::string, std::string>> resync_keys() {
        std::vector<std::pair<std::string, std::string>> renames;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            auto& e = entries_[i];
            std::string upper = table_key(e.record.name);
            if (key_is_current(e.key, upper)) continue;
            index_.erase(e.key);
            std::string key = upper;
            if (index_.contains(key)) {
                std::string base = upper + '\0' + fmt::format("{:X}", e.record.handle.value);
                key = base;
                for (std::uint64_t counter = 1; index_.contains(key); ++counter) key = fmt::format("{}-{}", base, counter);
            }
            index_.emplace(key, i);
            renames.emplace_back(std::exchange(e.key, std::move(key)), e.record.name);
        }
        return renames;
    }

private:
    void append(std::string key, Record record) {
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{std::move(key), std::move(record)});
    }

    Handle handle_{};
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace dravix
