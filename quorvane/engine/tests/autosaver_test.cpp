#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/engine/autosaver.hpp"

namespace quorvane::engine::autosave {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

native::ExportHook dxf_stub() {
    return [](const doc::Drawing&, std::string_view) -> std::expected<std::string, std::string> { return "0\nEOF\n"; };
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AutosaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_autosaver_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        set_savefilepath(dir_.string());
        set_savetime(1);
        session_.new_drawing(true);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void draw() { ASSERT_TRUE(session_.execute("line", json{{"from", {0, 0}}, {"to", {1, 1}}})); }

    // Ticks until the writers have settled and `name` exists (or not).
    void tick_until(Autosaver& a, const fs::path& file, bool exists) {
        for (int i = 0; i < 500 && fs::exists(file) != exists; ++i) {
            a.tick(session_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        a.tick(session_);
        ASSERT_EQ(fs::exists(file), exists) << file;
    }

    fs::path dir_;
    Session session_ = Session::empty();
};

TEST_F(AutosaverTest, ChangedDrawingsAreCopiedOnTheirTimerAndCopiesGoWhenSavedOrAtExit) {
    Autosaver a("100-ab", dxf_stub());
    EXPECT_EQ(a.tick(session_), std::nullopt);  // nothing changed
    draw();
    const auto wait = a.tick(session_);
    ASSERT_TRUE(wait);
    EXPECT_GT(*wait, std::chrono::seconds(50));
    const fs::path copy = dir_ / file_name(session_.active()->title, "100-ab", session_.active()->uid);
    EXPECT_FALSE(fs::exists(copy));
    a.advance_clock(61);
    tick_until(a, copy, true);
    EXPECT_TRUE(fs::exists(dir_ / "100-ab.lock"));
    EXPECT_TRUE(a.failures().empty());

    session_.mark_saved();
    tick_until(a, copy, false);

    draw();
    a.tick(session_);  // the change is seen now and falls due one interval later
    a.advance_clock(61);
    tick_until(a, copy, true);
    a.shutdown();
    EXPECT_TRUE(names_in(dir_).empty());
}

TEST_F(AutosaverTest, ARecoveredCopyIsAdoptedUnderTheAdoptersToken) {
    {  // a dead owner: its lock once held and now free
        std::ofstream(dir_ / "Plan_2-b_5.sv$") << "0\nEOF\n";
        std::ofstream(dir_ / "2-b.lock") << "2 held";
    }
    const auto offered = native::recoverable(dir_, "100-ab");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].drawing, "Plan");

    Autosaver a("100-ab", dxf_stub());
    const std::uint64_t uid = session_.active()->uid;
    const auto kept = a.adopt(session_, uid, offered[0].path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(fs::path(*kept).filename(), file_name("Plan", "100-ab", uid));
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"100-ab.lock", file_name("Plan", "100-ab", uid)}));
    EXPECT_TRUE(native::recoverable(dir_, "999-f").empty());  // a live owner's copy is not offered
    a.shutdown();
    EXPECT_TRUE(names_in(dir_).empty());
}

TEST_F(AutosaverTest, WriteFailuresAreReportedAndRetried) {
    const native::ExportHook failing = [](const doc::Drawing&, std::string_view) -> std::expected<std::string, std::string> {
        return std::unexpected(std::string("The drawing cannot be encoded."));
    };
    Autosaver a("100-ab", failing);
    draw();
    EXPECT_EQ(a.emergency_save(session_), 0u);
    ASSERT_EQ(a.failures().size(), 1u);
    EXPECT_TRUE(a.failures().begin()->second.ends_with(": The drawing cannot be encoded."));
    set_savetime(0);
    Autosaver off("101-ab", dxf_stub());
    EXPECT_EQ(off.tick(session_), std::nullopt);
    EXPECT_EQ(off.emergency_save(session_), 1u);  // written even with the timer off
    off.shutdown();
    a.shutdown();
}

}  // namespace
}  // namespace quorvane::engine::autosave
