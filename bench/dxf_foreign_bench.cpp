// Reading and saving a drawing that another program wrote (dxf_foreign.hpp:
// 1,000,000 LINEs from ezdxf, with the tables and objects such files keep),
// side by side with other tools on the same file in one run: our reader as a
// process of its own beside GDAL's ogrinfo, and ezdxf's own read and save
// (our read and save in this process are in dxf_read_write_bench.cpp). The
// aims: a whole-process read at least six times faster than ogrinfo's, and a
// read's peak memory at most three times the file's size (the
// "peak_per_file" counter).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/dxf_foreign.hpp"
#include "bench/process_timing.hpp"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::uint64_t file_size() { return dxf_foreign::million_lines().size(); }

std::string path() { return dxf_foreign::million_lines_path().string(); }

void BM_ForeignReadProcess(benchmark::State& state) {
    if (!dxf_foreign::ready(state)) return;
    bench_process::time(state, {QV_READ_DXF_TOOL, path()}, file_size());
}

void BM_ForeignOgrinfo(benchmark::State& state) {
    if (!dxf_foreign::ready(state)) return;
    bench_process::time(state, {"/usr/bin/ogrinfo", "-ro", "-al", "-so", path()}, file_size());
}

void BM_ForeignEzdxfRead(benchmark::State& state) {
    if (!dxf_foreign::ready(state)) return;
    bench_process::time(state, {kPython, "-c", "import sys, ezdxf\nezdxf.readfile(sys.argv[1])", path()},
                        file_size());
}

// ezdxf's save alone: the script reads the file untimed, then prints the
// seconds its save took.
void BM_ForeignEzdxfSave(benchmark::State& state) {
    if (!dxf_foreign::ready(state)) return;
    static constexpr const char* kSave = R"(import os, sys, tempfile, time, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = os.path.join(tempfile.gettempdir(), "quorvane_bench_ezdxf_save_%d.dxf" % os.getpid())
start = time.perf_counter()
doc.saveas(out)
print(time.perf_counter() - start)
os.remove(out)
)";
    for (auto _ : state) {
        const auto r = bench_process::run({kPython, "-c", kSave, path()}, true);
        if (!r) {
            state.SkipWithError("the ezdxf save failed");
            return;
        }
        state.SetIterationTime(std::strtod(r->output.c_str(), nullptr));
    }
}

// A read takes a second or more, so one run is one pass; ours and ogrinfo's
// run a few times over and are judged by their median. The ezdxf cases take
// tens of seconds each and run once.
BENCHMARK(BM_ForeignReadProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_ForeignOgrinfo)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_ForeignEzdxfRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ForeignEzdxfSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
