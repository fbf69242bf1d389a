// A drawing made by another program, for the DXF benchmarks: 1,000,000 LINE
// entities in model space, written by ezdxf (Debian python3-ezdxf) as release
// 2018. Like every real file it carries tables and objects our model does not
// interpret, which the reader keeps and the writer merges back in, so a save
// of it runs the merge of kept records that our own samples never need.
#pragma once

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

namespace dxf_foreign {

// The file's path, generated on first use in the temporary directory (about
// two minutes) and removed at exit; empty when it cannot be made. With the
// environment variable QV_BENCH_FOREIGN_DXF naming a file, that file is used
// as it is and kept, so that repeated runs need not make it again.
const std::filesystem::path& million_lines_path();

// The same file's bytes; empty when it cannot be made.
const std::string& million_lines();

// Whether the file is there; when not, skips the benchmark with an error.
bool ready(benchmark::State& state);

}  // namespace dxf_foreign
