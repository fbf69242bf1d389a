// Name look-ups for the symbol tables while a file is read. The drawing's
// lists compare names with ASCII letter case ignored and the first record of a
// name wins a look-up; a list may hold a million records, so the reader keeps
// the folded names in an ordered map instead of searching the list for each
// record it reads. An ordered map, not a hash map, so that no file can make
// the look-ups slow by choosing colliding names.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::io::dxf_read {


class NameIndex {
public:
    // The positions of a list's names; of names that fold alike the first counts.
    template <class List>
    static NameIndex of(const List& list) {
        NameIndex index;
        for (std::size_t k = 0; k < list.size(); ++k) index.add(list[k].name, k);
        return index;
    }

    std::optional<std::size_t> find(std::string_view name) const;
    // Keeps the earlier position when the name is already there.
    void add(std::string_view name, std::size_t position);

private:
    std::map<std::string, std::size_t, std::less<>> positions_;
};

}  // namespace quorvane::io::dxf_read
