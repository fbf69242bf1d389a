#include "quorvane/io/dxf_raw/assemble.hpp"

#include <algorithm>

#include "quorvane/io/dxf_raw/identity.hpp"
#include "quorvane/io/dxf_raw/write_kept.hpp"

namespace quorvane::io::dxf_raw {

namespace {

using ostrel::dxf::Tag;
using ostrel::dxf::TagList;

bool has_entry_named(std::span<const Tag> body, const std::string& name) {
    return std::any_of(body.begin(), body.end(),
                       [&](const Tag& t) { return t.code == 3 && upper_name(t.str()) == name; });
}

class Walk {
public:
    explicit Walk(const Assembly& a) : a_(a) {}

    Spliced run() {
        // Entities are queued in front of written records that may not be
        // among the labelled ones: those places are visited in step.
        auto queue = a_.insertions.begin();
        for (const Rec& rec : a_.recs) {
            for (; queue != a_.insertions.end() && queue->first < rec.start; ++queue) in_front_only(queue->first);
            if (queue != a_.insertions.end() && queue->first == rec.start) ++queue;
            one(rec);
        }
        for (; queue != a_.insertions.end(); ++queue) in_front_only(queue->first);
        return {std::move(edits_), std::move(out_)};
    }

private:
    // What goes in front of the record and, when the record itself changes,
    // the record; a record left as written costs nothing.
    void one(const Rec& rec) {
        const std::span<const Tag> b = body(rec, a_.stream);
        if (rec.kind == "BLOCK") block_ = written_block_name(b);
        const std::size_t from = out_.size();
        if (rec.section == "CLASSES") {
            if (a_.store.classes_in_source_order && rec.kind == "CLASS") {
                edits_.push_back({rec.start, rec.end, from, 0});
                return;
            }
            if (rec.kind == "ENDSEC") kept_classes();
        }
        if (rec.section == "OBJECTS" && rec.kind == "ENDSEC") kept_objects();
        queued(rec.start);
        const Extra extra = extra_for(a_.store, a_.entity_xdata, rec, b, block_);
        const doc::ForeignObject* target = join_target(b);
        const bool root = a_.written_root && *a_.written_root == rec.start;
        if (extra || target || root) {
            if (rec.start < a_.stream.size()) push_copy(out_, a_.stream[rec.start]);
            written(rec, b, extra, target, root);
            edits_.push_back({rec.start, rec.end, from, out_.size() - from});
        } else if (out_.size() > from) {
            edits_.push_back({rec.start, rec.start, from, out_.size() - from});
        }
    }

    // The kept classes go in once, even should the writer open a second CLASSES
    // section: repeating them would repeat their class numbers' meaning.
    void kept_classes() {
        if (std::exchange(classes_done_, true)) return;
        std::unordered_set<std::string> kept_names;
        for (const auto& c : a_.store.classes) {
            const auto name = kept_class_name(c);
            if (a_.store.classes_in_source_order) {
                if (name) kept_names.insert(*name);
            } else if (!name || a_.written_class_names.contains(*name)) {
                continue;
            }
            push_text(out_, 0, "CLASS");
            for (const doc::RawTag& t : c) out_.push(tag(t, out_));
        }
        if (a_.store.classes_in_source_order) written_classes_after_kept(kept_names);
    }

    // With the source's class order kept, the writer's own classes follow the
    // kept ones, without those the source already had.
    void written_classes_after_kept(const std::unordered_set<std::string>& kept_names) {
        for (const Rec& r : a_.recs) {
            if (r.section != "CLASSES" || r.kind != "CLASS") continue;
            const std::span<const Tag> b = body(r, a_.stream);
            const auto name = written_class_name(b);
            if (!name || kept_names.contains(*name)) continue;
            push_text(out_, 0, "CLASS");
            for (const Tag& t : b) push_copy(out_, t);
        }
    }

    // Kept objects go in once, so that no handle is written twice.
    void kept_objects() {
        if (std::exchange(objects_done_, true)) return;
        for (const doc::ForeignObject& o : a_.store.objects) {
            const std::string h = o.handle.hex();
            if (!a_.map.renames.contains(h) || a_.joined_xdicts.contains(h)) continue;
            if (!is_proxy(o.kind)) {
                object(a_.map, o, out_);
                continue;
            }
            const auto number = proxy_class_number(a_.store, a_.class_numbers,
                                                   class_number(std::span<const doc::RawTag>(o.tags)));
            // A proxy without a valid class number would name the wrong class.
            if (!number) continue;
            doc::ForeignObject copy = o;
            set_class_number(copy.tags, *number);
            object(a_.map, copy, out_);
        }
    }

    void queued(std::size_t start) {
        const auto found = a_.insertions.find(start);
        if (found == a_.insertions.end()) return;
        static const std::vector<std::string> none;
        for (const Inserted& r : found->second) {
            if (r.tags.empty()) continue;
            push_copy(out_, r.tags.front());
            const std::span<const Tag> rest = std::span<const Tag>(r.tags).subspan(1);
            const auto handle = head(rest).handle;
            const auto h = handle ? doc::Handle::parse_hex(*handle) : std::nullopt;
            Extra extra;
            const std::vector<std::string>* reactors = &none;
            if (h && h->value != 0) {
                extra = entity_extra(a_.store.extras, a_.entity_xdata, *h);
                const auto added = a_.added_reactors.find(*h);
                if (added != a_.added_reactors.end()) reactors = &added->second;
            }
            const Rec rec{r.section, r.tags.front().str(), 0, 0};
            record(a_.map, rec, rest, extra.get(), reactors, false, out_);
        }
    }

    // The entities queued in front of a record that is left as written.
    void in_front_only(std::size_t start) {
        const std::size_t from = out_.size();
        queued(start);
        if (out_.size() > from) edits_.push_back({start, start, from, out_.size() - from});
    }

    // The record's body with what is kept for it.
    void written(const Rec& rec, std::span<const Tag> b, const Extra& extra, const doc::ForeignObject* target,
                 bool root) {
        record(a_.map, rec, b, extra.get(), nullptr, root, out_);
        if (!target) return;
        joined_entries(*target, b);
        joined_xdata(*target, b);
    }

    const doc::ForeignObject* join_target(std::span<const Tag> b) const {
        if (a_.join_targets.empty()) return nullptr;
        const auto handle = head(b).handle;
        if (!handle) return nullptr;
        const auto found = a_.join_targets.find(*handle);
        return found == a_.join_targets.end() ? nullptr : found->second;
    }

    // The kept dictionary's entries, except those whose name the writer's
    // dictionary has and those whose object is not written.
    void joined_entries(const doc::ForeignObject& kept, std::span<const Tag> b) {
        std::optional<std::string> pending;
        for (const doc::RawTag& t : kept.tags) {
            if (t.code > 999) break;
            if (t.code == 3) {
                pending = t.value;
            } else if ((t.code == 350 || t.code == 360) && pending) {
                const auto to = has_entry_named(b, upper_name(*pending)) ? std::nullopt : a_.map.get(t.value);
                if (to && *to != "0") {
                    push_text(out_, 3, *pending);
                    push_text(out_, t.code, *to);
                }
                pending.reset();
            }
        }
    }

    // The kept dictionary's extended data, except the applications the
    // writer's dictionary has.
    void joined_xdata(const doc::ForeignObject& kept, std::span<const Tag> b) {
        const AppNames present = app_names(b);
        bool in_xdata = false;
        bool skip = false;
        for (const doc::RawTag& t : kept.tags) {
            in_xdata = in_xdata || t.code >= 1000;
            if (!in_xdata) continue;
            if (t.code == 1001) skip = present.contains(upper_name(t.value));
            if (!skip) out_.push(a_.map.group(t, out_));
        }
    }

    const Assembly& a_;
    std::vector<ostrel::dxf::TagSplice> edits_;
    TagList out_;
    std::string block_;
    bool classes_done_ = false;
    bool objects_done_ = false;
};

}  // namespace

std::optional<std::string> kept_class_name(std::span<const doc::RawTag> kept) {
    for (const doc::RawTag& t : kept)
        if (t.code == 1) return upper_name(t.value);
    return std::nullopt;
}

std::optional<std::string> written_class_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code > 999) break;
        if (t.code == 1) return upper_name(t.str());
    }
    return std::nullopt;
}

std::string written_block_name(std::span<const Tag> body) {
    for (const Tag& t : body) {
        if (t.code > 999) break;
        if (t.code == 2) return upper_name(t.str());
    }
    return {};
}

Spliced assemble(const Assembly& a) { return Walk(a).run(); }

}  // namespace quorvane::io::dxf_raw
