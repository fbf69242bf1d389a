#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/autosave_front.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/fault.hpp"
#include "quorvane/ui/tests/fake_window.hpp"

namespace quorvane::ui {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qv_fault_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(FrameGuard, ThreeFaultsInABurstBreakTheWindow) {
    struct Case {
        std::vector<double> at;
        bool broken;
        std::uint32_t count;
    };
    const Case cases[] = {
        {{0, 4999, 9998}, true, 3},
        {{0, 4999, 9999}, false, 1},
        {{100, 200}, false, 2},
    };
    for (const auto& c : cases) {
        CadApp app{engine::Session::empty()};
        testing::RecordingWindow window;
        for (double t : c.at) app.on_panic(window, "boom", t);
        EXPECT_EQ(app.broken, c.broken);
        EXPECT_EQ(app.panic_count, c.count);
        EXPECT_EQ(app.panic_message, "boom");
    }
}

TEST(FrameGuard, AFaultInAFrameIsCaughtAndTheNextFrameRuns) {
    CadApp app{engine::Session::empty()};
    testing::RecordingWindow window;
    app.session.add_document("A", engine::cmd::sample_drawing());
    auto thrower = [&] { (void)app.run("ui.debug.panic", nullptr); };
    EXPECT_ANY_THROW(thrower());
    app.control_queue = std::make_shared<control::RequestQueue>(4);
    auto [request, pending] = control::ControlRequest::make("engine.execute", json{{"command", "ui.debug.panic"}});
    ASSERT_EQ(app.control_queue->push(std::move(request)), control::RequestQueue::Push::Queued);
    app.guarded_logic(window);
    EXPECT_EQ(app.panic_count, 1u);
    ASSERT_TRUE(app.panic_message);
    EXPECT_NE(app.panic_message->find("a fault injected into the frame"), std::string::npos);
    EXPECT_FALSE(app.broken);
    app.guarded_logic(window);  // the next frame runs as usual
    EXPECT_EQ(app.panic_count, 1u);
}

TEST(FrameGuard, NoticeTexts) {
    EXPECT_EQ(fault::saved_text(0), "No drawing needed a new recovery copy.");
    EXPECT_EQ(fault::saved_text(1), "A recovery copy of the drawing with unsaved changes was autosaved.");
    EXPECT_EQ(fault::saved_text(2), "Recovery copies of 2 drawings with unsaved changes were autosaved.");
    EXPECT_EQ(fault::utc(0), "1970-01-01 00:00");
    EXPECT_EQ(fault::utc(951'782'400), "2000-02-29 00:00");
    EXPECT_EQ(fault::utc(4'102'444'799), "2099-12-31 23:59");
    EXPECT_EQ(fault::utc(UINT64_MAX).substr(0, 3), "584");
    EXPECT_EQ(autosave::kilobytes(1024), 1u);
    EXPECT_EQ(autosave::kilobytes(1025), 2u);
    EXPECT_EQ(fault::report::file_name(0x1234, 77), "crash-000000001234-77.txt");
}

TEST(CrashReports, WrittenPrivatelyAndPrunedToTwenty) {
    const fs::path dir = scratch("reports");
    const fs::path outside = scratch("outside");
    std::ofstream(outside / "crash-000000000000-1.txt") << "not ours";
    for (int i = 1; i <= 20; ++i) std::ofstream(dir / fault::report::file_name(static_cast<std::uint64_t>(i), 1)) << "old";
    std::ofstream(dir / "notes.txt") << "kept";
    fs::create_symlink(outside / "crash-000000000000-1.txt", dir / "crash-000000000000-0.txt");
    fault::report::install_report_hook(dir);
    auto written = fault::report::write("boom", "main", "frame");
    ASSERT_TRUE(written);
    struct stat st{};
    ASSERT_EQ(::stat(written->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(*written);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(text.starts_with("Tirvano ")) << text;
    EXPECT_NE(text.find("\nMessage: boom\n\n"), std::string::npos);
    EXPECT_EQ(fault::report::last(), written);
    std::size_t reports = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("crash-") && !fs::is_symlink(e.symlink_status())) ++reports;
    EXPECT_EQ(reports, 20u);
    EXPECT_FALSE(fs::exists(dir / fault::report::file_name(1, 1)));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(fs::exists(outside / "crash-000000000000-1.txt"));
    for (int i = 0; i < 6; ++i) (void)fault::report::write("again", "main", "frame");
    EXPECT_FALSE(fault::report::write("sixth", "main", "frame"));
    fs::remove_all(dir);
    fs::remove_all(outside);
}

TEST(Opening, NamesAndKinds) {
    EXPECT_TRUE(opening::is_lisp("plan.LSP"));
    EXPECT_TRUE(opening::is_lisp("/a/b/x.Lsp"));
    EXPECT_FALSE(opening::is_lisp(".lsp"));
    EXPECT_FALSE(opening::is_lisp("plan.lisp"));
    EXPECT_EQ(opening::display_name("/a/b/plan.dxf"), "plan.dxf");
    EXPECT_EQ(opening::display_name(".."), "..");
}

TEST(Opening, AFifoOrAMissingFileIsRefusedWithoutBlocking) {
    const fs::path dir = scratch("fifo");
    const fs::path fifo = dir / "pipe.dxf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto r = opening::read_file(fifo.string());
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("open: " + fifo.string() + ": ")) << r.error();
    EXPECT_FALSE(opening::read_file((dir / "missing.dxf").string()));
    fs::remove_all(dir);
}

TEST(Opening, BackgroundOpeningsFinishInOrderAndKeepRecentFiles) {
    CadApp app{engine::Session::empty()};
    testing::RecordingWindow window;
    const fs::path corpus = fs::path(QV_CORPUS_DIR) / "dxf" / "features";
    const std::string a = (corpus / "colors.dxf").string();
    const std::string b = (corpus / "3dface.dxf").string();
    const std::string gone = (corpus / "no-such-file.dxf").string();
    app.ui_state.recent_files = {gone};
    app.open_path(a);
    app.open_path(b);
    app.open_path(gone);
    const auto notice = app.opening.notice(app.opening.jobs().front().started);
    EXPECT_EQ(notice, "Opening colors.dxf and 2 more... 0 s");
    for (int i = 0; i < 400 && !app.opening.jobs().empty(); ++i) {
        app.logic(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(app.opening.jobs().empty());
    ASSERT_EQ(app.session.documents().size(), 2u);
    // Each drawing is added when its own reading ends; the newest is first in the recent list.
    const auto& docs = app.session.documents();
    EXPECT_EQ(app.ui_state.recent_files, (std::vector<std::string>{*docs[1].path, *docs[0].path}));
    EXPECT_EQ(std::set<std::string>({docs[0].title, docs[1].title}), (std::set<std::string>{"colors.dxf", "3dface.dxf"}));
    EXPECT_FALSE(std::count(app.ui_state.recent_files.begin(), app.ui_state.recent_files.end(), gone));
    EXPECT_TRUE(app.status.starts_with("open: " + gone)) << app.status;
    EXPECT_TRUE(app.zoom_extents_pending);
}

}  // namespace
}  // namespace quorvane::ui
