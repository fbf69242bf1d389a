#include "quorvane/exporter/files.hpp"

#include "quorvane/base/atomic_write.hpp"
#include "quorvane/exporter/framed.hpp"
#include "quorvane/exporter/plotter.hpp"

namespace quorvane::exporter {

namespace {

Written store(const std::filesystem::path& path, std::expected<Output, io::IoError> made) {
    if (!made) return std::unexpected(made.error());
    auto written = quorvane::write_atomic(path, made->bytes);
    if (!written) return std::unexpected(io::IoError{written.error().message()});
    return std::move(made->warnings);
}

}  // namespace

Written save_file(const doc::Drawing& drawing, const std::filesystem::path& path, const SaveOptions& options) {
    return store(path, write_with(drawing, path.native(), options));
}

Written export_file(const doc::Drawing& drawing, const std::filesystem::path& path,
                    const std::optional<geom::Bounds2>& window) {
    return store(path, write_framed(drawing, path.native(), window));
}

Written plot_file(const doc::Drawing& drawing, const doc::Space& space, const nlohmann::json& request,
                  const std::filesystem::path& path) {
    return store(path, plotter::plot(drawing, space, request));
}

}  // namespace quorvane::exporter
