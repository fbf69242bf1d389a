#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "quorvane/engine/capped_read.hpp"
#include "quorvane/engine/file_access.hpp"

namespace quorvane::engine {
namespace {

namespace fs = std::filesystem;
using file_access::AutomationRoots;
using file_access::confine;

void put(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch tree: r/ (read root), w/ (write root), out/ (neither), each with a.txt.
class Roots : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv-roots-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        top = fs::canonical(tmpl);
        for (const char* d : {"r", "w", "out"}) {
            fs::create_directory(top / d);
            put(top / d / "a.txt", d);
        }
        grant = std::make_shared<const AutomationRoots>(AutomationRoots{top / "r", top / "w"});
    }
    void TearDown() override { fs::remove_all(top); }

    template <class Work>
    auto under_roots(Work&& work) {
        return confine(grant, std::forward<Work>(work));
    }

    fs::path top;
    file_access::SharedRoots grant;
};

TEST_F(Roots, ReadAndWriteChecks) {
    fs::create_symlink(top / "out" / "a.txt", top / "w" / "out");
    fs::create_symlink(top / "w" / "a.txt", top / "in");
    fs::create_symlink(top / "nowhere", top / "w" / "dead");
    const std::string w = (top / "w").string();
    const struct {
        fs::path path;
        bool write;
        std::string refusal;  // empty: allowed
    } cases[] = {
        {top / "r" / "a.txt", false, ""},
        {top / "w" / "a.txt", false, ""},
        {top / "out" / "a.txt", false,
         "automation path rejected: outside the read root (or the write root): " + (top / "out/a.txt").string()},
        {top / "r" / ".." / "out" / "a.txt", false,
         "automation path rejected: outside the read root (or the write root): " + (top / "r/../out/a.txt").string()},
        {top / "w" / "out", false,
         "automation path rejected: outside the read root (or the write root): " + (top / "w/out").string()},
        {top / "in", false, ""},
        {top / "w" / "new" / "sub" / "f.dxf", true, ""},
        {top / "w" / "out", true, "automation path rejected: outside the write root " + w + ": " + (top / "w/out").string()},
        {top / "in", true, "automation path rejected: stands outside the write root " + w + ": " + (top / "in").string()},
        {top / "w", true, "automation path rejected: the write root itself cannot be written: " + w},
        {top / "w" / "dead", true, "automation path rejected: a link that leads nowhere: " + (top / "w/dead").string()},
        {top / "w" / "missing" / ".." / "x", true,
         "automation path rejected: parent traversal below a folder that doesn't exist: " +
             (top / "w/missing/../x").string()},
        {top / "wx" / "f", true, "automation path rejected: outside the write root " + w + ": " + (top / "wx/f").string()},
        {"", false, "automation path rejected: path is empty"},
    };
    for (const auto& c : cases) {
        const auto got = c.write ? grant->check(c.path, true) : grant->check(c.path, false);
        EXPECT_EQ(got ? "" : got.error(), c.refusal) << c.path;
    }
    const AutomationRoots none{};
    EXPECT_EQ(none.check(top / "r/a.txt", false).error(),
              "automation filesystem access is not granted: read authority is absent: " + (top / "r/a.txt").string());
    EXPECT_EQ(none.check(top / "w/a.txt", true).error(),
              "automation filesystem access is not granted: write authority is absent: " + (top / "w/a.txt").string());
}

TEST_F(Roots, ThreadsWithoutRootsAreNotConfined) {
    EXPECT_TRUE(file_access::check_read(""));
    EXPECT_TRUE(file_access::check_write("/etc/passwd"));
    EXPECT_FALSE(file_access::command_refusal("anything"));
    under_roots([&] {
        EXPECT_FALSE(file_access::check_read(top / "out/a.txt"));
        EXPECT_FALSE(file_access::command_refusal("zoom"));
        EXPECT_FALSE(file_access::command_refusal("open"));
        EXPECT_EQ(*file_access::command_refusal("drawingrecovery"),
                  "automation command refused: it works on the autosave folder (SAVEFILEPATH), which is the "
                  "server's own");
        EXPECT_EQ(*file_access::command_refusal("blocklibraries"),
                  "automation command refused: it keeps its list of libraries in the settings folder, which is the "
                  "server's own");
        EXPECT_EQ(*file_access::command_refusal("brandnew"),
                  "automation command refused: it is not classified for the automation roots");
        // The roots go back even when the work throws.
        EXPECT_THROW(confine(nullptr, [] { throw 1; }), int);
        EXPECT_EQ(file_access::current(), grant);
    });
    EXPECT_EQ(file_access::current(), nullptr);
}

TEST(InsideRoot, ComparesWholeComponents) {
    EXPECT_TRUE(file_access::inside("/a/b", "/a/b"));
    EXPECT_TRUE(file_access::inside("/a/b/c", "/a/b"));
    EXPECT_FALSE(file_access::inside("/a/bc", "/a/b"));
    EXPECT_TRUE(file_access::inside("/x/y", "/"));
}

// The check passed for a path whose folder was then swapped for a link to
// outside the roots: what is opened must be refused, not what was checked.
TEST_F(Roots, LinkSwappedAfterTheCheckIsRefused) {
    fs::create_directory(top / "w" / "d");
    put(top / "w" / "d" / "a.txt", "inside");
    put(top / "out" / "x.txt", "outside");
    const fs::path given = top / "w" / "d" / "a.txt";
    const fs::path given_new = top / "w" / "d" / "x.txt";
    const auto resolved = file_access::resolve(given);
    const auto resolved_new = file_access::resolve(given_new);
    ASSERT_TRUE(grant->check(given, false) && grant->check(given_new, true));

    fs::remove_all(top / "w" / "d");
    fs::create_directory_symlink(top / "out", top / "w" / "d");
    put(top / "out" / "a.txt", "outside");

    const std::string swapped = "automation path rejected: the path changed while it was opened: ";
    const auto read = file_access::detail::open_resolved(*grant, given, *resolved);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text, swapped + given.string());
    const auto wrote = file_access::detail::write_resolved(*grant, given_new, *resolved_new, "evil", false);
    ASSERT_FALSE(wrote);
    EXPECT_EQ(wrote.error().text, swapped + given_new.string());
    EXPECT_EQ(slurp(top / "out" / "x.txt"), "outside");
    // And checked afresh, the path is outside.
    under_roots([&] { EXPECT_EQ(read_capped(given, 100).error().kind, ReadError::Kind::Refused); });
}

TEST_F(Roots, WritesUnderRootsReplaceLinksInsteadOfFollowingThem) {
    under_roots([&] {
        ASSERT_TRUE(file_access::write_file(top / "w" / "new" / "sub" / "f.txt", "made", true));
        EXPECT_EQ(slurp(top / "w" / "new" / "sub" / "f.txt"), "made");
        ASSERT_TRUE(file_access::write_file(top / "w" / "a.txt", "again"));
        EXPECT_EQ(slurp(top / "w" / "a.txt"), "again");
        EXPECT_FALSE(file_access::write_file(top / "out" / "a.txt", "no"));
        EXPECT_EQ(read_capped(top / "w" / "a.txt", 100).value(), "again");
    });
    EXPECT_EQ(slurp(top / "out" / "a.txt"), "out");
}

TEST_F(Roots, ReadCappedRefusesWhatIsNotAWholeRegularFile) {
    const fs::path fifo = top / "r" / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    put(top / "r" / "ten", "0123456789");
    const struct {
        fs::path path;
        std::uint64_t cap;
        ReadError::Kind kind;
        std::string text;
    } cases[] = {
        {fifo, 100, ReadError::Kind::InvalidInput, "not a regular file"},
        {top / "r", 100, ReadError::Kind::InvalidInput, "not a regular file"},
        {top / "r" / "ten", 9, ReadError::Kind::InvalidData, "file is larger than the 9-byte limit"},
        {top / "r" / "none", 9, ReadError::Kind::System, "No such file or directory"},
    };
    for (bool confined : {false, true}) {
        for (const auto& c : cases) {
            const auto got = confined ? confine(grant, [&] { return read_capped(c.path, c.cap); })
                                      : read_capped(c.path, c.cap);
            ASSERT_FALSE(got) << c.path;
            EXPECT_EQ(got.error().kind, c.kind) << c.path;
            EXPECT_EQ(got.error().text, c.text) << c.path;
        }
    }
    EXPECT_EQ(read_capped(top / "r" / "ten", 10).value(), "0123456789");
    EXPECT_EQ(read_capped(top / "r" / "ten", NO_CAP).value(), "0123456789");
    put(top / "r" / "empty", "");
    EXPECT_EQ(read_capped(top / "r" / "empty", 0).value(), "");
}

}  // namespace
}  // namespace quorvane::engine
