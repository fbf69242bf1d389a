#include "quorvane/io/dxf_cplx/image.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/tag.hpp"
#include "quorvane/base/cow.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_image {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using namespace cplx;

namespace {

// The name a new definition starts from: the image's own name, else the file
// name without its extension, else "Image".
std::string base_name(const doc::Image& img) {
    std::string_view name = ostrel::base::trim_ascii(img.name);
    if (!name.empty()) return std::string(name);
    std::string_view file = img.path;
    if (auto slash = file.find_last_of("/\\"); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    if (auto dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    file = ostrel::base::trim_ascii(file);
    return file.empty() ? std::string("Image") : std::string(file);
}

struct Namer {
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, std::uint64_t> next;

    std::string unique(const std::string& base) {
        const std::string base_key = dxf_shared::key_form(base);
        std::uint64_t n = next.contains(base_key) ? next[base_key] : 2;
        std::string name = base;
        while (used.contains(dxf_shared::key_form(name))) name = base + "_" + std::to_string(n++);
        used.insert(dxf_shared::key_form(name));
        next[base_key] = n;
        return name;
    }
};

std::uint8_t percent(std::uint8_t v) { return std::min<std::uint8_t>(v, 100); }

}  // namespace

Plan plan(std::span<const doc::Entity* const> entities, HandleIssuer& handles) {
    Plan p;
    std::map<std::pair<std::string, std::string>, std::size_t> by_file;
    Namer namer;
    for (const doc::Entity* e : entities) {
        const auto* img = e ? doc::kind_if<doc::Image>(e->kind) : nullptr;
        if (img == nullptr || p.refs.contains(e->handle)) continue;
        auto key = std::pair{img->path, img->name};
        auto found = by_file.find(key);
        std::size_t index = 0;
        if (found != by_file.end()) {
            index = found->second;
        } else {
            PlannedDef def;
            def.name = namer.unique(base_name(*img));
            def.handle = handles.issue_hex();
            def.path = img->path;
            def.size = img->size;
            def.pixel_size = img->pixel_size;
            def.resolution_units = img->resolution_units;
            index = p.defs.size();
            p.defs.push_back(std::move(def));
            by_file.emplace(std::move(key), index);
        }
        std::string reactor = handles.issue_hex();
        p.defs[index].reactors.emplace_back(reactor, e->handle);
        p.refs[e->handle] = ImageRef{p.defs[index].handle, std::move(reactor)};
    }
    if (!p.defs.empty()) {
        p.dictionary = handles.issue_hex();
        p.variables = handles.issue_hex();
    }
    return p;
}

TagList entity_tags(const doc::Image& img, std::string_view def_handle, std::string_view reactor_handle) {
    TagList out;
    put_int(out, 90, 0);
    put_point(out, 10, img.insert);
    put_point(out, 11, img.u);
    put_point(out, 12, img.v);
    put_point(out, 13, img.size);
    put_str(out, 340, def_handle);
    put_int(out, 70, img.display);
    put_int(out, 280, img.clipping ? 1 : 0);
    put_int(out, 281, percent(img.brightness));
    put_int(out, 282, percent(img.contrast));
    put_int(out, 283, percent(img.fade));
    put_str(out, 360, reactor_handle);
    put_int(out, 71, img.clip.size() <= 2 ? 1 : 2);
    if (img.clip.size() < 2) {
        // No usable boundary: the outer edges of the corner pixels.
        put_int(out, 91, 2);
        put_point(out, 14, geom::Vec2{-0.5, -0.5});
        put_point(out, 14, geom::Vec2{img.size.x - 0.5, img.size.y - 0.5});
    } else {
        put_int(out, 91, static_cast<std::int64_t>(img.clip.size()));
        for (geom::Vec2 c : img.clip) put_point(out, 14, c);
    }
    return out;
}

TagList objects(const Plan& p, std::string_view owner) {
    TagList out;
    if (p.defs.empty()) return out;
    put_str(out, 0, "DICTIONARY");
    put_str(out, 5, p.dictionary);
    put_str(out, 330, owner);
    put_str(out, 100, "AcDbDictionary");
    put_int(out, 281, 1);
    for (const PlannedDef& d : p.defs) {
        put_str(out, 3, d.name);
        put_str(out, 350, d.handle);
    }
    for (const PlannedDef& d : p.defs) {
        put_str(out, 0, "IMAGEDEF");
        put_str(out, 5, d.handle);
        put_str(out, 102, "{ACAD_REACTORS");
        put_str(out, 330, p.dictionary);
        for (const auto& r : d.reactors) put_str(out, 330, r.first);
        put_str(out, 102, "}");
        put_str(out, 330, p.dictionary);
        put_str(out, 100, "AcDbRasterImageDef");
        put_int(out, 90, 0);
        put_str(out, 1, d.path);
        put_point(out, 10, d.size);
        put_point(out, 11, d.pixel_size);
        put_int(out, 280, 1);
        put_int(out, 281, d.resolution_units);
        for (const auto& [reactor, image] : d.reactors) {
            put_str(out, 0, "IMAGEDEF_REACTOR");
            put_str(out, 5, reactor);
            put_str(out, 330, image.hex());
            put_str(out, 100, "AcDbRasterImageDefReactor");
            put_int(out, 90, 2);
            put_str(out, 330, image.hex());
        }
    }
    put_str(out, 0, "RASTERVARIABLES");
    put_str(out, 5, p.variables);
    put_str(out, 102, "{ACAD_REACTORS");
    put_str(out, 330, owner);
    put_str(out, 102, "}");
    put_str(out, 330, owner);
    put_str(out, 100, "AcDbRasterVariables");
    put_int(out, 90, 0);
    put_int(out, 70, 1);
    put_int(out, 71, 1);
    put_int(out, 72, 0);
    return out;
}

namespace {

double real_or(std::span<const Tag> view, std::int32_t code, double fallback) {
    const Tag* t = ostrel::dxf::first_tag(view, code);
    return t ? t->f64() : fallback;
}

geom::Vec3 point_of(std::span<const Tag> view, std::int32_t code) {
    return {real_or(view, code, 0.0), real_or(view, code + 10, 0.0), real_or(view, code + 20, 0.0)};
}

std::uint8_t percent_of(std::span<const Tag> view, std::int32_t code, std::uint8_t fallback) {
    const Tag* t = ostrel::dxf::first_tag(view, code);
    if (t == nullptr) return fallback;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(t->value.as_i64(), 0, 100));
}

std::vector<geom::Vec2> clip_of(std::span<const Tag> view) {
    std::vector<double> xs, ys;
    for (const Tag& t : view) {
        if (t.code == 14 && xs.size() < MAX_CLIP_VERTICES) xs.push_back(t.f64());
        if (t.code == 24 && ys.size() < MAX_CLIP_VERTICES) ys.push_back(t.f64());
    }
    std::vector<geom::Vec2> clip;
    const std::size_t n = std::min(xs.size(), ys.size());
    clip.reserve(n);
    for (std::size_t i = 0; i < n; ++i) clip.push_back({xs[i], ys[i]});
    const Tag* kind = ostrel::dxf::first_tag(view, 71);
    if (kind != nullptr && kind->value.as_i64() == 1 && clip.size() > 2) clip.resize(2);
    return clip;
}

}  // namespace

doc::Image read_entity(std::span<const Tag> tags) {
    const auto view = from_subclass(tags, "AcDbRasterImage");
    doc::Image img;
    img.insert = point_of(view, 10);
    img.u = point_of(view, 11);
    img.v = point_of(view, 12);
    img.size = {real_or(view, 13, 1.0), real_or(view, 23, 1.0)};
    img.clip = clip_of(view);
    const Tag* display = ostrel::dxf::first_tag(view, 70);
    const std::int64_t d = display ? display->value.as_i64() : -1;
    img.display = (d >= 0 && d <= 65535) ? static_cast<std::uint16_t>(d) : 7;
    const Tag* clipping = ostrel::dxf::first_tag(view, 280);
    img.clipping = clipping != nullptr && clipping->value.as_i64() != 0;
    img.brightness = percent_of(view, 281, 50);
    img.contrast = percent_of(view, 282, 50);
    img.fade = percent_of(view, 283, 0);
    img.name.clear();
    img.path.clear();
    img.pixel_size = {1.0, 1.0};
    img.resolution_units = 0;
    return img;
}

namespace {

bool holds_image(const doc::EntityStore& store) {
    return std::any_of(store.begin(), store.end(),
                       [](const doc::Entity& e) { return doc::kind_is<doc::Image>(e.kind); });
}

bool holds_mapped(const doc::EntityStore& store, const std::map<doc::Handle, const Def*>& defs) {
    return std::any_of(store.begin(), store.end(), [&](const doc::Entity& e) {
        return doc::kind_is<doc::Image>(e.kind) && defs.contains(e.handle);
    });
}

Def read_def(std::span<const Tag> tags) {
    const auto view = from_subclass(tags, "AcDbRasterImageDef");
    Def d;
    const Tag* px = ostrel::dxf::first_tag(view, 11);
    const Tag* py = ostrel::dxf::first_tag(view, 21);
    if (px && py && px->f64() > 0.0 && py->f64() > 0.0) d.pixel_size = geom::Vec2{px->f64(), py->f64()};
    if (const Tag* u = ostrel::dxf::first_tag(view, 281)) {
        const std::int64_t n = u->value.as_i64();
        if (n >= 0 && n <= 255) d.resolution_units = static_cast<std::uint8_t>(n);
    }
    if (const Tag* path = ostrel::dxf::first_tag(view, 1)) d.path = path->str();
    return d;
}

void read_dictionary(std::span<const Tag> tags, std::map<std::string, std::string>& names) {
    std::optional<std::string> pending;
    for (const Tag& t : tags) {
        if (t.code == 3) {
            pending = t.str();
        } else if ((t.code == 350 || t.code == 360) && pending) {
            names[dxf_shared::key_form(t.str())] = std::move(*pending);
            pending.reset();
        }
    }
}

}  // namespace

void resolve(std::span<const ostrel::dxf::SectionRef> sections, doc::Drawing& drawing) {
    bool any = holds_image(drawing.model);
    for (const doc::Layout& l : drawing.layouts) any = any || holds_image(l.paper);
    for (const auto& [name, block] : drawing.blocks) any = any || (block && holds_image(block->entities));
    if (!any) return;

    std::map<doc::Handle, std::string> image_def;
    std::map<std::string, Def> defs;
    std::map<std::string, std::string> entry_names;
    for (const auto& section : sections) {
        const bool entities = section.name == "BLOCKS" || section.name == "ENTITIES";
        const bool objects = section.name == "OBJECTS";
        if (!entities && !objects) continue;
        for (const auto& rec : ostrel::dxf::record_slices(section.tags)) {
            if (entities && rec.name == "IMAGE") {
                const Tag* h = ostrel::dxf::first_tag(rec.tags, 5);
                const Tag* d = ostrel::dxf::first_tag(rec.tags, 340);
                if (h == nullptr || d == nullptr) continue;
                if (auto handle = doc::Handle::parse_hex(h->str())) image_def[*handle] = dxf_shared::key_form(d->str());
            } else if (objects && rec.name == "IMAGEDEF") {
                if (const Tag* h = ostrel::dxf::first_tag(rec.tags, 5)) defs[dxf_shared::key_form(h->str())] = read_def(rec.tags);
            } else if (objects && rec.name == "DICTIONARY") {
                read_dictionary(rec.tags, entry_names);
            }
        }
    }
    for (auto& [key, def] : defs)
        if (auto n = entry_names.find(key); n != entry_names.end()) def.name = n->second;

    std::map<doc::Handle, const Def*> mapped;
    for (const auto& [handle, key] : image_def)
        if (auto d = defs.find(key); d != defs.end()) mapped[handle] = &d->second;
    if (mapped.empty()) return;

    std::uint64_t budget = RESOLVE_BUDGET;
    fill(drawing.model, mapped, budget);
    for (doc::Layout& l : drawing.layouts) fill(l.paper, mapped, budget);
    for (auto& [name, block] : drawing.blocks) {
        if (!block || !holds_mapped(block->entities, mapped)) continue;
        fill(make_mut(block).entities, mapped, budget);
    }
}

void fill(doc::EntityStore& store, const std::map<doc::Handle, const Def*>& defs, std::uint64_t& budget) {
    std::vector<std::pair<doc::Handle, const Def*>> todo;
    for (const doc::Entity& e : store) {
        if (!doc::kind_is<doc::Image>(e.kind)) continue;
        if (auto d = defs.find(e.handle); d != defs.end()) todo.emplace_back(e.handle, d->second);
    }
    for (const auto& [handle, def] : todo) {
        const std::uint64_t cost = def->name.size() + def->path.size();
        const bool copy_texts = cost <= budget;
        if (copy_texts) budget -= cost;
        store.modify(handle, [&](doc::Entity& e) {
            auto* img = doc::kind_if<doc::Image>(e.kind);
            if (img == nullptr) return;
            if (copy_texts) {
                img->name = def->name;
                img->path = def->path;
            }
            if (def->pixel_size) img->pixel_size = *def->pixel_size;
            img->resolution_units = def->resolution_units;
        });
    }
}

}  // namespace quorvane::io::dxf_image
