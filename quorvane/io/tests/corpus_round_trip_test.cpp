// Real files out and back: every sample DXF file, damaged ones included, is
// read, written as release 2018 text and read again, and the second drawing
// must equal the first part by part. Without the sample folder the round trip
// says it is skipped, and fails when CI=true, where the folder must be there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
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
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/tests/round_trip_compare.hpp"
#include "quorvane/render/dim_measure.hpp"

namespace quorvane::io {
namespace {

namespace fs = std::filesystem;
using ostrel::dxf::version::Version;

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
// a few units in the last place off. They are checked here against that
// tolerance, on both drawings, and then left out of the exact comparison.
bool nearly(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

void near_then_drop(double& a, double& b, std::string_view what) {
    EXPECT_TRUE(nearly(a, b)) << what << ": " << a << " read, " << b << " read back";
    a = b = 0.0;
}

void near_then_drop(doc::ClipBoundary& a, doc::ClipBoundary& b) {
    if (a.points.size() != b.points.size()) return;  // the exact comparison names it
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        near_then_drop(a.points[i].x, b.points[i].x, "clip corner x");
        near_then_drop(a.points[i].y, b.points[i].y, "clip corner y");
    }
}

void near_then_drop(std::vector<doc::PatternLine>& a, std::vector<doc::PatternLine>& b) {
    if (a.size() != b.size()) return;
    for (std::size_t i = 0; i < a.size(); ++i) {
        near_then_drop(a[i].angle, b[i].angle, "pattern line angle");
        for (std::size_t k = 0; k < 2; ++k) {
            near_then_drop(a[i].origin[k], b[i].origin[k], "pattern line origin");
            near_then_drop(a[i].delta[k], b[i].delta[k], "pattern line offset");
        }
        if (a[i].dashes.size() != b[i].dashes.size()) continue;
        for (std::size_t k = 0; k < a[i].dashes.size(); ++k) near_then_drop(a[i].dashes[k], b[i].dashes[k], "dash");
    }
}

// A justified text (neither left on the baseline nor aligned or fitted between
// two points) is placed by its alignment point; its first point is only the
// start of the baseline that a font would give, which a writer may compute
// afresh. So such a text is compared by its alignment point, on both drawings.
void placed_by_alignment(doc::Text& t) {
    const bool two_points = t.halign == doc::HAlign::Aligned || t.halign == doc::HAlign::Fit;
    const bool baseline_left = t.halign == doc::HAlign::Left && t.valign == doc::VAlign::Baseline;
    if (two_points || baseline_left || !t.align_pt) return;
    t.insert.x = t.align_pt->x;
    t.insert.y = t.align_pt->y;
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

// What a write settles by itself, brought into the drawing that was read (and,
// where the two must be compared within a tolerance, into both), so that only
// what the write should have kept is compared. `back` is the counterpart read
// from the written file.
class AsWritten {
public:
    explicit AsWritten(const std::set<std::string>& file_handles) : file_handles_(file_handles) {}

    void store(doc::EntityStore& s, doc::EntityStore* back) const {
        std::vector<doc::Handle> handles;
        for (const doc::Entity& e : s) handles.push_back(e.handle);
        for (const doc::Handle h : handles) {
            if (back == nullptr || back->get(h) == nullptr) {
                s.modify(h, [&](doc::Entity& e) { entity(e, nullptr); });
                continue;
            }
            back->modify(h, [&](doc::Entity& b) { s.modify(h, [&](doc::Entity& e) { entity(e, &b); }); });
        }
    }

private:
    void entity(doc::Entity& e, doc::Entity* back) const {
        using K = doc::EntityKind;
        if (auto* i = doc::kind_if<doc::Insert>(e.kind)) {
            auto* b = back != nullptr ? doc::kind_if<doc::Insert>(back->kind) : nullptr;
            if (i->clip && b != nullptr && b->clip) near_then_drop(*i->clip, *b->clip);
        }
        // A dimension is written with what its points measure, not with the
        // value the file stored.
        if (auto* dim = doc::kind_if<doc::Dimension>(e.kind)) {
            dim->measurement = render::dim::measured_value(*dim);
            // Text the user did not place is written where the layout puts it.
            const auto* b = back != nullptr ? doc::kind_if<doc::Dimension>(back->kind) : nullptr;
            if (!dim->user_text_pos && b != nullptr) dim->text_mid = b->text_mid;
        }
        if (auto* h = doc::kind_if<doc::Hatch>(e.kind)) {
            auto* b = back != nullptr ? doc::kind_if<doc::Hatch>(back->kind) : nullptr;
            if (b != nullptr) near_then_drop(h->pattern_lines, b->pattern_lines);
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

    const std::set<std::string>& file_handles_;
    mutable std::map<std::string, std::string> forward_, backward_;
};

// Every text of a store, attributes and attribute definitions included, as
// `placed_by_alignment` compares it.
void texts_by_alignment(doc::EntityStore& s) {
    std::vector<doc::Handle> handles;
    for (const doc::Entity& e : s) handles.push_back(e.handle);
    for (const doc::Handle h : handles)
        s.modify(h, [](doc::Entity& e) {
            if (auto* t = doc::kind_if<doc::Text>(e.kind)) placed_by_alignment(*t);
            if (e.kind.index() == doc::EntityKind::AttDefKind) placed_by_alignment(doc::kind_get<doc::Attrib>(e.kind).text);
            if (auto* i = doc::kind_if<doc::Insert>(e.kind))
                for (doc::Attrib& a : i->attribs) placed_by_alignment(a.text);
        });
}

void texts_by_alignment(doc::Drawing& d) {
    texts_by_alignment(d.model);
    for (doc::Layout& l : d.layouts) texts_by_alignment(l.paper);
    for (auto& [name, block] : d.blocks) texts_by_alignment(make_mut(block).entities);
}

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

// The drawing that was read as the write should give it back; `back` is the
// drawing read from the written file, changed only where both are compared
// within a tolerance or by the placement of their texts.
doc::Drawing as_written(const doc::Drawing& read, doc::Drawing& back, const std::set<std::string>& file_handles) {
    doc::Drawing d = read;
    for (doc::DimStyle& s : d.dim_styles) spell_as_named(s.text_style, d.text_styles);
    for (doc::MLeaderStyle& s : d.mleader_styles) spell_as_named(s.text_style, d.text_styles);
    // A lone "*Active" viewport is written from the header's view, with the
    // aspect ratio the writer gives every view it makes.
    if (d.vport_configs.size() == 1 && d.vport_configs[0].name == "*Active" && d.vport_configs[0].tiles.size() == 1)
        d.vport_configs[0].tiles[0].aspect = 1.6;
    drop_orphan_dimension_blocks(d);
    const AsWritten w(file_handles);
    w.store(d.model, &back.model);
    for (doc::Layout& l : d.layouts) {
        doc::Layout* other = nullptr;
        for (doc::Layout& b : back.layouts) {
            if (b.name != l.name) continue;
            other = &b;
            break;
        }
        w.store(l.paper, other != nullptr ? &other->paper : nullptr);
    }
    for (auto& [name, block] : d.blocks) {
        const auto other = back.blocks.find(name);
        w.store(make_mut(block).entities, other != back.blocks.end() ? &make_mut(other->second).entities : nullptr);
    }
    texts_by_alignment(d);
    texts_by_alignment(back);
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
    doc::Drawing back = second->drawing;
    const doc::Drawing want = as_written(first->drawing, back, file_handles(bytes));
    round_trip::expect_same_drawing(want, back, name);
}

// The round trip above has one case per sample file; without the folder it has
// none, which must not pass for a run of real files. CI has the folder.
TEST(CorpusRoundTripFolder, HoldsSampleFiles) {
    const fs::path dir = corpus::dxf_dir();
    const char* ci = std::getenv("CI");
    const bool on_ci = ci != nullptr && std::string_view{ci} == "true";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (on_ci) FAIL() << "the sample DXF files are missing: no folder " << dir;
        GTEST_SKIP() << "no sample DXF files at " << dir << ": the round trip of real files is skipped";
    }
    EXPECT_FALSE(corpus::dxf_files().empty()) << "no .dxf file under " << dir;
}

std::string test_name(const testing::TestParamInfo<std::string>& info) { return corpus::case_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, testing::ValuesIn(corpus::dxf_files()), test_name);
// Without the corpus beside the repository there is nothing to instantiate.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRoundTrip);

}  // namespace
}  // namespace quorvane::io
