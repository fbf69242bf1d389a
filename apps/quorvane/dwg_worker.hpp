// The DWG worker hand-off, in its least form: a process started with the single
// argument "--dwg-worker" serves one request from standard input and ends. Until
// the DWG bridge is built, every request is answered with a refusal.
#pragma once

#include <optional>

namespace quorvane::dwg_worker {

// The exit status when this process is a DWG worker (it has then served its one
// request); none otherwise.
std::optional<int> serve_if_asked(int argc, char** argv);

}  // namespace quorvane::dwg_worker
