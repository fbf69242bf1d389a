// Real files out and back: every sample DXF file, damaged ones included, is
// read, written as release 2018 text and read again, and the second drawing
// must equal the first part by part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "corpus_dir.hpp"
#include "ostrel/base/ascii.hpp"
#include "ostrel/dxf/dxf_error.hpp"
#include "ostrel/dxf/reader.hpp"
#include "ostrel/dxf/version.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_read/read.hpp"
#include "quorvane/io/dxf_write/dim_blocks.hpp"
#include "quorvane/io/dxf_write/text_groups.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/tests/round_trip_compare.hpp"

namespace quorvane::io {
namespace {

namespace fs = std::filesystem;
using ostrel::dxf::version::Version;

// Paths relative to the corpus folder, with '/' between parts, sorted.
std::vector<std::string> corpus_files() {
    std::vector<std::string> out;
    const fs::path dir = corpus::dxf_dir();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        const std::string ext = ostrel::base::to_ascii_lower(e.path().extension().string());
        if (e.is_regular_file() && ext == ".dxf") out.push_back(e.path().lexically_relative(dir).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Files that cannot come back equal, each with the lossy step that parts them.
const std::map<std::string, std::string_view, std::less<>>& exceptions() {
    static const std::map<std::string, std::string_view, std::less<>> list{
        // Its seven dimensions name the anonymous blocks "*D0" and "*D1",
        // which the damaged file does not define: the writer draws a block of
        // its own for each of them, numbered from 1, so the file read back has
        // seven "*D" blocks that the first read lacks and its dimensions name
        // those.
        {"misc/duplicate_handles.dxf", "dimensions name blocks the file lacks; the writer generates them"},
    };
    return list;
}

// Every handle the file gives a record of its own (groups 5 and 105).
std::set<std::string> file_handles(const std::string& bytes) {
    std::set<std::string> out;
    const auto tags = ostrel::dxf::parse_with_limit(std::as_bytes(std::span{bytes.data(), bytes.size()}),
                                                    ostrel::dxf::max_tags());
    if (!tags) return out;
    for (const ostrel::dxf::Tag& t : tags->tags())
        if (t.code == 5 || t.code == 105) out.insert(ostrel::base::to_ascii_upper(t.str()));
    return out;
}

// Numbers that a write and a read pass through a transform and its inverse
// (the corners of a clipped block reference, the offsets of a hatch pattern
// line, kept along and across the line but written as x and y) may come back
// a few units in the last place off; nearer than this they count as equal.
bool nearly(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

void settle(double& a, double b) {
    if (nearly(a, b)) a = b;
}

void settle(doc::ClipBoundary& a, const doc::ClipBoundary& b) {
    if (a.points.size() != b.points.size()) return;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        settle(a.points[i].x, b.points[i].x);
        settle(a.points[i].y, b.points[i].y);
    }
}

void settle(std::vector<doc::PatternLine>& a, const std::vector<doc::PatternLine>& b) {
    if (a.size() != b.size()) return;
    for (std::size_t i = 0; i < a.size(); ++i) {
        settle(a[i].angle, b[i].angle);
        for (std::size_t k = 0; k < 2; ++k) {
            settle(a[i].origin[k], b[i].origin[k]);
            settle(a[i].delta[k], b[i].delta[k]);
        }
        if (a[i].dashes.size() != b[i].dashes.size()) continue;
        for (std::size_t k = 0; k < a[i].dashes.size(); ++k) settle(a[i].dashes[k], b[i].dashes[k]);
    }
}

// A record's reactor group is written before its extension-dictionary group,
// whatever order the file had them in.
void reactors_first(std::vector<doc::RawTag>& tags) {
    const auto group = [&](std::string_view name) -> std::optional<std::pair<std::size_t, std::size_t>> {
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (tags[i].code != 102 || tags[i].value != name) continue;
            std::size_t end = i + 1;
            while (end < tags.size() && tags[end].code != 102) ++end;
            if (end == tags.size()) return std::nullopt;
            return std::pair{i, end + 1};
        }
        return std::nullopt;
    };
    const auto xdict = group("{ACAD_XDICTIONARY");
    const auto reactors = group("{ACAD_REACTORS");
    if (!xdict || !reactors || reactors->first < xdict->first || xdict->second != reactors->first) return;
    std::rotate(tags.begin() + static_cast<std::ptrdiff_t>(xdict->first),
                tags.begin() + static_cast<std::ptrdiff_t>(reactors->first),
                tags.begin() + static_cast<std::ptrdiff_t>(reactors->second));
}

// What a write settles by itself, brought into the drawing that was read, so
// that only what the write should have kept is compared. `back` is the
// counterpart read from the written file.
class AsWritten {
public:
    AsWritten(const doc::Drawing& d, const std::set<std::string>& file_handles)
        : styles_(d.text_styles), file_handles_(file_handles) {}

    void store(doc::EntityStore& s, const doc::EntityStore* back) const {
        std::vector<doc::Handle> handles;
        for (const doc::Entity& e : s) handles.push_back(e.handle);
        for (const doc::Handle h : handles)
            s.modify(h, [&](doc::Entity& e) { entity(e, back != nullptr ? back->get(h) : nullptr); });
    }

private:
    void entity(doc::Entity& e, const doc::Entity* back) const {
        using K = doc::EntityKind;
        // Group 10 of a justified text is the baseline start the writer
        // computes from the font wherever the stored first point does not look
        // like one; the second alignment point carries the placement.
        if (auto* t = doc::kind_if<doc::Text>(e.kind)) t->insert = written(*t, nullptr, false);
        if (e.kind.index() == K::AttDefKind) {
            auto& a = doc::kind_get<doc::Attrib>(e.kind);
            a.text.insert = written(a.text, &a, true);
        }
        if (auto* i = doc::kind_if<doc::Insert>(e.kind)) {
            for (doc::Attrib& a : i->attribs) a.text.insert = written(a.text, &a, false);
            const auto* b = back != nullptr ? doc::kind_if<doc::Insert>(back->kind) : nullptr;
            if (i->clip && b != nullptr && b->clip) settle(*i->clip, *b->clip);
        }
        if (auto* h = doc::kind_if<doc::Hatch>(e.kind)) {
            const auto* b = back != nullptr ? doc::kind_if<doc::Hatch>(back->kind) : nullptr;
            if (b != nullptr) settle(h->pattern_lines, b->pattern_lines);
        }
        if (auto* u = std::get_if<doc::Unknown>(&e.kind)) {
            const auto* b = back != nullptr ? std::get_if<doc::Unknown>(&back->kind) : nullptr;
            reactors_first(u->tags);
            if (b != nullptr) renamed(u->tags, b->tags);
        }
        // Readers bring text in a mirrored plane into world coordinates and
        // keep the extrusion, which no text record is written with.
        const bool text_kind = e.kind.index() == K::TextKind || e.kind.index() == K::MTextKind ||
                               e.kind.index() == K::AttDefKind;
        if (text_kind && e.common.extrusion.x == 0.0 && e.common.extrusion.y == 0.0 && e.common.extrusion.z < 0.0)
            e.common.extrusion = geom::Vec3{0.0, 0.0, 1.0};
        // ByLayer properties are left out of entity records, and a missing
        // linetype reads as "ByLayer" in that spelling.
        if (ostrel::base::equals_ascii_nocase(e.common.linetype, "ByLayer")) e.common.linetype = "ByLayer";
        // A handle in kept extended data that names no record of the file
        // names nothing written either, and is written as "0".
        for (doc::RawTag& t : e.common.xdata)
            if (t.code == 1005 && !file_handles_.contains(ostrel::base::to_ascii_upper(t.value))) t.value = "0";
    }

    geom::Vec3 written(const doc::Text& t, const doc::Attrib* a, bool definition) const {
        return dxf_write::common::written_insert(styles_, t, a, definition);
    }

    // The kept groups of an entity the model does not interpret go back with
    // the new file's handles: its owner and the objects it points to are
    // written under handles of their own. Where every other group is equal
    // and the handles correspond one to one, consistently through the whole
    // drawing, the written ones are taken.
    void renamed(std::vector<doc::RawTag>& a, const std::vector<doc::RawTag>& b) const {
        if (a.size() != b.size()) return;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].code != b[i].code) return;
            if (a[i].value == b[i].value) continue;
            if (!round_trip::handle_code(a[i].code) || !same_handle(a[i].value, b[i].value)) return;
        }
        a = b;
    }

    bool same_handle(const std::string& x, const std::string& y) const {
        if (x == "0" || y == "0") return false;
        const auto f = forward_.emplace(x, y).first;
        const auto r = backward_.emplace(y, x).first;
        return f->second == y && r->second == x;
    }

    const std::vector<doc::TextStyle>& styles_;
    const std::set<std::string>& file_handles_;
    mutable std::map<std::string, std::string> forward_, backward_;
};

// A style's text style is written as the handle of the record it names (names
// match ignoring case), so it comes back spelled as that record is.
void spell_as_named(std::string& name, const std::vector<doc::TextStyle>& styles) {
    for (const doc::TextStyle& s : styles) {
        if (!ostrel::base::equals_ascii_nocase(s.name, name)) continue;
        name = s.name;
        return;
    }
}

// "*D" blocks that only dimensions may name and that no dimension of model
// space or a layout keeps are not written: the writer draws dimension blocks
// itself, so an orphan one has nothing to serve.
void drop_orphan_dimension_blocks(doc::Drawing& d) {
    const auto plan = dxf_write::blocks::dim_block_plan(d);
    std::set<std::string> kept;
    for (const auto& [handle, block] : plan.reuse) kept.insert(ostrel::base::to_ascii_upper(block->name));
    std::erase_if(d.blocks, [&](const auto& entry) {
        const std::string upper = ostrel::base::to_ascii_upper(entry.first);
        return plan.candidates.contains(upper) && !kept.contains(upper);
    });
}

doc::Drawing as_written(const doc::Drawing& read, const doc::Drawing& back, const std::set<std::string>& file_handles) {
    doc::Drawing d = read;
    for (doc::DimStyle& s : d.dim_styles) spell_as_named(s.text_style, d.text_styles);
    for (doc::MLeaderStyle& s : d.mleader_styles) spell_as_named(s.text_style, d.text_styles);
    // A lone "*Active" viewport is written from the header's view, with the
    // aspect ratio the writer gives every view it makes.
    if (d.vport_configs.size() == 1 && d.vport_configs[0].name == "*Active" && d.vport_configs[0].tiles.size() == 1)
        d.vport_configs[0].tiles[0].aspect = 1.6;
    drop_orphan_dimension_blocks(d);
    const AsWritten w(d, file_handles);
    w.store(d.model, &back.model);
    for (doc::Layout& l : d.layouts) {
        const doc::Layout* other = back.layout(l.name);
        w.store(l.paper, other != nullptr ? &other->paper : nullptr);
    }
    for (auto& [name, block] : d.blocks) {
        const auto other = back.blocks.find(name);
        w.store(make_mut(block).entities, other != back.blocks.end() ? &other->second->entities : nullptr);
    }
    return d;
}

std::expected<dxf_read::DxfRead, IoError> read_bytes(const std::string& bytes) {
    return dxf_read::read_budgeted(std::as_bytes(std::span{bytes.data(), bytes.size()}));
}

class CorpusRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(CorpusRoundTrip, WrittenAndReadBackGivesAnEqualDrawing) {
    const std::string& name = GetParam();
    std::ifstream in(corpus::dxf_dir() / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto first = read_bytes(bytes);
    ASSERT_TRUE(first) << name << ": " << first.error().message();
    const auto tags = dxf_write::sections::tags_for(first->drawing, Version::R2018, Version::R2018, false);
    const auto second = read_bytes(ostrel::dxf::ascii(tags, ostrel::dxf::TextMode::utf8()));
    ASSERT_TRUE(second) << name << " written: " << second.error().message();
    const auto e = exceptions().find(name);
    if (e != exceptions().end()) GTEST_SKIP() << e->second;
    round_trip::expect_same_drawing(as_written(first->drawing, second->drawing, file_handles(bytes)), second->drawing,
                                    name);
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string out = info.param;
    std::replace_if(out.begin(), out.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return out;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, testing::ValuesIn(corpus_files()), test_name);
// Without the corpus beside the repository there is nothing to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRoundTrip);

}  // namespace
}  // namespace quorvane::io
