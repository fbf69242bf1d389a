#include "bench/process_timing.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench_process {

namespace {

// GNU time measures the peak memory. Our own rusage of the child would not
// do: a child spawned from this large process starts with the parent's
// high-water mark, which the kernel carries over into the child at exec.
constexpr const char* kTime = "/usr/bin/time";

// Standard output (and GNU time's report) go to scratch files: a pipe would
// need a reader beside the wait, and outputs here are a line or two.
std::filesystem::path scratch(std::string_view what) {
    return std::filesystem::temp_directory_path() /
           ("quorvane_bench_" + std::string(what) + "_" + std::to_string(::getpid()));
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

}  // namespace

std::optional<Run> run(const std::vector<std::string>& command, bool keep_output) {
    if (command.empty() || !std::filesystem::exists(command.front())) return std::nullopt;
    const std::string out = keep_output ? scratch("out").string() : "/dev/null";
    const bool measured = std::filesystem::exists(kTime);
    const std::string memory = scratch("rss").string();
    std::vector<std::string> argv;
    if (measured) argv = {kTime, "-f", "%M %U %S", "-o", memory};
    argv.insert(argv.end(), command.begin(), command.end());
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args.front(), &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return std::nullopt;
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

    Run r;
    r.seconds = std::chrono::duration<double>(stop - start).count();
    if (measured) {
        const std::string report = slurp(memory);
        char* at = nullptr;
        r.peak_bytes = std::strtoull(report.c_str(), &at, 10) * 1024;  // GNU time counts KiB
        const double user = std::strtod(at, &at);
        r.cpu_seconds = user + std::strtod(at, &at);
    }
    if (keep_output) r.output = slurp(out);
    return r;
}

void time(benchmark::State& state, const std::vector<std::string>& argv, std::uint64_t file_bytes) {
    std::uint64_t peak = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const auto r = run(argv);
        if (!r) {
            state.SkipWithError((argv.front() + " is missing or failed").c_str());
            return;
        }
        peak = std::max(peak, r->peak_bytes);
        cpu += r->cpu_seconds;
        state.SetIterationTime(r->seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_bytes));
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    // On a busy machine the wall time counts the waits for a processor too.
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    if (file_bytes > 0) state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(file_bytes);
}

}  // namespace bench_process
