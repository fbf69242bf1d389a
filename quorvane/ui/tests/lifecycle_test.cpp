#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/engine/commands.hpp"
#include "quorvane/ui/cad_app.hpp"
#include "quorvane/ui/saving.hpp"
#include "quorvane/ui/tests/fake_window.hpp"

namespace quorvane::ui {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qv_life_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Three drawings A, B, C; `changed` names those with unsaved changes.
struct Docs : ::testing::Test {
    CadApp app{engine::Session::empty()};
    testing::RecordingWindow window;

    void open(std::initializer_list<std::pair<const char*, bool>> docs) {
        for (const auto& [name, changed] : docs) {
            app.session.add_document(name, engine::cmd::sample_drawing());
            if (changed) (void)app.session.doc_mut();
        }
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& d : app.session.documents()) out.push_back(d.title);
        return out;
    }
    std::string asking() const {
        if (!app.closing || !app.closing->asking) return "";
        return app.session.documents()[*app.position_of(*app.closing->asking)].title;
    }
};

TEST_F(Docs, CloseAllPromptsOnlyForChangedDrawings) {
    open({{"A", true}, {"B", false}, {"C", true}});
    app.request_close_all();
    EXPECT_EQ(asking(), "A");
    app.request_close(1);  // ignored while a sequence runs
    app.answer_close(CloseAnswer::DontSave);
    EXPECT_EQ(titles(), std::vector<std::string>{"C"});
    EXPECT_EQ(asking(), "C");
    app.answer_close(CloseAnswer::Cancel);
    EXPECT_FALSE(app.closing);
    EXPECT_EQ(titles(), std::vector<std::string>{"C"});
}

TEST_F(Docs, QuitWalksTheQueueAndCancelKeepsEverything) {
    open({{"A", true}, {"B", true}});
    EXPECT_TRUE(app.request_quit());
    EXPECT_EQ(asking(), "A");
    app.answer_close(CloseAnswer::Cancel);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(app.quit_requested);

    EXPECT_TRUE(app.request_quit());
    app.answer_close(CloseAnswer::DontSave);
    EXPECT_EQ(asking(), "B");
    app.answer_close(CloseAnswer::DontSave);
    EXPECT_TRUE(app.session.documents().empty());
    EXPECT_TRUE(app.quit_requested && app.quit_confirmed);
    EXPECT_FALSE(app.request_quit());
}

TEST_F(Docs, SaveAnswerWritesAndCloses) {
    const fs::path dir = scratch("save");
    open({{"A", true}});
    app.session.active_mut()->path = (dir / "a.dxf").string();
    app.request_close(std::nullopt);
    app.answer_close(CloseAnswer::Save);
    EXPECT_TRUE(app.session.documents().empty());
    EXPECT_TRUE(fs::file_size(dir / "a.dxf") > 0);
    fs::remove_all(dir);
}

TEST_F(Docs, SaveOfAnUntitledDrawingWaitsOnTheSaveDialog) {
    std::function<void(std::optional<std::string>)> answer;
    app.services.pick_attached = [&](const Pick&, std::function<void(std::optional<std::string>)> cb) { answer = std::move(cb); };
    const fs::path dir = scratch("untitled");
    open({{"A", true}});
    app.request_close(std::nullopt);
    app.answer_close(CloseAnswer::Save);
    ASSERT_TRUE(app.pending_pick);
    EXPECT_TRUE(app.pending_pick->close_bound);
    app.answer_close(CloseAnswer::DontSave);
    EXPECT_EQ(app.status, "Answer the Save dialog first.");
    answer((dir / "a.dxf").string());
    app.logic(window);
    EXPECT_TRUE(app.session.documents().empty());
    fs::remove_all(dir);
}

TEST_F(Docs, FailedSaveEndsTheSequenceWithItsReason) {
    open({{"A", true}});
    app.session.active_mut()->path = "/proc/no-such-folder/a.dxf";
    app.request_close(std::nullopt);
    app.answer_close(CloseAnswer::Save);
    EXPECT_FALSE(app.closing);
    EXPECT_EQ(titles(), std::vector<std::string>{"A"});
    EXPECT_TRUE(app.status.starts_with("A was not saved (")) << app.status;
    EXPECT_TRUE(app.status.ends_with("); it stays open.")) << app.status;
}

TEST_F(Docs, ClosingNothingSaysSo) {
    app.request_close(std::nullopt);
    EXPECT_EQ(app.session.history().back(), "Close: no drawing to close");
    app.request_close_all();
    EXPECT_FALSE(app.closing);
}

TEST_F(Docs, PickAnswersGoToTheDrawingTheyBelongTo) {
    std::function<void(std::optional<std::string>)> answer;
    app.services.pick_attached = [&](const Pick&, std::function<void(std::optional<std::string>)> cb) { answer = std::move(cb); };
    open({{"A", false}, {"B", false}});
    std::string seen;
    auto r = app.pick_then(Pick{Pick::Kind::Save, "x"}, [&](CadApp& a, const std::string& path) -> Outcome {
        seen = a.session.active()->title + ":" + path;
        return json(nullptr);
    });
    ASSERT_TRUE(r && *r);
    auto second = app.pick_then(Pick{}, [](CadApp&, const std::string&) -> Outcome { return json(nullptr); });
    EXPECT_EQ(second->error(), "A file dialog is already open; answer it first.");
    app.session.switch_document(0);
    answer("p.dxf");
    app.logic(window);
    EXPECT_EQ(seen, "B:p.dxf");

    (void)app.pick_then(Pick{}, [&](CadApp&, const std::string&) -> Outcome { return json(nullptr); });
    app.session.close_document(*app.session.active_index());
    answer("q.dxf");
    app.logic(window);
    EXPECT_EQ(app.status, "The drawing was closed before the file dialog answered; nothing was done with q.dxf.");
}

TEST_F(Docs, LossySaveAnswers) {
    const fs::path dir = scratch("loss");
    open({{"A", true}});
    const std::string path = (dir / "a.dxf").string();
    app.session.active_mut()->path = path;
    const auto uid = app.session.active()->uid;
    app.save_loss = save_loss::Pending{path, uid, {{"3DSOLID", 2}}};
    app.answer_save_loss(LossAnswer::Cancel);
    EXPECT_EQ(app.session.history().back(), "Save cancelled: " + path + " was not changed.");
    EXPECT_FALSE(fs::exists(path));
    app.save_loss = save_loss::Pending{path, uid, {{"3DSOLID", 2}}};
    app.answer_save_loss(LossAnswer::SaveAnyway);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(app.save_loss_accepted, (save_loss::Pending{path, uid, {{"3DSOLID", 2}}}));
    EXPECT_FALSE(app.save_loss);
    fs::remove_all(dir);
}

TEST(SaveLoss, SummaryListsEightTypesThenTheRest) {
    std::map<std::string, std::uint64_t> lost;
    for (char c = 'A'; c < 'J'; ++c) lost[std::string(1, c)] = 1;
    EXPECT_EQ(saving::summary(lost), "1 A, 1 B, 1 C, 1 D, 1 E, 1 F, 1 G, 1 H, 1 more types");
    EXPECT_EQ(saving::summary({{std::string(50, 'x'), 3}}), "3 " + std::string(40, 'x'));
}

TEST(SaveLoss, SolidModelerTextOfALateReleaseIsReported) {
    // A release-2010 file whose solid carries its modeller data as text.
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n"
        "70\n1\n1\n400 26 1 0\n1\nEnd-of-ACIS-data\n0\nENDSEC\n0\nEOF\n";
    const fs::path dir = scratch("solid");
    std::ofstream(dir / "solid.dxf", std::ios::binary) << text;
    auto read = opening::read_file((dir / "solid.dxf").string());
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(saving::loss_on_save(*read->drawing, "kept.dxf").empty());
    doc::Drawing later = *read->drawing;
    later.header.set_str("ACADVER", "AC1032");
    EXPECT_EQ(saving::loss_on_save(later, "kept.dxf"), (std::map<std::string, std::uint64_t>{{"3DSOLID", 1}}));
    EXPECT_TRUE(saving::loss_on_save(later, "kept.svg").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvane::ui
