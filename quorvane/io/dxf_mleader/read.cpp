#include <algorithm>
#include <cmath>
#include <numbers>

#include "quorvane/io/dxf_cplx/tags.hpp"
#include "quorvane/io/dxf_mleader/mleader.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_mleader {

using ostrel::dxf::Tag;
using ostrel::dxf::ValueKind;
using namespace cplx;

namespace {

double real(const Tag& t) { return t.value.kind() == ValueKind::Binary ? 0.0 : t.f64(); }

bool starts(const Tag& t, std::string_view word) {
    const std::string s = t.str();
    std::string_view v = s;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\r' || v.front() == '\n')) v.remove_prefix(1);
    return v.starts_with(word);
}

// Sets coordinate `axis` (0, 1, 2) of a point for codes c, c + 10, c + 20.
bool point_code(PartPoint& p, std::int32_t base, const Tag& t) {
    if (t.code == base) p.x = real(t);
    else if (t.code == base + 10) p.y = real(t);
    else if (t.code == base + 20) p.z = real(t);
    else return false;
    return true;
}

std::size_t start_of(std::span<const Tag> tags) {
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i].code != 100) continue;
        if (tags[i].str() == "AcDbMLeader") return i + 1;
        last = i;
    }
    return last ? *last + 1 : 0;
}

enum class Level { Entity, Context, Root, Line };

struct Parser {
    Parsed p;
    Level level = Level::Entity;
    Root* root = nullptr;                   // none inside a root past the limit
    std::vector<geom::Vec3>* line = nullptr;  // none inside a line past the limit
    geom::Vec3* point = nullptr;              // the point the last 10 started
    std::size_t lines = 0;
    std::size_t points = 0;
    std::optional<std::string> pending_handle;

    void entity(const Tag& t) {
        if (point_code(p.block_scale, 10, t)) return;
        switch (t.code) {
            case 41: p.dogleg = real(t); break;
            case 42: p.arrow_size = real(t); break;
            case 43: p.block_rotation = real(t); break;
            case 95: if (!p.right_attach) p.right_attach = t.value.as_i64(); break;
            case 170: p.leader_type = t.value.as_i64(); break;
            case 172: p.content_type = t.value.as_i64(); break;
            case 173: if (!p.left_attach) p.left_attach = t.value.as_i64(); break;
            case 291: p.dogleg_flag = t.value.as_i64() != 0; break;
            case 330: pending_handle = t.str(); break;
            case 340: p.style = handle(t); break;
            case 343: p.text_style = handle(t); break;
            case 344: p.block = handle(t); break;
            case 302:
                if (pending_handle && p.attribs.size() < MAX_ATTRIBS) p.attribs.emplace_back(*pending_handle, t.str());
                pending_handle.reset();
                break;
            case 300: if (starts(t, "CONTEXT_DATA")) level = Level::Context; break;
            default: break;
        }
    }

    void context(const Tag& t) {
        Context& c = p.context;
        if (point_code(c.base, 10, t) || point_code(c.text_location, 12, t) || point_code(c.text_direction, 13, t) ||
            point_code(c.block_position, 15, t) || point_code(c.block_scale, 16, t))
            return;
        switch (t.code) {
            case 41: c.text_height = real(t); break;
            case 42: c.text_rotation = real(t); break;
            case 43: c.text_width = real(t); break;
            case 45: c.line_spacing = real(t); break;
            case 46: c.block_rotation = real(t); break;
            case 140: c.arrow_size = real(t); break;
            case 170: c.spacing_style = t.value.as_i64(); break;
            case 171: c.alignment = t.value.as_i64(); break;
            case 174: p.left_attach = t.value.as_i64(); break;
            case 175: p.right_attach = t.value.as_i64(); break;
            case 290: c.text_flag = t.value.as_i64() != 0; break;
            case 296: c.block_flag = t.value.as_i64() != 0; break;
            case 304: c.contents = t.str(); break;
            case 340: c.text_style = handle(t); break;
            case 341: c.block = handle(t); break;
            case 301: level = Level::Entity; break;
            case 302:
                if (!starts(t, "LEADER")) break;
                level = Level::Root;
                root = p.roots.size() < MAX_ROOTS ? &p.roots.emplace_back() : nullptr;
                break;
            default: break;
        }
    }

    void in_root(const Tag& t) {
        if (root && point_code(root->connection, 10, t)) return;
        switch (t.code) {
            case 40: if (root) root->dogleg = real(t); break;
            case 304:
                if (!starts(t, "LEADER_LINE")) break;
                level = Level::Line;
                point = nullptr;
                line = nullptr;
                if (root && lines < MAX_LINES) {
                    ++lines;
                    line = &root->lines.emplace_back();
                }
                break;
            case 303: level = Level::Context; break;
            case 301: level = Level::Entity; break;
            default: break;
        }
    }

    void in_line(const Tag& t) {
        switch (t.code) {
            case 10:
                point = nullptr;
                if (line && points < MAX_POINTS) {
                    ++points;
                    point = &line->emplace_back(real(t), 0.0, 0.0);
                }
                break;
            case 20: if (point) point->y = real(t); break;
            case 30: if (point) point->z = real(t); break;
            case 305: level = Level::Root; break;
            case 303: level = Level::Context; break;
            case 301: level = Level::Entity; break;
            default: break;
        }
    }

    void take(const Tag& t) {
        switch (level) {
            case Level::Entity: entity(t); break;
            case Level::Context: context(t); break;
            case Level::Root: in_root(t); break;
            case Level::Line: in_line(t); break;
        }
    }
};

}  // namespace

std::optional<std::string> handle(const Tag& tag) {
    std::string h = dxf_shared::key_form(tag.str());
    if (h.empty() || h == "0") return std::nullopt;
    return h;
}

Parsed parse(std::span<const Tag> tags) {
    Parser parser;
    for (const Tag& t : tags.subspan(start_of(tags))) parser.take(t);
    return std::move(parser.p);
}

namespace {

std::optional<geom::Vec3> read_point(const PartPoint& p) {
    return p.x ? std::optional(p.value()) : std::nullopt;
}

std::vector<std::vector<geom::Vec3>> leaders_of(const Parsed& p) {
    std::vector<std::vector<geom::Vec3>> out;
    if (p.leader_type && *p.leader_type == 0) return out;
    for (std::size_t r = 0; r < p.roots.size(); ++r) {
        const auto end = r > 0 ? read_point(p.roots[r].connection) : std::nullopt;
        for (const auto& line : p.roots[r].lines) {
            if (line.empty()) continue;
            out.push_back(line);
            if (end) out.back().push_back(*end);
        }
    }
    return out;
}

geom::Vec3 landing_of(const Parsed& p) {
    for (const Root& r : p.roots)
        if (r.connection.x) return r.connection.value();
    for (const PartPoint* q : {&p.context.base, &p.context.text_location, &p.context.block_position})
        if (q->x) return q->value();
    return {};
}

double dogleg_of(const Parsed& p, bool has_leaders) {
    if (!has_leaders || (p.dogleg_flag && !*p.dogleg_flag)) return 0.0;
    double d = 0.0;
    auto root = std::find_if(p.roots.begin(), p.roots.end(), [](const Root& r) { return r.dogleg.has_value(); });
    if (root != p.roots.end()) d = *root->dogleg;
    else if (p.dogleg) d = *p.dogleg;
    return std::max(d, 0.0);
}

enum class Content { None, Text, Block };

Content content_of(const Parsed& p) {
    const auto& c = p.context;
    if (c.block_flag ? *c.block_flag : p.content_type == 1) return Content::Block;
    const bool text = !p.content_type ? c.text_flag.value_or(false)
                                      : (c.text_flag != false && (c.text_flag == true || p.content_type == 2));
    return text ? Content::Text : Content::None;
}

doc::Insert block_of(const Parsed& p, geom::Vec3 landing) {
    const auto& c = p.context;
    doc::Insert ins;
    ins.insert = read_point(c.block_position).value_or(landing);
    ins.scale = c.block_scale.x ? c.block_scale.value() : p.block_scale.x ? p.block_scale.value() : geom::Vec3{1, 1, 1};
    for (double* s : {&ins.scale.x, &ins.scale.y, &ins.scale.z})
        if (*s == 0.0) *s = 1.0;
    ins.rotation = c.block_rotation.value_or(p.block_rotation.value_or(0.0));
    ins.cols = 1;
    ins.rows = 1;
    return ins;
}

std::uint8_t attachment_of(const Parsed& p, double landing_x, double location_x) {
    const bool left = landing_x <= location_x;
    const auto& chosen = left ? p.left_attach : p.right_attach;
    const auto& other = left ? p.right_attach : p.left_attach;
    const std::int64_t v = chosen ? *chosen : other.value_or(0);
    const int row = (v == 2 || v == 9) ? 3 : (v >= 3 && v <= 5) ? 6 : 0;
    const int col = p.context.alignment ? static_cast<int>(std::clamp<std::int64_t>(*p.context.alignment, 1, 3)) : 1;
    return static_cast<std::uint8_t>(row + col);
}

doc::MText text_of(const Parsed& p, geom::Vec3 landing) {
    const auto& c = p.context;
    doc::MText t;
    t.style = std::string(doc::standard());
    t.contents = c.contents.value_or("");
    t.insert = read_point(c.text_location).value_or(landing);
    const double dx = c.text_direction.x.value_or(0.0), dy = c.text_direction.y.value_or(0.0);
    if (c.text_direction.x && (dx != 0.0 || dy != 0.0)) t.rotation = std::atan2(dy, dx);
    else t.rotation = c.text_rotation.value_or(0.0);
    t.width = c.text_width.value_or(0.0) > 0.0 ? *c.text_width : 0.0;
    t.height = c.text_height.value_or(0.0) > 0.0 ? *c.text_height : 0.18;
    t.line_spacing = c.line_spacing.value_or(0.0) > 0.0 ? *c.line_spacing : 1.0;
    t.line_spacing_exact = c.spacing_style == 2;
    t.attach = attachment_of(p, landing.x, t.insert.x);
    return t;
}

}  // namespace

doc::MLeader read(std::span<const Tag> tags) {
    const Parsed p = parse(tags);
    doc::MLeader ml;
    ml.leaders = leaders_of(p);
    ml.landing = landing_of(p);
    ml.dogleg = dogleg_of(p, !ml.leaders.empty());
    switch (content_of(p)) {
        case Content::Block: ml.block = block_of(p, ml.landing); break;
        case Content::Text: ml.text = text_of(p, ml.landing); break;
        case Content::None: break;
    }
    if (p.context.arrow_size.value_or(0.0) > 0.0) ml.arrow_size = *p.context.arrow_size;
    else if (p.arrow_size.value_or(0.0) > 0.0) ml.arrow_size = *p.arrow_size;
    else ml.arrow_size = 0.18;
    ml.spline = p.leader_type == 2;
    ml.style = std::string(doc::standard());
    return ml;
}

namespace {

const std::string* lookup(const HandleNames& map, const std::optional<std::string>& a,
                          const std::optional<std::string>& b) {
    for (const auto* h : {&a, &b})
        if (*h)
            if (auto it = map.find(**h); it != map.end()) return &it->second;
    return nullptr;
}

}  // namespace

Pending resolve(std::span<const Tag> tags, doc::MLeader& ml, const HandleNames& text_styles, const HandleNames& blocks) {
    Parsed p = parse(tags);
    if (ml.text) {
        const std::string* name = lookup(text_styles, p.context.text_style, p.text_style);
        if (name && !name->empty()) ml.text->style = *name;
    }
    if (ml.block) {
        const std::string* name = lookup(blocks, p.context.block, p.block);
        if (name && !name->empty()) ml.block->block = *name;
        else ml.block.reset();
    }
    return Pending{std::move(p.attribs), std::move(p.style)};
}

}  // namespace quorvane::io::dxf_mleader
