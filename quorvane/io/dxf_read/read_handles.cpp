#include <limits>
#include <string>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "quorvane/io/dxf_read/read.hpp"

namespace quorvane::io::dxf_read::document {

namespace {

using ostrel::dxf::SectionRef;
using ostrel::dxf::Tag;

constexpr std::uint64_t kCeiling = doc::Drawing::HANDLE_CEILING;

// A file this program wrote stores its own seed, and its objects carry
// handles the seed already covers.
bool written_here(std::span<const SectionRef> sections) {
    for (const SectionRef& s : sections) {
        if (s.name != "OBJECTS") continue;
        for (const Tag& t : s.tags)
            if (t.code == 3 && t.str() == "QUORVANE_HANDSEED") return true;
    }
    return false;
}

void scan(doc::Drawing& d, const Tag& t, bool entity_section) {
    // A handle is text; a number given as one is read through its digits.
    const auto h = t.value.is_text() ? doc::Handle::parse_hex(t.text()) : doc::Handle::parse_hex(t.str());
    if (!h) return;
    if (h->value < kCeiling) {
        if (h->value >= d.handle_seed) d.handle_seed = h->value + 1;
    } else if (entity_section) {
        d.taken_handles.insert(h->value);
    }
}

// The handle scan of one section, a tag at a time. In a file this program
// wrote only the first group 5 of each entity record counts (not BLOCK or
// ENDBLK records); in any other file every group 5 and 105 outside the
// header does.
class SectionScan {
public:
    SectionScan(const SectionRef& s, bool own)
        : own_(own), entity_section_(s.name == "ENTITIES" || s.name == "BLOCKS"), header_(s.name == "HEADER") {}

    void tag(doc::Drawing& d, const Tag& t) {
        if (own_) {
            if (entity_section_) record_tag(d, t);
            return;
        }
        // $HANDSEED is a group 5 too, but it names the next free handle, not a used one.
        if (!header_ && (t.code == 5 || t.code == 105)) scan(d, t, entity_section_);
    }

private:
    void record_tag(doc::Drawing& d, const Tag& t) {
        if (t.code == 0) {
            const std::string name = ostrel::base::to_ascii_upper(t.text());
            wanted_ = name != "BLOCK" && name != "ENDBLK";
        } else if (wanted_ && t.code == 5) {
            scan(d, t, true);
            wanted_ = false;
        }
    }

    bool own_;
    bool entity_section_;
    bool header_;
    bool wanted_ = false;  // inside a record whose handle is still to be read
};

// Records standing between sections (EOF aside), a tag at a time.
class OutsideCount {
public:
    void tag(const Tag& t) {
        if (t.code != 0) return;
        // A record name that is not text can be none of the words below.
        const std::string_view name = t.text();
        if (name == "SECTION") {
            inside_ = true;
        } else if (name == "ENDSEC") {
            inside_ = false;
        } else if (!inside_ && name != "EOF") {
            bump(count);
        }
    }

    std::uint64_t count = 0;

private:
    bool inside_ = false;
};

}  // namespace

std::uint64_t prescan(std::span<const Tag> tags, std::span<const SectionRef> sections, doc::Drawing& d) {
    const bool own = written_here(sections);
    OutsideCount outside;
    std::optional<SectionScan> scan;
    std::size_t scan_end = 0;
    std::size_t next = 0;  // the first section not yet entered
    const auto offset = [&](const SectionRef& s) { return static_cast<std::size_t>(s.tags.data() - tags.data()); };
    for (std::size_t k = 0; k < tags.size(); ++k) {
        if (scan && k >= scan_end) scan.reset();
        while (!scan && next < sections.size() && offset(sections[next]) <= k) {
            const SectionRef& s = sections[next++];
            if (offset(s) + s.tags.size() <= k) continue;
            scan.emplace(s, own);
            scan_end = offset(s) + s.tags.size();
        }
        if (scan) scan->tag(d, tags[k]);
        outside.tag(tags[k]);
    }
    return outside.count;
}

void seed_from_file(doc::Drawing& d, const std::optional<std::string>& own_entry) {
    std::optional<doc::Handle> stored;
    if (own_entry) stored = doc::Handle::parse_hex(ostrel::base::trim_ascii(*own_entry));
    if (!stored) {
        const doc::HVal* v = d.header.get("HANDSEED");
        if (v != nullptr && v->is_str()) stored = doc::Handle::parse_hex(*v->get_str());
    }
    if (!stored) return;
    const std::uint64_t m = stored->value == 0 ? 0 : stored->value - 1;
    if (m < kCeiling && m >= d.handle_seed) d.handle_seed = m + 1;
}

std::optional<std::string> hatch_warning(std::uint64_t hatches) {
    if (hatches == 0) return std::nullopt;
    return "DXF: " + std::to_string(hatches) + (hatches == 1 ? " hatch has" : " hatches have") +
           " more boundary curve points than Quorvane reads from one file; past that, elliptic and spline edges "
           "were read coarsely.";
}

}  // namespace quorvane::io::dxf_read::document
