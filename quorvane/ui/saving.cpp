// Saving from the interface: the quick save with its lossy-save hold, the write of a
// drawing as DXF through the atomic writer, and what a save to a path would leave
// out of the file.
#include <fmt/format.h>

#include <filesystem>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/base/atomic_write.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/saving.hpp"

namespace quorvane::ui {
namespace {

using nlohmann::json;
namespace version = ostrel::dxf::version;

std::string extension_of(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return ostrel::base::to_ascii_lower(std::string_view(name).substr(dot + 1));
}

version::Version release_of(const doc::Drawing& d) {
    return version::for_acadver(d.header.str("ACADVER", "AC1032")).value_or(version::Version::R2018);
}

}  // namespace

namespace saving {

std::map<std::string, std::uint64_t> loss_on_save(const doc::Drawing& drawing, const std::string& path) {
    const std::string ext = extension_of(path);
    if (!ext.empty() && ext != "dxf") return {};
    const auto release = release_of(drawing);
    auto saved = io::dxf_write::sections::save_tags(drawing, release, release, release == version::Version::R2000);
    return {saved.dropped.begin(), saved.dropped.end()};
}

std::expected<std::string, std::string> dxf_text(const doc::Drawing& drawing) {
    const auto release = release_of(drawing);
    auto saved = io::dxf_write::sections::save_tags(drawing, release, release, release == version::Version::R2000);
    return ostrel::dxf::write_ascii_as(saved.tags, release >= version::Version::R2007);
}

std::expected<void, std::string> write_dxf(const doc::Drawing& drawing, const std::string& path) {
    const std::string ext = extension_of(path);
    if (ext == "dwg" || ext == "dwt")
        return std::unexpected(fmt::format("{}: saving as DWG is not available yet; save as DXF.", path));
    const auto text = dxf_text(drawing);
    if (auto done = write_atomic(path, *text); !done) return std::unexpected(fmt::format("{}: {}", path, done.error().message()));
    return {};
}

std::string summary(const std::map<std::string, std::uint64_t>& lost) {
    std::string out;
    std::size_t n = 0;
    for (const auto& [name, count] : lost) {
        if (n == 8) break;
        const std::string_view shown = ostrel::base::utf8_prefix(name, 40);
        out += fmt::format("{}{} {}", n == 0 ? "" : ", ", count, shown);
        ++n;
    }
    if (lost.size() > 8) out += fmt::format(", {} more types", lost.size() - 8);
    return out;
}

}  // namespace saving

std::string save_loss::Pending::summary() const { return saving::summary(lost); }

Outcome CadApp::save_to(const std::string& path) {
    engine::DocState* doc = session.active_mut();
    if (doc == nullptr) return std::unexpected(engine::EngineError::no_active_document().message());
    if (auto r = saving::write_dxf(*doc->drawing, path); !r) return std::unexpected(r.error());
    doc->path = path;
    doc->title = opening::display_name(path);
    session.mark_saved();
    ui_state.note_recent(path);
    return json{{"path", path}};
}

Outcome CadApp::quick_save() {
    const engine::DocState* doc = session.active();
    if (doc == nullptr) return std::unexpected(engine::EngineError::no_active_document().message());
    if (!doc->path) return run("ui.saveas", json(nullptr));
    if (hold_lossy_save()) return json(nullptr);
    return run("qsave", json::object());
}

bool CadApp::hold_lossy_save() {
    const engine::DocState* doc = session.active();
    if (doc == nullptr || !doc->path) return false;
    auto lost = saving::loss_on_save(*doc->drawing, *doc->path);
    if (lost.empty()) return false;
    save_loss::Pending held{*doc->path, doc->uid, std::move(lost)};
    if (save_loss_accepted && *save_loss_accepted == held) return false;
    save_loss = std::move(held);
    return true;
}

void CadApp::activate_doc(std::size_t position) {
    if (session.active_index() != position) (void)run("document.switch", json{{"index", position}});
}

void CadApp::answer_save_loss(LossAnswer answer) {
    if (!save_loss) return;
    save_loss::Pending held = std::move(*save_loss);
    save_loss.reset();
    const auto position = position_of(held.doc);
    if (!position || answer == LossAnswer::Cancel) {
        session.echo(fmt::format("Save cancelled: {} was not changed.", held.path));
        return;
    }
    activate_doc(*position);
    if (answer == LossAnswer::SaveAnyway) {
        save_loss_accepted = held;
        (void)run("qsave", json::object());
    } else {
        (void)run("ui.saveas", json(nullptr));
    }
}

}  // namespace quorvane::ui
