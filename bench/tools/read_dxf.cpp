// Reads one DXF file into a drawing, the way the file front end does (from a
// read-only mapping), and prints its model-space entity count. The benchmarks
// time it as a whole process beside other readers' command-line tools.
#include <cstdio>
#include <cstdlib>
#include <span>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/io/dxf_read/read.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_read_dxf FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // Read whole, so mapped whole at once rather than a fault at a time.
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (bytes == MAP_FAILED) {
        std::fprintf(stderr, "cannot map %s\n", argv[1]);
        return 1;
    }
    const auto read = quorvane::io::dxf_read::read_budgeted(std::span(static_cast<const std::byte*>(bytes), size));
    if (!read) {
        std::fprintf(stderr, "%s\n", read.error().message().c_str());
        return 1;
    }
    std::printf("%llu entities\n", static_cast<unsigned long long>(read->drawing.model.len()));
    // The process ends here: taking a drawing of millions of entities apart
    // one by one is no part of reading it, and the system frees it at once.
    std::fflush(stdout);
    std::_Exit(0);
}
