#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/slices.hpp"
#include "ostrel/dxf/writer.hpp"
#include "test_util.hpp"

namespace ostrel::dxf {
namespace {

namespace fs = std::filesystem;

fs::path corpus_dir() {
#if defined(QV_CORPUS_DIR)
    return fs::path(QV_CORPUS_DIR) / "dxf";
#elif defined(QV_SOURCE_DIR)
    return fs::path(QV_SOURCE_DIR) / ".." / "shared" / "corpus" / "dxf";
#else
    return fs::path("..") / "shared" / "corpus" / "dxf";
#endif
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the shared corpus splits into tags (or a clean error) and,
// when it does, the tags written out as UTF-8 DXF read back the same.
TEST(DxfCorpus, EveryFileSplitsIntoTags) {
    const fs::path dir = corpus_dir();
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no DXF corpus at " << dir;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".dxf") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    std::size_t read = 0;
    for (const auto& path : files) {
        const std::string bytes = read_file(path);
        auto tags = test::parse(bytes, kDefaultMaxTags);
        if (!tags) {
            ADD_FAILURE() << path << ": " << tags.error().message();
            continue;
        }
        ++read;
        EXPECT_FALSE(section_slices(*tags).empty()) << path;
        const std::string again = write_ascii_as(*tags, true);
        auto back = test::parse(again, kDefaultMaxTags);
        ASSERT_TRUE(back) << path;
        // Long binary values come back split into pieces of 127 bytes.
        std::size_t j = 0;
        for (std::size_t i = 0; i < tags->size(); ++i) {
            const Tag& t = (*tags)[i];
            ASSERT_LT(j, back->size()) << path;
            if (t.value.kind() == ValueKind::Binary && t.text().size() > 254) {
                std::string joined;
                while (joined.size() < t.text().size()) joined += (*back)[j++].text();
                EXPECT_EQ(joined, t.text()) << path << " tag " << i;
                continue;
            }
            EXPECT_EQ((*back)[j++], t) << path << " tag " << i;
        }
        EXPECT_EQ(j, back->size()) << path;
    }
    EXPECT_EQ(read, files.size());
}

}  // namespace
}  // namespace ostrel::dxf
