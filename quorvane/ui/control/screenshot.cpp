#include "quorvane/ui/control/screenshot.hpp"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ostrel/image_codecs/png_encode.hpp"
#include "quorvane/base/atomic_write.hpp"
#include "ostrel/base/utf8_lossy.hpp"
#include "quorvane/engine/file_guard.hpp"

namespace quorvane::ui::control {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::atomic<std::uint64_t>& name_counter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
}

std::string os_error(int err) { return fmt::format("{} (os error {})", std::strerror(err), err); }

json failure(std::string_view text, std::uint64_t sequence) {
    return json{{"error", std::string(text)}, {"ok", false}, {"request", sequence}};
}

json success(const fs::path& path, std::uint32_t w, std::uint32_t h, std::uint64_t sequence) {
    return json{{"ok", true},
                {"request", sequence},
                {"result", {{"height", h}, {"path", ostrel::base::utf8_lossy(path.native())}, {"width", w}}}};
}

bool is_private_dir(const fs::path& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) == 0;
}

std::expected<fs::path, std::string> create_private_shot_dir() {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path base = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::path("/tmp");
    static const auto reference = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - reference).count();
    for (int attempt = 0; attempt < 32; ++attempt) {
        const fs::path dir = base / fmt::format("quorvane-shots-{}-{:x}-{}", ::getpid(), std::bit_cast<std::uint64_t>(ms),
                                                name_counter().fetch_add(1, std::memory_order_relaxed));
        if (::mkdir(dir.c_str(), 0700) == 0) return dir;
        if (errno != EEXIST) return std::unexpected(os_error(errno));
    }
    return std::unexpected(std::string("could not create a private screenshot directory"));
}

std::expected<void, std::string> ensure_private(const fs::path& dir) {
    if (is_private_dir(dir)) return {};
    if (::mkdir(dir.c_str(), 0700) == 0) return {};
    if (errno != EEXIST) return std::unexpected(os_error(errno));
    if (is_private_dir(dir)) return {};
    return std::unexpected(std::string("the screenshot directory was replaced"));
}

json save_private(std::uint32_t w, std::uint32_t h, const std::string& png, std::uint64_t sequence) {
    const auto& dir = private_shot_dir();
    if (!dir) return failure(dir.error(), sequence);
    if (auto ok = ensure_private(*dir); !ok) return failure(ok.error(), sequence);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const fs::path file = *dir / fmt::format("quorvane-shot-{}-{}.png", sequence, name_counter().fetch_add(1));
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return failure(os_error(errno), sequence);
        bool written = true;
        for (std::string_view rest = png; written && !rest.empty();) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            written = n > 0;
            if (written) rest.remove_prefix(static_cast<std::size_t>(n));
        }
        ::close(fd);
        if (!written) {
            ::unlink(file.c_str());
            return failure("PNG encoding failed", sequence);
        }
        return success(file, w, h, sequence);
    }
    return failure("could not allocate a unique screenshot file", sequence);
}

}  // namespace

const std::expected<fs::path, std::string>& private_shot_dir() {
    static const std::expected<fs::path, std::string> dir = create_private_shot_dir();
    return dir;
}

std::expected<std::string, std::string> screenshot_format(const fs::path& path) {
    std::string ext = path.extension().string();
    if (ext.size() <= 1) return std::unexpected(std::string("The image format could not be determined"));
    ext.erase(0, 1);
    std::string low = ext;
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (low == "png" || low == "apng") return std::string("png");
    // JPEG, TIFF and BMP wait for their encoders; the rest are not screenshot formats.
    static constexpr std::array<std::string_view, 21> refused = {
        "jpg", "jpeg", "jfif", "tif", "tiff", "bmp", "gif", "webp", "tga", "dds", "ico",
        "hdr", "exr",  "pbm",  "pam", "ppm",  "pgm", "pnm", "avif", "qoi", "ff"};
    for (auto r : refused)
        if (low == r) return std::unexpected(std::string("unsupported screenshot format"));
    return std::unexpected(fmt::format("The file extension `.\"{}\"` was not recognized as an image format", ext));
}

json save_screenshot(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                     const std::optional<std::string>& path, std::uint64_t sequence) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    if (pixels >= (1ull << 62) / 4) return failure("screenshot dimensions overflow", sequence);
    if (rgba.size() < pixels * 4) return failure("bad image", sequence);
    if (path) {
        // The target is checked before anything is encoded or touched.
        if (auto format = screenshot_format(*path); !format) return failure(format.error(), sequence);
        auto target = engine::file_guard::check_write(*path);
        if (!target) return failure(target.error().message(), sequence);
        auto png = ostrel::image_codecs::png::encode_rgba(width, height, rgba.first(pixels * 4));
        if (!png) return failure(png.error(), sequence);
        if (auto written = write_atomic(*target, *png); !written) return failure(written.error().message(), sequence);
        return success(*path, width, height, sequence);
    }
    auto png = ostrel::image_codecs::png::encode_rgba(width, height, rgba.first(pixels * 4));
    if (!png) return failure(png.error(), sequence);
    return save_private(width, height, *png, sequence);
}

}  // namespace quorvane::ui::control
