// The passes over a finished tag list and the orderings the driver shares
// with other writers.
#include <unordered_map>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/writer.hpp"
#include "quorvane/doc/entities/viewport.hpp"
#include "quorvane/io/dxf_write/write.hpp"
#include "quorvane/io/dxf_write/write_sections.hpp"

namespace quorvane::io::dxf_write {

namespace {

struct Xref {
    std::string path;
    std::int64_t bits = 0;
};

// Rewrites the record names and the subclass marker the DWG encoder matches
// by their exact spelling.
void exact_spellings(TagList& tags) {
    static constexpr std::string_view proxies[] = {"ACAD_PROXY_ENTITY", "ACAD_PROXY_OBJECT"};
    static constexpr std::string_view lookup = "AcDbBlockLookupParameter";
    sections::rebuild(tags, [](const Tag& t, TagList& out) {
        if (!t.value.is_text() || (t.code != 0 && t.code != 100)) return false;
        const std::string_view text = ostrel::base::trim_unicode(t.value.text());
        const auto exact = [&](std::string_view name) {
            if (!ostrel::base::equals_ascii_nocase(text, name)) return false;
            out.push_str(t.code, name);
            return true;
        };
        if (t.code == 100) return exact(lookup);
        return exact(proxies[0]) || exact(proxies[1]);
    });
}

}  // namespace

namespace sections {

void mark_xrefs(TagList& tags, const doc::Drawing& drawing) {
    std::unordered_map<std::string, Xref> refs;
    for (const auto& [name, block] : drawing.blocks) {
        if (!block || !block->xref_path) continue;
        refs.emplace(ostrel::base::to_ascii_upper(name), Xref{*block->xref_path, block->overlay ? 12 : 4});
    }
    if (refs.empty()) return;
    bool in_block = false;
    const Xref* found = nullptr;
    rebuild(tags, [&](const Tag& t, TagList& out) {
        if (t.code == 0) {
            in_block = t.value.is_text() && t.value.text() == "BLOCK";
            found = nullptr;
            return false;
        }
        if (!in_block) return false;
        if (t.code == 2 && found == nullptr) {
            const auto it = refs.find(ostrel::base::to_ascii_upper(t.value.as_str()));
            if (it != refs.end()) found = &it->second;
            return false;
        }
        if (found == nullptr) return false;
        if (t.code == 70) {
            out.push(Tag{70, ostrel::dxf::Value::integer(t.value.as_i64() | found->bits)});
            return true;
        }
        if (t.code == 1) {
            out.push_str(1, found->path);
            return true;
        }
        return false;
    });
}

}  // namespace sections

namespace layout {

std::vector<const doc::Entity*> sheet_first(const doc::EntityStore& paper) {
    std::vector<const doc::Entity*> out;
    out.reserve(paper.len());
    const auto is_sheet = [](const doc::Entity& e) {
        const auto* vp = doc::kind_if<doc::Viewport>(e.kind);
        return vp != nullptr && vp->id == 1;
    };
    for (const doc::Entity& e : paper) {
        if (is_sheet(e)) out.push_back(&e);
    }
    for (const doc::Entity& e : paper) {
        if (!is_sheet(e)) out.push_back(&e);
    }
    return out;
}

}  // namespace layout

std::string dwg_bridge(const doc::Drawing& drawing, Version release) {
    TagList tags = sections::tags_for(drawing, Version::R2000, release, false);
    exact_spellings(tags);
    return ostrel::dxf::write_ascii_as(tags, false);
}

}  // namespace quorvane::io::dxf_write
