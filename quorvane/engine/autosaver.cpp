#include "quorvane/engine/autosaver.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <pthread.h>

#include "ostrel/base/utf8_lossy.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/log.hpp"
#include "quorvane/doc/drawing.hpp"

namespace quorvane::engine::autosave {
namespace {

constexpr std::string_view TARGET = "quorvane_engine::autosave";
constexpr double HEARTBEAT_SECONDS = 60;

bool same(const std::weak_ptr<const doc::Drawing>& w, const std::shared_ptr<const doc::Drawing>& d) {
    return !w.expired() && !w.owner_before(d) && !d.owner_before(w);
}

}  // namespace

Autosaver::Autosaver(std::string token, native::ExportHook hook) : token_(std::move(token)), hook_(std::move(hook)) {}

Autosaver::~Autosaver() { reap(true); }

double Autosaver::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() + offset_;
}

std::vector<Autosaver::Job> Autosaver::plan(const Session& s, std::uint32_t minutes, const std::string& folder,
                                            double now, bool forced) {
    std::vector<Job> jobs;
    std::set<std::uint64_t> open;
    for (const auto& d : s.documents()) open.insert(d.uid);
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (open.contains(it->first) || busy_.contains(it->first)) {
            ++it;
            continue;
        }
        if (it->second.path) jobs.push_back(Job{false, *it->second.path, nullptr, it->first});
        it = tracked_.erase(it);
    }
    const bool no_folder = ostrel::base::trim_unicode(folder).empty();
    for (const auto& d : s.documents()) {
        if (busy_.contains(d.uid)) continue;
        Tracked& t = tracked_[d.uid];
        if (!d.dirty()) {
            if (t.path) jobs.push_back(Job{false, *t.path, nullptr, d.uid});
            t = Tracked{};
            failures_.erase(d.uid);
            continue;
        }
        if (same(t.written, d.drawing)) {
            t.due_since.reset();
            continue;
        }
        if (!t.due_since) t.due_since = now;
        if (minutes == 0 || no_folder) continue;
        if (!forced && now - *t.due_since < minutes * 60.0) continue;
        if (!t.path)
            t.path = ostrel::base::utf8_lossy((std::filesystem::path(folder) / file_name(d.title, token_, d.uid)).native());
        jobs.push_back(Job{true, *t.path, d.drawing, d.uid});
        t.written = d.drawing;
        t.due_since.reset();
    }
    std::erase_if(failures_, [&](const auto& f) { return !tracked_.contains(f.first); });
    return jobs;
}

void Autosaver::perform(std::vector<Job> jobs) {
    for (auto& job : jobs) {
        if (!job.write) {
            native::discard(job.path);
            continue;
        }
        if (!hook_) {
            log::warn(TARGET, "autosave: file formats are not available in this build");
            unwritten(job.id, "file formats are not available in this build");
            continue;
        }
        Writer w{job.id, {}, std::make_shared<std::atomic<bool>>(false), std::make_shared<std::optional<std::string>>()};
        try {
            w.thread = std::thread([hook = hook_, drawing = job.drawing, path = job.path, done = w.done, error = w.error] {
                ::pthread_setname_np(::pthread_self(), "autosave");
                log::name_thread("autosave");
                if (auto r = native::write_file(hook, *drawing, path); r) {
                    log::info(TARGET, "autosaved {}", path);
                } else {
                    log::warn(TARGET, "autosave {}: {}", path, r.error());
                    *error = fmt::format("{}: {}", path, r.error());
                }
                done->store(true);
            });
        } catch (const std::system_error& e) {
            log::warn(TARGET, "autosave: {}", e.what());
            unwritten(job.id, e.what());
            continue;
        }
        busy_.insert(job.id);
        writers_.push_back(std::move(w));
    }
}

void Autosaver::settle(Writer& w) {
    busy_.erase(w.id);
    w.thread.join();
    if (*w.error) unwritten(w.id, **w.error);
    else failures_.erase(w.id);
}

void Autosaver::reap(bool wait_all) {
    std::vector<Writer> running;
    for (auto& w : writers_) {
        if (wait_all || w.done->load()) settle(w);
        else running.push_back(std::move(w));
    }
    writers_ = std::move(running);
}

void Autosaver::unwritten(std::uint64_t id, std::string message) {
    if (auto it = tracked_.find(id); it != tracked_.end()) it->second.written.reset();
    failures_[id] = std::move(message);
}

void Autosaver::heartbeat(const std::string& folder, double now) {
    if (folder.empty()) return;
    bool any = false;
    for (const auto& [id, t] : tracked_) any = any || t.path.has_value();
    if (!any || (last_heartbeat_ && now - *last_heartbeat_ < HEARTBEAT_SECONDS)) return;
    last_heartbeat_ = now;
    if (lock_) {
        lock_->refresh();
        return;
    }
    auto taken = native::OwnerLock::take(folder, token_);
    if (taken) lock_.emplace(std::move(*taken));
    else log::warn(TARGET, "autosave: lock file in {}: {}", folder, taken.error());
}

std::optional<std::chrono::milliseconds> Autosaver::tick(const Session& session) {
    const double t = now();
    reap(false);
    const std::string folder = savefilepath();
    const std::uint32_t minutes = savetime();
    perform(plan(session, minutes, folder, t, false));
    heartbeat(folder, t);
    if (minutes == 0) return std::nullopt;
    std::optional<double> soonest;
    for (const auto& [id, tr] : tracked_)
        if (tr.due_since) {
            const double left = std::max(0.0, *tr.due_since + minutes * 60.0 - t);
            soonest = soonest ? std::min(*soonest, left) : left;
        }
    if (!soonest) return std::nullopt;
    return std::chrono::milliseconds(static_cast<std::int64_t>(*soonest * 1000));
}

std::size_t Autosaver::save_now(const Session& session) {
    const std::string folder = savefilepath();
    auto jobs = plan(session, savetime(), folder, now(), true);
    const auto count = static_cast<std::size_t>(std::ranges::count_if(jobs, [](const Job& j) { return j.write; }));
    perform(std::move(jobs));
    last_heartbeat_.reset();
    heartbeat(folder, now());
    return count;
}

std::size_t Autosaver::emergency_save(const Session& session) {
    reap(true);
    const std::string folder = savefilepath();
    auto jobs = plan(session, savetime() == 0 ? 1 : savetime(), folder, now(), true);
    std::vector<std::uint64_t> ids;
    for (const auto& j : jobs)
        if (j.write) ids.push_back(j.id);
    perform(std::move(jobs));
    last_heartbeat_.reset();
    heartbeat(folder, now());
    reap(true);
    return static_cast<std::size_t>(std::ranges::count_if(ids, [&](std::uint64_t id) { return !failures_.contains(id); }));
}

std::optional<std::string> Autosaver::adopt(const Session& session, std::uint64_t id, const std::string& path) {
    const DocState* doc = nullptr;
    for (const auto& d : session.documents())
        if (d.uid == id) doc = &d;
    const auto parts = parse_file_name(std::filesystem::path(path).filename().native());
    if (doc == nullptr || !parts) return std::nullopt;
    const std::filesystem::path from(path);
    const std::filesystem::path to = from.parent_path() / file_name(parts->stem, token_, id);
    std::string kept = path;
    if (from != to) {
        if (::rename(from.c_str(), to.c_str()) == 0) kept = ostrel::base::utf8_lossy(to.native());
        else log::warn(TARGET, "autosave: can't rename {}: {}", path, std::strerror(errno));
    }
    Tracked& t = tracked_[id];
    t.path = kept;
    t.written = doc->drawing;
    t.due_since.reset();
    last_heartbeat_.reset();
    heartbeat(from.parent_path().string(), now());
    native::prune_locks(from.parent_path());
    return kept;
}

void Autosaver::shutdown() {
    for (auto& w : writers_) w.thread.join();
    writers_.clear();
    busy_.clear();
    for (const auto& [id, t] : tracked_)
        if (t.path) native::discard(*t.path);
    tracked_.clear();
    if (lock_) {
        const auto folder = savefilepath();
        lock_.reset();
        ::unlink(native::lock_path(folder, token_).c_str());
    }
}

}  // namespace quorvane::engine::autosave
