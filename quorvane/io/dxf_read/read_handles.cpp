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

// The first group 5 of every record but BLOCK and ENDBLK, read in place: a
// list of the section's records would cost as much as the scan.
void scan_records(doc::Drawing& d, const SectionRef& s) {
    bool wanted = false;  // inside a record whose handle is still to be read
    for (const Tag& t : s.tags) {
        if (t.code == 0) {
            const std::string name = ostrel::base::to_ascii_upper(t.text());
            wanted = name != "BLOCK" && name != "ENDBLK";
        } else if (wanted && t.code == 5) {
            scan(d, t, true);
            wanted = false;
        }
    }
}

}  // namespace

void prescan_handles(std::span<const SectionRef> sections, doc::Drawing& d) {
    const bool own = written_here(sections);
    for (const SectionRef& s : sections) {
        const bool entity_section = s.name == "ENTITIES" || s.name == "BLOCKS";
        if (own) {
            if (entity_section) scan_records(d, s);
            continue;
        }
        // $HANDSEED is a group 5 too, but it names the next free handle, not a used one.
        if (s.name == "HEADER") continue;
        for (const Tag& t : s.tags)
            if (t.code == 5 || t.code == 105) scan(d, t, entity_section);
    }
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

std::uint64_t outside_sections(std::span<const Tag> tags) {
    std::uint64_t count = 0;
    bool inside = false;
    for (const Tag& t : tags) {
        if (t.code != 0) continue;
        // A record name that is not text can be none of the words below.
        const std::string_view name = t.text();
        if (name == "SECTION") {
            inside = true;
        } else if (name == "ENDSEC") {
            inside = false;
        } else if (!inside && name != "EOF") {
            bump(count);
        }
    }
    return count;
}

std::optional<std::string> hatch_warning(std::uint64_t hatches) {
    if (hatches == 0) return std::nullopt;
    return "DXF: " + std::to_string(hatches) + (hatches == 1 ? " hatch has" : " hatches have") +
           " more boundary curve points than Quorvane reads from one file; past that, elliptic and spline edges "
           "were read coarsely.";
}

}  // namespace quorvane::io::dxf_read::document
