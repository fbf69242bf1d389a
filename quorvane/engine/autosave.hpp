// What the autosave leaves on disk and how a later run reads it back: the names of
// autosave copies and lock files, the owner token of this process, the settings,
// and (in autosave_native) the lock files, the recovery listing and discarding.
//
// A copy is named "<stem>_<owner token>_<document id>.sv$"; each running process
// keeps "<owner token>.lock" in the same folder, held under an advisory lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvane::engine::autosave {

struct FileNameParts {
    std::string stem;
    std::string token;
    std::uint64_t document = 0;
    bool operator==(const FileNameParts&) const = default;
};

std::string file_name(std::string_view document_name, std::string_view token, std::uint64_t document);
std::optional<FileNameParts> parse_file_name(std::string_view name);
std::optional<std::string> parse_lock_name(std::string_view name);
bool well_formed_token(std::string_view token);

// "<process id>-<milliseconds since 1970 in hexadecimal>".
std::string make_owner_token();

// The autosave folder (empty: nothing is autosaved), trimmed when set.
std::string savefilepath();
void set_savefilepath(std::string_view folder);
// Minutes between copies; 0 turns the periodic copy off.
std::uint32_t savetime();
void set_savetime(std::uint32_t minutes);

// One autosave copy offered for recovery.
struct Recoverable {
    std::string path;
    std::string drawing;
    std::uint64_t modified = 0;
    std::uint64_t bytes = 0;
};

nlohmann::json recoverable_json(const Recoverable& r);

}  // namespace quorvane::engine::autosave
