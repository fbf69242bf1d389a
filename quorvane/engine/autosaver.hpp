// The autosaver: keeps a recent copy of every open drawing with unsaved changes.
// The main thread decides what is due on each tick and hands a shared snapshot of
// each due drawing to a writer thread of its own (one per document at a time); a
// document saved or closed loses its copy; the owner's lock file is refreshed at
// most once a minute; at a clean exit every copy and lock file of this process goes.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quorvane/engine/autosave_native.hpp"
#include "quorvane/engine/session.hpp"

namespace quorvane::engine::autosave {

struct Tracked {
    std::optional<double> due_since;  // autosaver-clock seconds; none while idle
    std::optional<std::string> path;
    std::weak_ptr<const doc::Drawing> written;
};

class Autosaver {
public:
    Autosaver(std::string token, native::ExportHook hook);
    ~Autosaver();
    Autosaver(const Autosaver&) = delete;

    // The periodic step; the time until the next document falls due, if any.
    std::optional<std::chrono::milliseconds> tick(const Session& session);
    // Writes every changed document now, without waiting; how many writers started.
    std::size_t save_now(const Session& session);
    // Writes every changed document and waits; how many were written without failure.
    std::size_t emergency_save(const Session& session);
    // The recovered copy at `path` becomes the copy of document `id`, renamed to
    // this process's token so that no other run takes it for a dead owner's file.
    std::optional<std::string> adopt(const Session& session, std::uint64_t id, const std::string& path);
    // Waits for the writers and removes this process's copies and lock file.
    void shutdown();

    const std::map<std::uint64_t, std::string>& failures() const { return failures_; }
    const std::string& token() const { return token_; }
    // Only for tests: moves the autosaver clock forward.
    void advance_clock(double seconds) { offset_ += seconds; }

private:
    struct Job {
        bool write = false;
        std::string path;
        std::shared_ptr<const doc::Drawing> drawing;
        std::uint64_t id = 0;
    };
    struct Writer {
        std::uint64_t id = 0;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<std::optional<std::string>> error;
    };

    double now() const;
    std::vector<Job> plan(const Session& s, std::uint32_t minutes, const std::string& folder, double now, bool forced);
    void perform(std::vector<Job> jobs);
    void reap(bool wait_all);
    void settle(Writer& w);
    void unwritten(std::uint64_t id, std::string message);
    void heartbeat(const std::string& folder, double now);

    std::string token_;
    native::ExportHook hook_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    double offset_ = 0;
    std::optional<double> last_heartbeat_;
    std::optional<native::OwnerLock> lock_;
    std::vector<Writer> writers_;
    std::map<std::uint64_t, Tracked> tracked_;
    std::set<std::uint64_t> busy_;
    std::map<std::uint64_t, std::string> failures_;
};

}  // namespace quorvane::engine::autosave
