#include "quorvane/ui/autosave_front.hpp"

#include <fmt/format.h>

#include <atomic>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "quorvane/engine/autosave.hpp"
#include "quorvane/engine/autosave_native.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/saving.hpp"

namespace quorvane::ui {
namespace autosave {
namespace {

using nlohmann::json;

std::atomic<bool>& backup_flag() {
    static std::atomic<bool> on{true};
    return on;
}

}  // namespace

bool isavebak() { return backup_flag().load(); }
void set_isavebak(bool on) { backup_flag().store(on); }

void load_prefs(std::string_view text) {
    const json o = json::parse(text, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return;
    if (auto it = o.find("savetime"); it != o.end() && it->is_number_unsigned())
        engine::autosave::set_savetime(static_cast<std::uint32_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), 600)));
    if (auto it = o.find("saveFilePath"); it != o.end() && it->is_string())
        engine::autosave::set_savefilepath(it->get<std::string>());
    if (auto it = o.find("backup"); it != o.end() && it->is_boolean()) set_isavebak(it->get<bool>());
}

std::string prefs_json() {
    return json{{"backup", isavebak()},
                {"saveFilePath", engine::autosave::savefilepath()},
                {"savetime", engine::autosave::savetime()}}
        .dump();
}

std::uint64_t kilobytes(std::uint64_t bytes) { return bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0); }

}  // namespace autosave

void CadApp::enable_autosave(const std::filesystem::path& default_folder) {
    namespace as = engine::autosave;
    if (as::savefilepath().empty()) as::set_savefilepath(default_folder.string());
    autosaver.reset();
    autosaver.emplace(as::make_owner_token(), [](const doc::Drawing& d, std::string_view) -> std::expected<std::string, std::string> {
        return saving::dxf_text(d);
    });
    const std::filesystem::path folder = as::savefilepath();
    as::native::prune_locks(folder);
    recovery = as::native::recoverable(folder, autosaver->token());
}

void CadApp::autosave_tick(WindowOps& window) {
    if (autosaver) {
        if (auto next = autosaver->tick(session)) window.request_repaint_after(*next);
    }
    if (!autosaver || autosaver->failures().empty()) {
        autosave_notice.reset();
        return;
    }
    const auto& failures = autosaver->failures();
    if (!autosave_notice) autosave_notice.emplace();
    std::erase_if(autosave_notice->reported, [&](std::uint64_t id) { return !failures.contains(id); });
    for (const auto& [id, message] : failures) {
        if (autosave_notice->reported.contains(id)) continue;
        autosave_notice->reported.insert(id);
        session.echo(fmt::format("Autosave failed: {}", message));
        autosave_notice->text = message;
        autosave_notice->dismissed = false;
        window.request_repaint();
    }
    const bool named = std::any_of(failures.begin(), failures.end(), [&](const auto& f) { return f.second == autosave_notice->text; });
    if (!named) autosave_notice->text = failures.begin()->second;
}

std::optional<std::string> CadApp::recover_item(std::size_t index) {
    if (index >= recovery.size()) return std::string("no such recovery file");
    const auto record = recovery[index];
    // The copy is read like any opened drawing; it gets no file path, so a save asks for one.
    auto read = opening::read_file(record.path);
    if (!read) return read.error();
    session.add_document(record.drawing, read->drawing);
    recovery.erase(recovery.begin() + static_cast<std::ptrdiff_t>(index));
    if (autosaver)
        if (const engine::DocState* doc = session.active()) (void)autosaver->adopt(session, doc->uid, record.path);
    ui_state.start_tab = false;
    zoom_extents_pending = true;
    return std::nullopt;
}

void CadApp::discard_item(std::size_t index) {
    if (index >= recovery.size()) return;
    const auto path = recovery[index].path;
    recovery.erase(recovery.begin() + static_cast<std::ptrdiff_t>(index));
    engine::autosave::native::discard(path);
}

}  // namespace quorvane::ui
