#include "quorvane/ui/opening.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <thread>

#include <pthread.h>

#include "ostrel/base/ascii.hpp"
#include "quorvane/engine/capped_read.hpp"
#include "quorvane/io/dxf_read/read.hpp"

namespace quorvane::ui::opening {
namespace {

namespace fs = std::filesystem;

std::string file_name(const std::string& path) {
    fs::path p(path);
    while (!p.empty() && !p.has_filename() && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
    return p.filename().string();
}

}  // namespace

std::string display_name(const std::string& path) {
    const std::string name = file_name(path);
    if (name.empty() || name == "." || name == "..") return path;
    return name;
}

bool is_lisp(const std::string& path) {
    const std::string name = file_name(path);
    const auto dot = name.rfind('.');
    if (name == ".." || dot == std::string::npos || dot == 0) return false;
    return ostrel::base::equals_ascii_nocase(std::string_view(name).substr(dot + 1), "lsp");
}

Reading read_file(const std::string& path) {
    auto bytes = engine::read_capped(path, engine::DRAWING_CAP);
    if (!bytes) return std::unexpected(fmt::format("open: {}: {}", path, bytes.error().message()));
    const auto* data = reinterpret_cast<const std::byte*>(bytes->data());
    auto read = io::dxf_read::read_budgeted(std::span<const std::byte>(data, bytes->size()));
    if (!read) return std::unexpected(fmt::format("open: {}: {}", path, read.error().message()));
    ReadFile out;
    out.drawing = std::make_shared<const doc::Drawing>(std::move(read->drawing));
    out.title = display_name(path);
    out.path = path;
    out.warnings = std::move(read->warnings);
    return out;
}

void Opening::start(const std::string& path, double now) {
    auto channel = std::make_shared<OneShot<Reading>>();
    try {
        std::thread([channel, path] {
            ::pthread_setname_np(::pthread_self(), "quorvane-open");
            SenderGuard<Reading> guard{channel};
            try {
                channel->send(read_file(path));
            } catch (...) {
                // The guard closes the channel unsent; the poll reports the failure.
            }
        }).detach();
    } catch (const std::system_error&) {
        channel->send(std::unexpected(fmt::format("open: {}: could not start a reader thread", path)));
    }
    jobs_.push_back(Job{path, std::move(channel), now});
}

std::vector<std::pair<std::string, Reading>> Opening::poll() {
    std::vector<std::pair<std::string, Reading>> ended;
    std::vector<Job> still;
    for (auto& job : jobs_) {
        switch (job.result->state()) {
        case OneShot<Reading>::State::Waiting: still.push_back(std::move(job)); break;
        case OneShot<Reading>::State::Ready: ended.emplace_back(job.path, std::move(*job.result->take())); break;
        case OneShot<Reading>::State::Gone:
            ended.emplace_back(job.path, std::unexpected(fmt::format("open: {}: the file could not be read", job.path)));
            break;
        }
    }
    jobs_ = std::move(still);
    return ended;
}

std::optional<std::string> Opening::notice(double now) const {
    if (jobs_.empty()) return std::nullopt;
    const Job& first = jobs_.front();
    const float secs = now > first.started ? static_cast<float>((now - first.started) / 1000.0) : 0.0F;
    const auto shown = static_cast<long long>(std::lround(secs));
    if (jobs_.size() == 1) return fmt::format("Opening {}... {} s", display_name(first.path), shown);
    return fmt::format("Opening {} and {} more... {} s", display_name(first.path), jobs_.size() - 1, shown);
}

}  // namespace quorvane::ui::opening
