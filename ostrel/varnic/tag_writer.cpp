#include "ostrel/varnic/tag_writer.hpp"

#include <fmt/format.h>

#include <map>
#include <set>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"
#include "ostrel/varnic/tag_attributes.hpp"

namespace ostrel::varnic {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kid = std::variant<Ref, TagIdentifier>;

constexpr std::string_view kNames[] = {
    "Part", "Art", "Sect", "Div", "BlockQuote", "Caption", "TOC", "TOCI", "Index", "P", "H", "L", "LI", "Lbl",
    "LBody", "Table", "TR", "TH", "TD", "THead", "TBody", "TFoot", "Span", "Quote", "Note", "Reference",
    "BibEntry", "Code", "Link", "Annot", "Figure", "Formula", "Form", "NonStruct", "Datetime", "Terms", "Title",
    "Strong", "Em"};

VarnicError fatal(std::string text) { return VarnicError::usage(std::move(text)); }

std::string ident_text(const TagIdentifier& id) {
    if (const auto* p = std::get_if<PageTagIdentifier>(&id))
        return fmt::format("PageTagIdentifier {{ page_index: {}, mcid: {} }}", p->page_index, p->mcid);
    const auto& a = std::get<AnnotationIdentifier>(id);
    return fmt::format("AnnotationIdentifier {{ page_index: {}, annot_index: {} }}", a.page_index, a.annot_index);
}

class Writer {
public:
    Writer(SerializeContext& ctx, ChunkContainer& cc) : ctx_(ctx), cc_(cc), chunk_(cc.new_chunk()) {}

    std::expected<Kid, VarnicError> node(const Node& n, Ref parent) {
        if (const auto* id = std::get_if<TagIdentifier>(&n)) return Kid{*id};
        return group(std::get<TagGroup>(n), parent);
    }

    std::expected<Ref, VarnicError> group(const TagGroup& g, Ref parent) {
        Ref r = ctx_.new_ref();
        std::vector<Kid> kids;
        for (const auto& c : g.children) {
            auto k = node(c, r);
            if (!k) return std::unexpected(k.error());
            kids.push_back(*k);
        }
        const auto& s = ctx_.settings();
        Chunk& c = chunk_;
        c.begin_obj(r);
        c.begin_dict();
        c.key("Type");
        c.name("StructElem");
        write_kind(c, g);
        c.key("P");
        c.ref(parent);
        if (g.id) {
            if (ids_.count(*g.id)) {
                VarnicError e = VarnicError::of(VarnicError::Kind::DuplicateTagId, g.location);
                e.tag_id = *g.id;
                return std::unexpected(e);
            }
            c.key("ID");
            c.literal(std::string(g.id->begin(), g.id->end()));
            ids_.emplace(*g.id, r);
        } else if (g.kind == TagKind::Note) {
            std::string note = fmt::format("Note {}", notes_++);
            c.key("ID");
            c.literal(note);
            ids_.emplace(Bytes(note.begin(), note.end()), r);
        }
        if (g.kind == TagKind::Hn && (!g.title || g.title->empty()))
            ctx_.register_validation_error(ValidationError::of(ValidationKind::MissingHeadingTitle));
        if ((g.kind == TagKind::Figure || g.kind == TagKind::Formula) && (!g.alt || g.alt->empty()))
            ctx_.register_validation_error(ValidationError::of(ValidationKind::MissingAltText, g.location));
        auto text = [&](const char* key, const std::optional<std::string>& v) {
            if (v) {
                c.key(key);
                c.text(*v);
            }
        };
        text("Lang", g.lang);
        text("Alt", g.alt);
        if (s.pdf_version >= PdfVersion::Pdf15) text("E", g.expansion);
        text("ActualText", g.actual_text);
        text("T", g.title);
        if (auto ok = write_tag_attributes(c, g, ctx_); !ok) return std::unexpected(ok.error());
        if (auto ok = write_kids(c, r, kids); !ok) return std::unexpected(ok.error());
        c.end_dict();
        c.end_obj();
        return r;
    }

    std::expected<void, VarnicError> write_kids(Chunk& c, Ref self, const std::vector<Kid>& kids) {
        std::optional<Ref> page;
        c.key("K");
        c.begin_array();
        for (const auto& k : kids) {
            if (const Ref* child = std::get_if<Ref>(&k)) {
                c.ref(*child);
                continue;
            }
            const TagIdentifier& id = std::get<TagIdentifier>(k);
            if (const auto* p = std::get_if<PageTagIdentifier>(&id)) {
                if (p->page_index >= ctx_.page_list.size())
                    return std::unexpected(fatal(fmt::format("tag tree contains identifier from page {}, but document only has {} pages",
                                                             p->page_index + 1, ctx_.page_list.size())));
                if (!holders_.emplace(id, self).second)
                    return std::unexpected(fatal(fmt::format("the identifier {} appears twice in the tag tree", ident_text(id))));
                Ref pg = ctx_.page_list[p->page_index].ref;
                if (!page) page = pg;
                if (pg == *page) {
                    c.integer(p->mcid);
                } else {
                    c.begin_dict();
                    c.key("Type");
                    c.name("MCR");
                    c.key("MCID");
                    c.integer(p->mcid);
                    c.key("Pg");
                    c.ref(pg);
                    c.end_dict();
                }
                continue;
            }
            const auto& a = std::get<AnnotationIdentifier>(id);
            if (a.page_index >= ctx_.page_list.size())
                return std::unexpected(fatal(fmt::format("tag tree contains identifier from page {}, but document only has {} pages",
                                                         a.page_index + 1, ctx_.page_list.size())));
            const auto& annots = ctx_.page_list[a.page_index].annotations;
            if (a.annot_index >= annots.size())
                return std::unexpected(fatal(fmt::format(
                    "tag tree contains identifier from annotation {} on page {}, but page only has {} annotations",
                    a.annot_index + 1, a.page_index + 1, annots.size())));
            if (!holders_.emplace(id, self).second)
                return std::unexpected(fatal(fmt::format("identifier {} appears twice in the tag tree", ident_text(id))));
            c.begin_dict();
            c.key("Type");
            c.name("OBJR");
            c.key("Pg");
            c.ref(ctx_.page_list[a.page_index].ref);
            c.key("Obj");
            c.ref(annots[a.annot_index]);
            c.end_dict();
        }
        c.end_array();
        if (page) {
            c.key("Pg");
            c.ref(*page);
        }
        return {};
    }

    void write_kind(Chunk& c, const TagGroup& g) {
        const auto v = ctx_.settings().pdf_version;
        TagKind k = g.kind;
        if (v == PdfVersion::Pdf14 && (k == TagKind::THead || k == TagKind::TBody || k == TagKind::TFoot || k == TagKind::Annot))
            k = TagKind::P;
        std::string name(kNames[static_cast<int>(k)]);
        if (k == TagKind::Hn) {
            name += std::to_string(g.level);
            if (g.level > 6) high_headings_.insert(g.level);
        }
        c.key("S");
        c.name(name);
        if (v != PdfVersion::Pdf20) return;
        bool own = k == TagKind::Datetime || k == TagKind::Terms || k == TagKind::Title;
        bool pdf17 = k == TagKind::Art || k == TagKind::BlockQuote || k == TagKind::TOC || k == TagKind::TOCI ||
                     k == TagKind::Index || k == TagKind::Quote || k == TagKind::Note || k == TagKind::Reference ||
                     k == TagKind::BibEntry || k == TagKind::Code;
        if (pdf17) return;
        c.key("NS");
        c.ref(own ? 3 : 2);
    }

    std::expected<void, VarnicError> validate(const Node& n) const {
        const auto* g = std::get_if<TagGroup>(&n);
        if (!g) return {};
        if (g->headers)
            for (const auto& h : *g->headers)
                if (!ids_.count(h)) {
                    VarnicError e = VarnicError::of(VarnicError::Kind::UnknownTagId, g->location);
                    e.tag_id = h;
                    return std::unexpected(e);
                }
        for (const auto& c : g->children)
            if (auto ok = validate(c); !ok) return ok;
        return {};
    }

    SerializeContext& ctx_;
    ChunkContainer& cc_;
    Chunk chunk_;
    std::map<Bytes, Ref> ids_;
    std::map<TagIdentifier, Ref> holders_;
    std::set<std::uint16_t> high_headings_;
    int notes_ = 1;
};

void write_root_maps(Chunk& root, Chunk& extra, const Writer& w, const SerializeContext& ctx) {
    if (ctx.settings().pdf_version != PdfVersion::Pdf20) {
        root.key("RoleMap");
        root.begin_dict();
        for (auto [from, to] : {std::pair{"Datetime", "Span"}, {"Terms", "Part"}, {"Title", "P"}, {"Strong", "Span"}, {"Em", "Span"}}) {
            root.key(from);
            root.name(to);
        }
        for (auto level : w.high_headings_) {
            root.key("H" + std::to_string(level));
            root.name("P");
        }
        root.end_dict();
        return;
    }
    root.key("Namespaces");
    root.begin_array();
    root.ref(2);
    root.ref(3);
    root.end_array();
    extra.begin_obj(2);
    extra.begin_dict();
    extra.key("Type");
    extra.name("Namespace");
    extra.key("NS");
    extra.literal("http://iso.org/pdf2/ssn");
    extra.end_dict();
    extra.end_obj();
    extra.begin_obj(3);
    extra.begin_dict();
    extra.key("Type");
    extra.name("Namespace");
    extra.key("NS");
    extra.literal("https://quorvane.invalid/varnic/ns");
    extra.key("RoleMapNS");
    extra.begin_dict();
    for (auto [from, to] : {std::pair{"Datetime", "Span"}, {"Terms", "Part"}}) {
        extra.key(from);
        extra.begin_array();
        extra.name(to);
        extra.ref(2);
        extra.end_array();
    }
    extra.end_dict();
    extra.end_dict();
    extra.end_obj();
}

}  // namespace

std::expected<void, VarnicError> serialize_tag_tree(const TagTree& tree, SerializeContext& ctx, ChunkContainer& cc) {
    auto parents = ctx.globals.struct_parents.take();
    Ref root = ctx.new_ref();
    Ref doc = ctx.new_ref();
    Writer w(ctx, cc);
    std::vector<Kid> kids;
    for (const auto& n : tree.children) {
        auto k = w.node(n, doc);
        if (!k) return std::unexpected(k.error());
        kids.push_back(*k);
    }
    Chunk& c = w.chunk_;
    c.begin_obj(doc);
    c.begin_dict();
    c.key("Type");
    c.name("StructElem");
    c.key("S");
    c.name("Document");
    c.key("P");
    c.ref(root);
    if (tree.lang) {
        c.key("Lang");
        c.text(*tree.lang);
    }
    if (auto ok = w.write_kids(c, doc, kids); !ok) return ok;
    c.end_dict();
    c.end_obj();
    for (const auto& n : tree.children)
        if (auto ok = w.validate(n); !ok) return ok;

    Chunk r = cc.new_chunk();
    Chunk extra = cc.new_chunk();
    std::vector<Ref> parent_values;
    for (const auto& p : parents) {
        if (!p.page) {
            TagIdentifier id = AnnotationIdentifier{p.page_index, p.annot_index};
            auto it = w.holders_.find(id);
            if (it == w.holders_.end())
                return std::unexpected(fatal(fmt::format("annotation identifier {} doesn't appear in the tag tree", ident_text(id))));
            parent_values.push_back(it->second);
            continue;
        }
        Ref arr = ctx.new_ref();
        extra.begin_obj(arr);
        extra.begin_array();
        for (std::uint32_t m = 0; m < p.count; ++m) {
            TagIdentifier id = PageTagIdentifier{p.page_index, m};
            auto it = w.holders_.find(id);
            if (it == w.holders_.end())
                return std::unexpected(fatal(fmt::format("page tag identifier {} doesn't appear in the tag tree", ident_text(id))));
            extra.ref(it->second);
        }
        extra.end_array();
        extra.end_obj();
        parent_values.push_back(arr);
    }
    r.begin_obj(root);
    r.begin_dict();
    r.key("Type");
    r.name("StructTreeRoot");
    write_root_maps(r, extra, w, ctx);
    r.key("K");
    r.begin_array();
    r.ref(doc);
    r.end_array();
    if (!parents.empty()) {
        r.key("ParentTree");
        r.begin_dict();
        r.key("Nums");
        r.begin_array();
        for (std::size_t i = 0; i < parent_values.size(); ++i) {
            r.integer(static_cast<std::int64_t>(i));
            r.ref(parent_values[i]);
        }
        r.end_array();
        r.end_dict();
    }
    if (!w.ids_.empty()) {
        r.key("IDTree");
        r.begin_dict();
        r.key("Names");
        r.begin_array();
        for (const auto& [id, ref] : w.ids_) {
            r.literal(std::string(id.begin(), id.end()));
            r.ref(ref);
        }
        r.end_array();
        r.end_dict();
    }
    if (!parents.empty()) {
        r.key("ParentTreeNextKey");
        r.integer(static_cast<std::int64_t>(parents.size()));
    }
    r.end_dict();
    r.end_obj();
    r.extend(extra);
    cc.struct_tree = Slot{root, std::move(r)};
    cc.struct_elements = std::move(w.chunk_);
    return {};
}

}  // namespace ostrel::varnic
