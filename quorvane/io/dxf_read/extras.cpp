#include "quorvane/io/dxf_read/extras.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/numeric.hpp"
#include "quorvane/fonts/mtext_parse.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/dxf_read/text.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_read::entities {

namespace {

constexpr std::size_t kMaxPlotStyles = 100'000;
constexpr std::size_t kMaxNameChars = 255;

using Kind = doc::DimKind::Kind;

std::map<std::string, nlohmann::json> dim_overrides(Tags tags, const ReaderState& state) {
    const Tags list = dxf_ext::xdata_list(dxf_ext::xdata(tags, "ACAD"), "DSTYLE");
    const dxf_ext::DimHandleMaps maps{state.text_styles, state.blocks, state.linetypes};
    const nlohmann::json fields = dxf_ext::read_dimvar_list(list, maps);
    std::map<std::string, nlohmann::json> out;
    if (fields.is_object())
        for (const auto& [k, v] : fields.items()) out.emplace(k, v);
    return out;
}

void oblique(doc::Dimension& d, const RecordView& t) {
    const Kind k = d.kind.kind();
    if (k != Kind::Linear && k != Kind::Aligned) return;
    double dir = d.kind.rotation();
    if (k == Kind::Aligned) dir = reduced(std::atan2(d.second_measured.y - d.first_measured.y, d.second_measured.x - d.first_measured.x));
    const std::optional<double> o = t.f(52);
    if (!o || !std::isfinite(*o)) return;
    double rem = std::fmod(*o, 180.0);
    if (rem < 0.0) rem += 180.0;
    if (rem == 0.0) return;
    d.marks.oblique = reduced(dir + *o * kDegToRad);
}

void dimension_extras(Tags tags, doc::Dimension& d, const ReaderState& state) {
    d.overrides = dim_overrides(tags, state);
    d.assoc = dxf_ext::read_assoc(tags);
    if (auto p15 = dxf_ext::read_arclen(tags)) {
        d.kind = doc::DimKind::plain(Kind::ArcLength);
        d.third_measured = *p15;
    }
    d.marks = dxf_ext::read_marks(tags);
    oblique(d, RecordView(tags));
}

bool has_table_entry(Tags tags) {
    for (const Tag& t : dxf_ext::xdata(tags, dxf_ext::APP))
        if (t.code == 1000 && t.text() == "TABLE") return true;
    return false;
}

// Layers frozen through standard groups come first, then those of the
// program's own list; names compare in upper case.
void frozen_layers(Tags tags, doc::Viewport& v, const ReaderState& state) {
    std::vector<std::string> names;
    bool in_app = false;
    for (const Tag& t : tags) {
        if (t.code >= 1000) break;
        if (t.code == 102) {
            in_app = t.text().starts_with("{");
            continue;
        }
        if (in_app || (t.code != 331 && t.code != 341)) continue;
        const auto it = state.layers.find(dxf_shared::key_form(t.text()));
        if (it != state.layers.end()) names.push_back(it->second);
    }
    names.insert(names.end(), v.frozen_layers.begin(), v.frozen_layers.end());
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> out;
    for (std::string& n : names)
        if (seen.insert(ostrel::base::to_ascii_upper(n)).second) out.push_back(std::move(n));
    v.frozen_layers = std::move(out);
}

doc::Attrib read_attrib(Tags tags, std::string_view layer) {
    std::size_t at = 0;
    while (at < tags.size() && tags[at].code != 101) ++at;
    const Tags part = tags.first(at);
    const Tags ml = at < tags.size() ? tags.subspan(at + 1) : Tags{};
    const RecordView t(part);
    doc::Attrib a;
    if (!ml.empty()) {
        doc::MultilineAttrib m;
        m.mtext = text::mtext_from(ml, common(t));
        m.read_as = fonts::mtext::plain_mtext(m.mtext.contents);
        a.multiline = std::move(m);
    }
    a.text = text::text_from(t);
    if (a.multiline) a.text.value = a.multiline->read_as;
    a.tag = t.s(2).value_or("");
    const std::int64_t f = t.id(70, 0);
    a.invisible = (f & 1) != 0;
    a.constant = (f & 2) != 0;
    a.props = text::attrib_props(t, layer);
    a.modes = text::attrib_modes(part);
    return a;
}

std::vector<std::pair<std::string, std::string>> dictionary_entries(Tags tags) {
    std::vector<std::pair<std::string, std::string>> out;
    std::optional<std::string> name;
    for (const Tag& t : tags) {
        if (t.code == 3) {
            name = t.str();
        } else if ((t.code == 350 || t.code == 360) && name) {
            out.emplace_back(std::move(*name), dxf_shared::key_form(t.text()));
            name.reset();
        }
    }
    return out;
}

}  // namespace

void entity_extras(std::string_view name, Tags tags, doc::Handle handle, doc::EntityKind& kind, ReaderState& state) {
    if (name == "INSERT") {
        if (auto* ins = doc::kind_if<doc::Insert>(kind)) state.referenced_blocks.insert(ostrel::base::to_ascii_upper(ins->block));
    } else if (name == "DIMENSION") {
        if (auto* d = doc::kind_if<doc::Dimension>(kind)) dimension_extras(tags, *d, state);
    } else if (name == "ACAD_TABLE") {
        if (!doc::kind_is<doc::Table>(kind)) return;
        const RecordView t(tags);
        state.table_blocks.insert(ostrel::base::to_ascii_upper(t.s(2).value_or("")));
        if (has_table_entry(tags)) return;
        state.pending_table_styles.emplace_back(handle, t.has(342) ? dxf_shared::key_form(t.first(342)->text()) : std::string());
    } else if (name == "MLEADER" || name == "MULTILEADER") {
        auto* ml = doc::kind_if<doc::MLeader>(kind);
        if (ml == nullptr) return;
        dxf_mleader::Pending pending = dxf_mleader::resolve(tags, *ml, state.text_styles, state.blocks);
        if (ml->block) state.referenced_blocks.insert(ostrel::base::to_ascii_upper(ml->block->block));
        state.pending_mleaders.emplace_back(handle, std::move(pending));
    } else if (name == "VIEWPORT") {
        if (auto* v = doc::kind_if<doc::Viewport>(kind)) frozen_layers(tags, *v, state);
    }
}

std::vector<doc::Attrib> insert_attribs(std::span<const ostrel::dxf::RecordRef> records, std::size_t& index,
                                        std::string_view insert_layer) {
    std::vector<doc::Attrib> out;
    while (index < records.size()) {
        const ostrel::dxf::RecordRef& r = records[index];
        if (r.name == "SEQEND") {
            ++index;
            break;
        }
        if (r.name != "ATTRIB") break;
        out.push_back(read_attrib(r.tags, insert_layer));
        ++index;
    }
    return out;
}

HandleNames plot_style_names(std::span<const ostrel::dxf::SectionRef> sections) {
    HandleNames out;
    const ostrel::dxf::SectionRef* objects = nullptr;
    for (const auto& s : sections)
        if (s.name == "OBJECTS") {
            objects = &s;
            break;
        }
    if (objects == nullptr) return out;
    const auto records = ostrel::dxf::record_slices(objects->tags);
    const ostrel::dxf::RecordRef* root = nullptr;
    for (const auto& r : records)
        if (r.name == "DICTIONARY") {
            root = &r;
            break;
        }
    if (root == nullptr) return out;
    std::optional<std::string> dict;
    for (auto& [n, h] : dictionary_entries(root->tags))
        if (ostrel::base::to_ascii_upper(n) == "ACAD_PLOTSTYLENAME") {
            dict = h;
            break;
        }
    if (!dict) return out;
    for (const auto& r : records) {
        if (r.name != "DICTIONARY" && r.name != "ACDBDICTIONARYWDFLT") continue;
        const Tag* h = RecordView(r.tags).first(5);
        if (h == nullptr || dxf_shared::key_form(h->text()) != *dict) continue;
        const auto entries = dictionary_entries(r.tags);
        for (std::size_t k = 0; k < entries.size() && k < kMaxPlotStyles; ++k)
            if (!ostrel::base::trim_ascii(entries[k].first).empty()) out.emplace(entries[k].second, std::string(ostrel::base::utf8_prefix(entries[k].first, kMaxNameChars)));
        break;
    }
    return out;
}

std::optional<std::string> entity_plot_style(Tags tags, const ReaderState& state) {
    std::size_t k = 0;
    while (k < tags.size() && !(tags[k].code == 100 && tags[k].text() == "AcDbEntity")) ++k;
    bool by_block = false;
    for (++k; k < tags.size() && tags[k].code != 100; ++k) {
        if (tags[k].code == 380 && tags[k].value.as_i64() == 1) by_block = true;
        if (tags[k].code != 390) continue;
        const auto it = state.plot_styles.find(dxf_shared::key_form(tags[k].text()));
        if (it == state.plot_styles.end()) return std::nullopt;
        return it->second;
    }
    if (by_block) return std::string("ByBlock");
    return std::nullopt;
}

}  // namespace quorvane::io::dxf_read::entities
