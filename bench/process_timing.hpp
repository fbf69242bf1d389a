// Timing a program as a whole process, ours or another reader's, so that each
// starts from a clean address space and its peak memory is its own: the
// benchmarks that compare readers run them this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench_process {

// One finished run: its wall time, its processor time (user and system), the
// peak resident memory of the process (the kernel's high-water mark), and
// what it printed when asked for.
struct Run {
    double seconds = 0.0;
    double cpu_seconds = 0.0;
    std::uint64_t peak_bytes = 0;
    std::string output;
};

// Runs `command` (its first word a path) to its end, its standard error
// discarded and its standard output kept when `keep_output`, else discarded.
// None when it cannot start or does not exit with status 0. Without GNU time
// (/usr/bin/time) the processor time and the peak memory are 0.
std::optional<Run> run(const std::vector<std::string>& command, bool keep_output = false);

// Runs `argv` once per iteration as the iteration's manual time, and reports
// the processor seconds per run, the peak memory in MiB and the peak as a
// multiple of `file_bytes`. Skips with an
// error naming the program when it is missing or fails.
void time(benchmark::State& state, const std::vector<std::string>& argv, std::uint64_t file_bytes);

}  // namespace bench_process
