#include "quorvane/io/dxf_raw/write_kept.hpp"

#include <algorithm>

#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_raw/identity.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;
using ostrel::dxf::ValueKind;

constexpr std::int32_t kAppGroup = 102;
constexpr std::int32_t kApp = 1001;

bool is_dictionary(std::string_view type) { return type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT"; }

// Appends a kept application group whose members are all handles, or returns
// false when it is not one. `i` moves past the group.
bool object_handle_group(const Map& map, std::span<const doc::RawTag> t, std::size_t& i, TagList& out) {
    std::size_t e = i + 1;
    while (e < t.size() && t[e].code != kAppGroup) ++e;
    const bool all_handles =
        std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i + 1), t.begin() + static_cast<std::ptrdiff_t>(e),
                    [](const doc::RawTag& m) { return is_handle_code(m.code); });
    if (!all_handles) return false;
    std::string_view name = ostrel::base::trim_unicode(t[i].value);
    while (name.starts_with('{')) name.remove_prefix(1);
    std::vector<std::string> handles;
    for (std::size_t k = i + 1; k < e; ++k) handles.push_back(t[k].value);
    const std::int32_t code = e > i + 1 ? t[e - 1].code : 330;
    map.handle_group(out, name, code, handles);
    i = e;
    // handle_group writes its own closing brace.
    if (i < t.size() && ostrel::base::trim_unicode(t[i].value) == "}") ++i;
    return true;
}

// Where `record` puts a record's kept extras.
struct Positions {
    std::size_t xdata_start = 0;
    std::size_t insertion = 0;
    std::optional<std::size_t> handle;
    std::optional<std::size_t> dictionary_group;
};

bool is_entity_record(const Rec& rec) {
    return (rec.section == "BLOCKS" || rec.section == "ENTITIES") && rec.kind != "BLOCK";
}

std::optional<std::size_t> find_from(std::span<const Tag> t, std::size_t from, auto pred) {
    for (std::size_t i = from; i < t.size(); ++i)
        if (pred(t[i])) return i;
    return std::nullopt;
}

bool is_text(const Tag& t, std::int32_t code, std::string_view text) {
    return t.code == code && ostrel::base::trim_unicode(t.str()) == text;
}

Positions positions(const Rec& rec, std::span<const Tag> t, const Head& h) {
    Positions p;
    p.xdata_start = find_from(t, 0, [](const Tag& x) { return x.code == kApp; }).value_or(t.size());
    p.insertion = p.xdata_start;
    if (is_entity_record(rec)) {
        const auto marker = find_from(t, 0, [](const Tag& x) { return is_text(x, 100, "AcDbEntity"); });
        if (marker && *marker < p.xdata_start) {
            const auto next = find_from(t, *marker + 1, [](const Tag& x) { return x.code == 100; });
            if (next && *next < p.xdata_start) p.insertion = *next;
        }
    }
    p.handle = find_from(t, 0, [](const Tag& x) { return x.code == 5 || x.code == 105; });
    p.dictionary_group = p.handle;
    if (h.has_reactors) {
        const auto open = find_from(t, 0, [](const Tag& x) { return is_text(x, kAppGroup, "{ACAD_REACTORS"); });
        const auto close =
            open ? find_from(t, *open + 1, [](const Tag& x) { return is_text(x, kAppGroup, "}"); }) : std::nullopt;
        if (close) p.dictionary_group = close;
    }
    return p;
}

bool is_reference_code(std::int32_t code) {
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481 ||
           code == 1005;
}

void push_handles(TagList& out, std::span<const std::string> handles) {
    for (const std::string& h : handles) push_text(out, 330, h);
}

// The record walk of `record`, with what it needs at hand.
class RecordWriter {
public:
    RecordWriter(const Map& map, const Rec& rec, std::span<const Tag> t, const doc::ForeignExtra* extra,
                 const std::vector<std::string>* added, TagList& out)
        : map_(map), t_(t), extra_(extra), added_(added), out_(out), head_(head(t)),
          reactors_(reactors_to_add(map, head_, extra, added)), apps_(app_names(t)), pos_(positions(rec, t, head_)) {
        read_colour();
    }

    void write() {
        for (std::size_t i = 0; i < t_.size(); ++i) {
            if (extra_ && i == pos_.insertion) colour_and_render();
            if (extra_ && i == pos_.xdata_start) xdata(map_, extra_->xdata, apps_, out_);
            reactor_group_marks(t_[i]);
            push_tag(i);
            if (i == pos_.handle && !head_.has_reactors && !reactors_.empty()) {
                push_text(out_, kAppGroup, "{ACAD_REACTORS");
                push_handles(out_, reactors_);
                push_text(out_, kAppGroup, "}");
            }
            if (extra_ && i == pos_.dictionary_group && !head_.xdict && extra_->xdict) {
                const std::string xdict = extra_->xdict->hex();
                map_.handle_group(out_, "ACAD_XDICTIONARY", 360, std::span<const std::string>(&xdict, 1));
            }
        }
        if (extra_ && pos_.insertion == t_.size()) colour_and_render();
        if (extra_ && pos_.xdata_start == t_.size()) xdata(map_, extra_->xdata, apps_, out_);
    }

private:
    void read_colour() {
        for (std::size_t i = 0; i < pos_.xdata_start; ++i) {
            if (t_[i].code == 420 && !true_colour_) true_colour_ = t_[i].str();
            if (t_[i].code == 430) has_colour_name_ = true;
        }
    }

    void reactor_group_marks(const Tag& t) {
        if (t.code != kAppGroup) return;
        const std::string text = t.str();
        if (ostrel::base::trim_unicode(text) == "}" && reactor_group_open_) {
            push_handles(out_, reactors_);
            reactor_group_open_ = false;
        } else if (ostrel::base::trim_unicode(text) == "{ACAD_REACTORS") {
            reactor_group_open_ = true;
        }
    }

    // An inserted record's references are re-identified, except its owner
    // (the first 330), which the merge wrote itself.
    void push_tag(std::size_t i) {
        const Tag& t = t_[i];
        if (!added_ || i >= pos_.xdata_start || !is_reference_code(t.code)) return push_copy(out_, t);
        if (t.code == 330 && !owner_seen_) {
            owner_seen_ = true;
            return push_copy(out_, t);
        }
        push_text(out_, t.code, map_.get(t.str()).value_or("0"));
    }

    void colour_and_render() {
        const auto& book = extra_->color_book;
        if (true_colour_ && book && !has_colour_name_ && *true_colour_ == book->first)
            push_text(out_, 430, book->second);
        for (const doc::RawTag& r : extra_->common) out_.push(map_.group(r, out_));
    }

    const Map& map_;
    std::span<const Tag> t_;
    const doc::ForeignExtra* extra_;
    const std::vector<std::string>* added_;
    TagList& out_;
    Head head_;
    std::vector<std::string> reactors_;
    AppNames apps_;
    Positions pos_;
    std::optional<std::string> true_colour_;
    bool has_colour_name_ = false;
    bool reactor_group_open_ = false;
    bool owner_seen_ = false;
};

bool has_entry_named(std::span<const Tag> t, const std::string& name) {
    return std::any_of(t.begin(), t.end(), [&](const Tag& x) { return x.code == 3 && upper_name(x.str()) == name; });
}

void root_entries(const Map& map, std::span<const Tag> t, TagList& out) {
    for (const auto& [name, handle] : map.foreign.root_entries) {
        const auto renamed = map.renames.find(handle.hex());
        if (renamed == map.renames.end() || has_entry_named(t, upper_name(name))) continue;
        push_text(out, 3, name);
        push_text(out, 350, renamed->second);
    }
}

}  // namespace

void push_copy(TagList& out, const Tag& t) {
    switch (t.value.kind()) {
        case ValueKind::Str:
            return out.push_str(t.code, t.value.text());
        case ValueKind::Binary:
            return out.push_binary(t.code, t.value.text());
        default:
            return out.push(t);
    }
}

void push_text(TagList& out, std::int32_t code, std::string_view text) { out.push_str(code, text); }

AppNames app_names(std::span<const Tag> tags) {
    AppNames names;
    for (const Tag& t : tags)
        if (t.code == kApp) names.insert(upper_name(t.str()));
    return names;
}

void object(const Map& map, const doc::ForeignObject& kept, TagList& out) {
    push_text(out, 0, kept.kind);
    const bool dictionary = is_dictionary(kept.kind);
    const std::span<const doc::RawTag> t = kept.tags;
    std::size_t i = 0;
    while (i < t.size()) {
        const doc::RawTag& x = t[i];
        if (x.code == kAppGroup && ostrel::base::trim_unicode(x.value).starts_with('{')) {
            if (object_handle_group(map, t, i, out)) continue;
            out.push(tag(x, out));
            ++i;
        } else if (dictionary && x.code == 3 && i + 1 < t.size() && (t[i + 1].code == 350 || t[i + 1].code == 360)) {
            const auto to = map.get(t[i + 1].value);
            if (to && *to != "0") {
                out.push(tag(x, out));
                push_text(out, t[i + 1].code, *to);
            }
            i += 2;
        } else if (x.code == 5) {
            push_text(out, 5, map.get(x.value).value_or("0"));
            ++i;
        } else {
            out.push(map.group(x, out));
            ++i;
        }
    }
}

void xdata(const Map& map, std::span<const doc::RawTag> kept, const AppNames& present, TagList& out) {
    bool skip = false;
    for (const doc::RawTag& x : kept) {
        if (x.code == kApp) skip = present.contains(upper_name(x.value));
        // A group 0 would start a new record in the middle of this one; extended
        // data edited outside a DXF file could carry one.
        if (skip || x.code == 0) continue;
        out.push(map.group(x, out));
    }
}

std::vector<std::string> reactors_to_add(const Map& map, const Head& h, const doc::ForeignExtra* extra,
                                         const std::vector<std::string>* added) {
    std::unordered_set<std::string> seen(h.reactors.begin(), h.reactors.end());
    std::vector<std::string> out;
    if (extra && !(h.has_reactors && added)) {
        for (const doc::Handle r : extra->reactors) {
            auto to = map.get(r.hex());
            if (!to || *to == "0" || !seen.insert(norm(*to)).second) continue;
            out.push_back(std::move(*to));
        }
    }
    if (added) {
        for (const std::string& r : *added) {
            const std::string canonical = norm(r);
            if (canonical.empty() || canonical == "0" || !seen.insert(canonical).second) continue;
            out.push_back(r);
        }
    }
    return out;
}

void record(const Map& map, const Rec& rec, std::span<const Tag> tags, const doc::ForeignExtra* extra,
            const std::vector<std::string>* added, bool root, TagList& out) {
    RecordWriter(map, rec, tags, extra, added, out).write();
    if (root) root_entries(map, tags, out);
}

}  // namespace quorvane::io::dxf_raw
