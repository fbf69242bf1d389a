#include "quorvane/io/dxf_cplx/mline.hpp"

#include <algorithm>
#include <cmath>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/utf8.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_shared/angles.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_mline {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using namespace cplx;

namespace {

bool named_standard(const doc::MLineStyle& s) { return ostrel::base::equals_ascii_nocase(s.name, "Standard"); }

const doc::MLineStyle* find_style(const std::vector<doc::MLineStyle>& list, std::string_view name) {
    for (const auto& s : list)
        if (ostrel::base::equals_ascii_nocase(s.name, name)) return &s;
    return nullptr;
}

}  // namespace

// ---- writing --------------------------------------------------------------------------

Plan plan(const doc::Drawing& drawing, std::span<const doc::Entity* const> entities, HandleIssuer& handles) {
    std::vector<doc::MLineStyle> list = drawing.mline_styles;
    if (std::none_of(list.begin(), list.end(), named_standard))
        list.insert(list.begin(), doc::MLineStyle::default_style());
    for (const doc::Entity* e : entities) {
        const auto* m = e ? doc::kind_if<doc::MLine>(e->kind) : nullptr;
        if (m == nullptr) continue;
        const std::string_view name = ostrel::base::trim_ascii(m->style);
        if (find_style(list, name) != nullptr) continue;
        doc::MLineStyle s = m->def;
        s.name = std::string(name);
        list.push_back(std::move(s));
    }
    Plan p;
    p.dictionary = handles.issue_hex();
    for (auto& s : list) {
        if (ostrel::base::trim_ascii(s.name).empty()) continue;
        std::string h = handles.issue_hex();
        p.styles.emplace_back(std::move(s), std::move(h));
    }
    return p;
}

std::string Plan::handle(std::string_view style) const {
    const std::string_view name = ostrel::base::trim_ascii(style);
    for (const auto& [s, h] : styles)
        if (ostrel::base::equals_ascii_nocase(s.name, name)) return h;
    for (const auto& [s, h] : styles)
        if (ostrel::base::equals_ascii_nocase(s.name, "STANDARD")) return h;
    return "0";
}

namespace {

std::int64_t entity_flags(const doc::MLine& m) {
    std::int64_t f = m.vertices.empty() ? 0 : 1;
    if (m.closed) f |= 2;
    if (m.no_start_caps) f |= 4;
    if (m.no_end_caps) f |= 8;
    return f;
}

geom::Vec2 unit_or_zero(geom::Vec2 v) {
    const double l = v.len();
    return l > 1e-9 ? geom::Vec2{v.x / l, v.y / l} : geom::Vec2{};
}

// What is left of 0..len once the gaps are taken out.
std::vector<std::pair<double, double>> visible(std::vector<std::pair<double, double>> gaps, double len) {
    std::stable_sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<double, double>> pieces;
    double cursor = 0.0;
    for (const auto& [lo, hi] : gaps) {
        if (lo > cursor + 1e-12) pieces.emplace_back(cursor, lo);
        cursor = std::max(cursor, hi);
    }
    if (len > cursor + 1e-12) pieces.emplace_back(cursor, len);
    return pieces;
}

// The parameters of one element on the segment from vertex i, length `len`.
std::vector<double> element_params(double first, const std::vector<doc::MLineCut>& cuts, std::uint64_t element,
                                   double len) {
    std::vector<std::pair<double, double>> gaps;
    for (const auto& c : cuts) {
        if (c.element != element || !std::isfinite(c.start) || !std::isfinite(c.end)) continue;
        const double lo = std::max(std::min(c.start, c.end), 0.0);
        const double hi = std::min(std::max(c.start, c.end), len);
        if (lo < hi) gaps.emplace_back(lo, hi);
    }
    const auto pieces = visible(std::move(gaps), len);
    std::vector<double> params{first};
    if (pieces.empty()) {
        params.push_back(len);
        return params;
    }
    const double a = pieces.front().first;
    params.push_back(a);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k > 0) params.push_back(pieces[k].first - a);
        const bool last = k + 1 == pieces.size();
        if (!(last && std::fabs(pieces[k].second - len) <= 1e-9)) params.push_back(pieces[k].second - a);
    }
    return params;
}

}  // namespace

TagList entity_tags(const doc::MLine& m, std::string_view style_handle) {
    TagList out;
    const std::size_t n = m.vertices.size();
    const std::size_t s = n < 2 ? 0 : (m.closed ? n : n - 1);
    const auto dirs = m.directions();
    const auto miters = m.miters();
    const auto offsets = m.offsets();
    put_str(out, 2, ostrel::base::utf8_prefix(m.style, 32));
    put_str(out, 340, style_handle);
    put_real(out, 40, m.scale);
    put_int(out, 70, m.justification == doc::MLineJust::Top ? 0 : m.justification == doc::MLineJust::Zero ? 1 : 2);
    put_int(out, 71, entity_flags(m));
    put_int(out, 72, static_cast<std::int64_t>(n));
    put_int(out, 73, static_cast<std::int64_t>(m.def.elements.size()));
    put_point(out, 10, n > 0 ? m.vertices.front().p : geom::Vec3{});
    put_point(out, 210, geom::Vec3{0.0, 0.0, 1.0});
    for (std::size_t i = 0; i < n; ++i) {
        put_point(out, 11, m.vertices[i].p);
        const std::size_t k = s == 0 ? 0 : std::min(i, s - 1);
        const geom::Vec2 d = k < dirs.size() ? dirs[k] : geom::Vec2{1.0, 0.0};
        put_point(out, 12, geom::Vec3{d.x, d.y, 0.0});
        const geom::Vec2 mi = i < miters.size() ? miters[i] : geom::Vec2{0.0, 1.0};
        const geom::Vec2 mu = unit_or_zero(mi);
        put_point(out, 13, geom::Vec3{mu.x, mu.y, 0.0});
        for (std::size_t e = 0; e < offsets.size(); ++e) {
            const double o = offsets[e];
            const double first = o * mi.len();
            std::vector<double> params;
            if (i < s) {
                const std::size_t j = (i + 1) % n;
                const geom::Vec2 next = j < miters.size() ? miters[j] : geom::Vec2{};
                const geom::Vec2 a = m.vertices[i].p.xy() + mi * o;
                const geom::Vec2 b = m.vertices[j].p.xy() + next * o;
                params = element_params(first, m.vertices[i].cuts, e, a.dist(b));
            } else {
                params = {first, 0.0};
            }
            put_int(out, 74, static_cast<std::int64_t>(params.size()));
            for (double v : params) put_real(out, 41, v);
            put_int(out, 75, 0);
        }
    }
    return out;
}

namespace {

std::int64_t style_flags(const doc::MLineStyle& s) {
    std::int64_t f = 0;
    if (s.fill) f |= 1;
    if (s.joints) f |= 2;
    if (s.start_caps.line) f |= 16;
    if (s.start_caps.inner_arcs) f |= 32;
    if (s.start_caps.outer_arc) f |= 64;
    if (s.end_caps.line) f |= 256;
    if (s.end_caps.inner_arcs) f |= 512;
    if (s.end_caps.outer_arc) f |= 1024;
    return f;
}

std::string linetype_out(std::string_view lt) {
    if (ostrel::base::trim_ascii(lt).empty()) return "BYLAYER";
    if (lt.size() == 7 && (ostrel::base::equals_ascii_nocase(lt, "BYLAYER") || ostrel::base::equals_ascii_nocase(lt, "BYBLOCK"))) return ostrel::base::to_ascii_upper(lt);
    return std::string(lt);
}

}  // namespace

TagList objects(const Plan& p, std::string_view owner) {
    TagList out;
    put_str(out, 0, "DICTIONARY");
    put_str(out, 5, p.dictionary);
    put_str(out, 330, owner);
    put_str(out, 100, "AcDbDictionary");
    put_int(out, 281, 1);
    for (const auto& [s, h] : p.styles) {
        put_str(out, 3, ostrel::base::trim_ascii(s.name));
        put_str(out, 350, h);
    }
    for (const auto& [s, h] : p.styles) {
        put_str(out, 0, "MLINESTYLE");
        put_str(out, 5, h);
        put_str(out, 102, "{ACAD_REACTORS");
        put_str(out, 330, p.dictionary);
        put_str(out, 102, "}");
        put_str(out, 330, p.dictionary);
        put_str(out, 100, "AcDbMlineStyle");
        put_str(out, 2, ostrel::base::trim_ascii(s.name));
        put_int(out, 70, style_flags(s));
        put_str(out, 3, s.description);
        put_int(out, 62, s.fill ? color_number(*s.fill) : 256);
        put_real(out, 51, dxf_shared::degrees(s.start_caps.angle));
        put_real(out, 52, dxf_shared::degrees(s.end_caps.angle));
        put_int(out, 71, static_cast<std::int64_t>(s.elements.size()));
        for (const auto& e : s.elements) {
            put_real(out, 49, e.offset);
            put_int(out, 62, color_number(e.color));
            put_str(out, 6, linetype_out(e.linetype));
        }
    }
    return out;
}

// ---- reading --------------------------------------------------------------------------

namespace {

struct Walk {
    std::vector<RawVertex> vertices;
    std::vector<double>* open = nullptr;  // the list the next 41 tags go to
    std::string style;
    double scale = 1.0;
    doc::MLineJust just = doc::MLineJust::Top;
    std::int64_t flags = 0;

    // False once the record's vertex limit stops the walk.
    bool take(const Tag& t) {
        const double v = t.f64();
        RawVertex* cur = vertices.empty() ? nullptr : &vertices.back();
        switch (t.code) {
            case 2: style = t.str(); break;
            case 11:
                if (vertices.size() >= MAX_VERTICES) return false;
                open = nullptr;
                vertices.push_back(RawVertex{{}, {v, 0.0, 0.0}, {}, {}});
                break;
            case 21: if (cur) cur->p.y = v; break;
            case 31: if (cur) cur->p.z = v; break;
            case 12: if (cur) cur->dir.x = v; break;
            case 22: if (cur) cur->dir.y = v; break;
            case 32: if (cur) cur->dir.z = v; break;
            case 13: if (cur) cur->miter.x = v; break;
            case 23: if (cur) cur->miter.y = v; break;
            case 33: if (cur) cur->miter.z = v; break;
            case 40: scale = v; break;
            case 74:
                open = nullptr;
                if (cur && cur->params.size() < MAX_LISTS) open = &cur->params.emplace_back();
                break;
            case 41: if (open && open->size() < MAX_PARAMS) open->push_back(v); break;
            case 70: {
                const std::int64_t j = t.value.as_i64();
                just = j == 2 ? doc::MLineJust::Bottom : j == 1 ? doc::MLineJust::Zero : doc::MLineJust::Top;
                break;
            }
            case 71: flags = t.value.as_i64() & 0xFF; break;
            default: break;
        }
        return true;
    }
};

geom::Vec2 unit2(geom::Vec3 v) { return unit_or_zero(v.xy()); }

std::vector<doc::MLineElement> rebuilt_elements(const Walk& w) {
    const std::size_t count =
        w.vertices.empty() ? 1 : std::clamp<std::size_t>(w.vertices.front().params.size(), 1, MAX_LISTS);
    geom::Vec2 dir{1.0, 0.0};
    geom::Vec2 miter{0.0, 1.0};
    if (!w.vertices.empty()) {
        const RawVertex& v0 = w.vertices.front();
        dir = unit2(v0.dir);
        if (dir == geom::Vec2{}) dir = w.vertices.size() >= 2 ? unit2(w.vertices[1].p - v0.p) : geom::Vec2{1.0, 0.0};
        miter = unit2(v0.miter);
        if (miter == geom::Vec2{}) miter = dir.perp();
    }
    const double sign = dir.cross(miter);
    const double t = std::fabs(w.scale) > 1e-12 ? w.scale : 1.0;
    std::vector<doc::MLineElement> elements;
    for (std::size_t k = 0; k < count; ++k) {
        double first = 0.0;
        if (!w.vertices.empty() && k < w.vertices.front().params.size() && !w.vertices.front().params[k].empty())
            first = w.vertices.front().params[k].front();
        double offset = first * sign / t;
        if (!std::isfinite(offset)) offset = 0.0;
        elements.push_back(doc::MLineElement{offset, color::Color::by_layer(), "ByLayer"});
    }
    return elements;
}

std::vector<doc::MLineCut> cuts_of(const RawVertex& v) {
    std::vector<doc::MLineCut> cuts;
    auto add = [&](std::size_t element, double start, double end) {
        if (cuts.size() < MAX_CUTS && end > start) cuts.push_back(doc::MLineCut{element, start, end});
    };
    for (std::size_t k = 0; k < v.params.size(); ++k) {
        const auto& list = v.params[k];
        if (list.size() < 2) continue;
        const double a = list[1];
        if (a > 1e-12) add(k, 0.0, a);
        std::size_t i = 2;
        for (; i + 1 < list.size(); i += 2) add(k, list[i] + a, list[i + 1] + a);
        if (i < list.size()) add(k, list[i] + a, 1e12);
    }
    return cuts;
}

}  // namespace

doc::MLine read_entity(std::span<const Tag> tags) {
    Walk w;
    for (const Tag& t : from_subclass(tags, "AcDbMline"))
        if (!w.take(t)) break;
    doc::MLine m;
    m.def = doc::MLineStyle::default_style();
    m.def.elements = rebuilt_elements(w);
    m.def.name = w.style.empty() ? std::string("STANDARD") : w.style;
    m.style = m.def.name;
    m.scale = w.scale;
    m.justification = w.just;
    m.closed = (w.flags & 2) != 0;
    m.no_start_caps = (w.flags & 4) != 0;
    m.no_end_caps = (w.flags & 8) != 0;
    m.vertices.reserve(w.vertices.size());
    for (const RawVertex& v : w.vertices) m.vertices.push_back(doc::MLineVertex{v.p, cuts_of(v)});
    return m;
}

namespace {

std::string linetype_in(std::string lt) {
    if (lt.empty() || (lt.size() == 7 && ostrel::base::equals_ascii_nocase(lt, "bylayer"))) return "ByLayer";
    if (lt.size() == 7 && ostrel::base::equals_ascii_nocase(lt, "byblock")) return "ByBlock";
    return lt;
}

color::Color color_in(const Tag& t) {
    std::int64_t n = t.value.as_i64();
    if (n < -32768 || n > 32767) n = 256;
    return color_from_number(n);
}

std::optional<doc::MLineStyle> read_style(std::span<const Tag> tags) {
    doc::MLineStyle s = doc::MLineStyle::default_style();
    s.name.clear();
    s.elements.clear();
    std::optional<color::Color> fill_color;
    std::int64_t flags = 0;
    for (const Tag& t : from_subclass(tags, "AcDbMlineStyle")) {
        switch (t.code) {
            case 2: s.name = t.str(); break;
            case 3: s.description = t.str(); break;
            case 49:
                if (s.elements.size() < MAX_ELEMENTS)
                    s.elements.push_back(doc::MLineElement{t.f64(), color::Color::by_layer(), "ByLayer"});
                break;
            case 6: if (!s.elements.empty()) s.elements.back().linetype = t.str(); break;
            case 51: s.start_caps.angle = t.f64() * dxf_shared::kDegToRad; break;
            case 52: s.end_caps.angle = t.f64() * dxf_shared::kDegToRad; break;
            case 62:
                if (s.elements.empty()) fill_color = color_in(t);
                else s.elements.back().color = color_in(t);
                break;
            case 70: flags = t.value.as_i64(); break;
            default: break;
        }
    }
    if (ostrel::base::trim_ascii(s.name).empty()) return std::nullopt;
    for (auto& e : s.elements) e.linetype = linetype_in(std::move(e.linetype));
    s.fill = (flags & 1) ? std::optional(fill_color.value_or(color::Color::by_layer())) : std::nullopt;
    s.joints = (flags & 2) != 0;
    s.start_caps.line = (flags & 16) != 0;
    s.start_caps.inner_arcs = (flags & 32) != 0;
    s.start_caps.outer_arc = (flags & 64) != 0;
    s.end_caps.line = (flags & 256) != 0;
    s.end_caps.inner_arcs = (flags & 512) != 0;
    s.end_caps.outer_arc = (flags & 1024) != 0;
    return doc::MLineStyle::sanitized(std::move(s));
}

bool holds_mline(const doc::EntityStore& store) {
    return std::any_of(store.begin(), store.end(),
                       [](const doc::Entity& e) { return doc::kind_is<doc::MLine>(e.kind); });
}

}  // namespace

void resolve(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing) {
    std::vector<doc::MLineStyle> read;
    for (const auto& section : sections) {
        if (section.name != "OBJECTS") continue;
        for (const auto& rec : ostrel::dxf::record_slices(section.tags)) {
            if (read.size() >= MAX_STYLES) break;
            if (rec.name != "MLINESTYLE") continue;
            if (auto s = read_style(rec.tags)) read.push_back(std::move(*s));
        }
    }
    auto& table = drawing.mline_styles;
    for (auto& s : read) {
        auto same = std::find_if(table.begin(), table.end(), [&](const auto& t) { return ostrel::base::equals_ascii_nocase(t.name, s.name); });
        if (same != table.end()) *same = std::move(s);
        else table.push_back(std::move(s));
    }
    std::map<std::string, doc::MLineStyle> lookup;
    for (const auto& s : table) lookup[dxf_shared::key_form(s.name)] = s;

    fill(drawing.model, lookup);
    for (doc::Layout& l : drawing.layouts) fill(l.paper, lookup);
    for (auto& [name, block] : drawing.blocks)
        if (block && holds_mline(block->entities)) fill(make_mut(block).entities, lookup);
}

void fill(doc::EntityStore& store, const std::map<std::string, doc::MLineStyle>& styles) {
    std::vector<std::pair<doc::Handle, const doc::MLineStyle*>> todo;
    for (const doc::Entity& e : store) {
        const auto* m = doc::kind_if<doc::MLine>(e.kind);
        if (m == nullptr) continue;
        auto s = styles.find(dxf_shared::key_form(m->style));
        if (s == styles.end() || s->second.elements.size() != m->def.elements.size() || s->second == m->def) continue;
        todo.emplace_back(e.handle, &s->second);
    }
    for (const auto& [handle, style] : todo)
        store.modify(handle, [&](doc::Entity& e) {
            if (auto* m = doc::kind_if<doc::MLine>(e.kind)) m->def = *style;
        });
}

}  // namespace quorvane::io::dxf_mline
