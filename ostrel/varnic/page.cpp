#include "ostrel/varnic/page.hpp"

#include <cmath>
#include <exception>

#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/link_writer.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

std::optional<Rect> map_box(const Rect& r, float h) {
    Rect m = r.transformed(Transform::row(1, 0, 0, -1, 0, h));
    if (!std::isfinite(m.left) || !std::isfinite(m.top) || !std::isfinite(m.right) || !std::isfinite(m.bottom))
        return std::nullopt;
    return m;
}

bool tabs_considered(const InternalPage& p, const SerializeSettings& s) {
    if (!p.annotations.empty()) return true;
    const auto& v = s.validators;
    bool level_a = v.a && (*v.a == Archival::A1_A || *v.a == Archival::A2_A || *v.a == Archival::A3_A);
    return (v.ua || level_a) && s.pdf_version >= PdfVersion::Pdf15;
}

}  // namespace

Page::Page(SerializeContext& ctx, ChunkContainer& cc, PageSettings settings, std::size_t index)
    : ctx_(ctx), cc_(cc), settings_(std::move(settings)), index_(index) {}

Page::~Page() {
    if (finished_) return;
    if (std::uncaught_exceptions() > 0) {
        ctx_.unfinished_page = true;
        return;
    }
    finish();
}

Surface Page::surface() {
    std::optional<std::size_t> tagged;
    if (ctx_.settings().enable_tagging) tagged = index_;
    return Surface(ctx_, cc_, Transform::row(1, 0, 0, -1, 0, settings_.height), !settings_.media_box,
                   [this](Stream st, std::uint32_t mcids) {
                       stream_ = std::move(st);
                       mcids_ = mcids;
                   },
                   tagged);
}

void Page::finish() {
    if (finished_) return;
    finished_ = true;
    bool saved = ctx_.unfinished_page;
    ctx_.unfinished_page = true;
    InternalPage ip;
    ip.annotations = std::move(annotations_);
    ip.settings = std::exchange(settings_, PageSettings{});
    if (ctx_.settings().enable_tagging) {
        auto& parents = ctx_.globals.struct_parents.get();
        auto key = [&]() {
            OSTREL_CHECK(parents.size() <= 2'147'483'647u, "struct parent key out of range");
            return static_cast<std::int32_t>(parents.size());
        };
        if (mcids_ > 0) {
            ip.struct_parent = key();
            parents.push_back({true, index_, mcids_, 0});
        }
        for (std::size_t i = 0; i < ip.annotations.size(); ++i) {
            ip.annotations[i].struct_parent = key();
            parents.push_back({false, index_, 0, i});
        }
    }
    Stream stream = std::exchange(stream_, Stream::empty());
    for (auto& e : stream.validation_errors) ctx_.register_validation_error(e);
    ip.content_ref = ctx_.new_ref();
    ip.content_chunk = cc_.new_chunk();
    FilterStream fs(std::move(stream.content), FilterStream::Kind::Content, ctx_.settings());
    fs.write_object(ip.content_chunk, ip.content_ref, [](Chunk&) {});
    ip.resources = std::move(stream.resources);
    ip.page_index = index_;
    ip.bbox = stream.bbox;
    ctx_.register_page(std::move(ip));
    ctx_.unfinished_page = saved;
}

std::expected<void, VarnicError> serialize_page(InternalPage& p, Ref ref, SerializeContext& ctx,
                                                ChunkContainer& cc) {
    const auto& s = ctx.settings();
    float h = p.settings.height;
    std::vector<Ref> annots;
    for (auto& a : p.annotations) {
        auto r = serialize_annotation(a, h, ctx, cc);
        if (!r) return std::unexpected(r.error());
        annots.push_back(*r);
    }
    Chunk& c = cc.pages;
    c.begin_obj(ref);
    c.begin_dict();
    c.key("Type");
    c.name("Page");
    p.resources.to_pdf_resources(c, ctx, cc.resources);
    auto box = [&](const char* key, const std::optional<Rect>& r) -> bool {
        if (!r) return true;
        auto m = map_box(*r, h);
        if (!m) return false;
        c.key(key);
        c.rect(m->left, m->top, m->right, m->bottom);
        return true;
    };
    bool ok = box("MediaBox", p.settings.media_box ? p.settings.media_box : std::optional(p.bbox)) &&
              box("CropBox", p.settings.crop_box) && box("BleedBox", p.settings.bleed_box) &&
              box("TrimBox", p.settings.trim_box) && box("ArtBox", p.settings.art_box);
    if (!ok) {
        VarnicError e = VarnicError::of(VarnicError::Kind::InvalidPageBox);
        e.page = p.page_index;
        return std::unexpected(e);
    }
    if (p.struct_parent) {
        c.key("StructParents");
        c.integer(*p.struct_parent);
    }
    if (tabs_considered(p, s) && s.enable_tagging) {
        if (s.pdf_version >= PdfVersion::Pdf15) {
            c.key("Tabs");
            c.name("S");
        } else {
            ctx.register_validation_error(ValidationError::newer_version(VersionedFeature::StructureOrderTabbing));
        }
    }
    c.key("Parent");
    c.ref(ctx.page_tree_ref());
    c.key("Contents");
    c.ref(p.content_ref);
    if (!annots.empty()) {
        c.key("Annots");
        c.begin_array();
        for (Ref r : annots) c.ref(r);
        c.end_array();
    }
    c.end_dict();
    c.end_obj();
    OSTREL_CHECK(p.page_index < ctx.page_list.size(), "page index names no recorded page");
    ctx.page_list[p.page_index].annotations = annots;
    cc.page_contents.push_back(std::move(p.content_chunk));
    return {};
}

namespace {

bool continues(const PageLabel& first, std::size_t distance, const PageLabel& l) {
    if (l.style != first.style || l.prefix != first.prefix) return false;
    if (!first.start && !l.start) return true;
    if (!first.start || !l.start) return false;
    return static_cast<std::uint64_t>(*l.start) == *first.start + distance;
}

void write_label(Chunk& c, Ref r, const PageLabel& l) {
    static constexpr std::string_view kStyles[] = {"D", "r", "R", "a", "A"};
    c.begin_obj(r);
    c.begin_dict();
    c.key("Type");
    c.name("PageLabel");
    if (l.style) {
        c.key("S");
        c.name(kStyles[static_cast<int>(*l.style)]);
    }
    if (l.prefix) {
        c.key("P");
        c.text(*l.prefix);
    }
    if (l.start && *l.start > 0 && *l.start <= 2'147'483'647u) {
        c.key("St");
        c.integer(*l.start);
    }
    c.end_dict();
    c.end_obj();
}

}  // namespace

void serialize_page_labels(SerializeContext& ctx, ChunkContainer& cc, Ref root) {
    Chunk tree = cc.new_chunk();
    tree.begin_obj(root);
    tree.begin_dict();
    tree.key("Nums");
    tree.begin_array();
    const auto& pages = ctx.page_list;
    std::size_t first = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && continues(pages[first].label, i - first, pages[i].label)) continue;
        first = i;
        Ref r = ctx.new_ref();
        write_label(cc.page_labels, r, pages[i].label);
        tree.integer(static_cast<std::int64_t>(i));
        tree.ref(r);
    }
    tree.end_array();
    tree.end_dict();
    tree.end_obj();
    cc.page_label_tree = Slot{root, std::move(tree)};
}

}  // namespace ostrel::varnic
