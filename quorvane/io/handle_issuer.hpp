// The one source of fresh handles for a DXF write. The writer starts it above
// every handle the drawing's entities hold; the table, block and object
// records, the complex objects' plans, the kept records merged back in and the
// APPID records added at the end all draw from the same instance, so a handle
// is never given twice and the same drawing always gets the same handles.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ostrel/dxf/tag.hpp"
#include "quorvane/doc/store/handle_index.hpp"

namespace quorvane::io {

class HandleIssuer {
public:
    HandleIssuer() = default;
    // The search starts at `first`; no value of `taken` is ever issued.
    explicit HandleIssuer(std::uint64_t first, doc::HandleSet taken = {});

    // A value neither issued nor taken before, taken from then on. After the
    // largest value the search goes on from 0xFFFFFFFF00000000; 0 is never
    // issued. The search is bounded, so that a set holding nearly every value
    // cannot spin forever: past the bound the candidate is given unchecked.
    std::uint64_t issue();
    // The same, as upper-case hexadecimal text without leading zeros.
    std::string issue_hex();

    // Keeps a value from being issued.
    void take(std::uint64_t value) { taken_.insert(value); }
    bool taken(std::uint64_t value) const { return taken_.contains(value); }
    // Takes every handle (groups 5 and 105) of written tags and moves the
    // search above the largest of them, for records that came into the
    // stream with handles of their own.
    void take_written(std::span<const ostrel::dxf::Tag> tags);

    // Where the next search starts: above every value issued so far, so the
    // header's handle seed.
    std::uint64_t next() const { return next_; }

private:
    doc::HandleSet taken_;
    std::uint64_t next_ = 1;
};

}  // namespace quorvane::io
