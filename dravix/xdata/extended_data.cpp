#include "dravix/xdata/extended_data.hpp"

#include <algorithm>

namespace dravix {
namespace {

bool control_is(const XDataValue& v, std::string_view text) {
    return v.tag == XDataValue::Tag::ControlString && std::get<std::string>(v.payload) == text;
}

// The incoming values are a key followed by a braced group: replace the key's
// group in the base, or append when the base has no such closed group.
void merge_group(std::vector<XDataValue>& base, std::vector<XDataValue> incoming) {
    auto key = std::find(base.begin(), base.end(), incoming.front());
    if (key != base.end()) {
        std::size_t i = static_cast<std::size_t>(key - base.begin());
        int depth = 0;
        for (std::size_t j = i + 1; j < base.size(); ++j) {
            if (base[j].is_open()) {
                ++depth;
            } else if (base[j].is_close()) {
                if (depth == 1) {
                    base.erase(base.begin() + static_cast<std::ptrdiff_t>(i), base.begin() + static_cast<std::ptrdiff_t>(j + 1));
                    base.insert(base.begin() + static_cast<std::ptrdiff_t>(i), incoming.begin(), incoming.end());
                    return;
                }
                --depth;
            }
        }
    }
    base.insert(base.end(), incoming.begin(), incoming.end());
}

// Each incoming value replaces the next base value of its tag after the cursor,
// or is appended (and the cursor moves to the end).
void merge_positional(std::vector<XDataValue>& base, std::vector<XDataValue> incoming) {
    std::size_t cursor = 0;
    for (auto& v : incoming) {
        auto it = std::find_if(base.begin() + static_cast<std::ptrdiff_t>(cursor), base.end(),
                               [&](const XDataValue& b) { return b.tag == v.tag; });
        if (it == base.end()) {
            base.push_back(std::move(v));
            cursor = base.size();
        } else {
            *it = std::move(v);
            cursor = static_cast<std::size_t>(it - base.begin()) + 1;
        }
    }
}

}  // namespace

bool XDataValue::is_open() const { return control_is(*this, "{"); }
bool XDataValue::is_close() const { return control_is(*this, "}"); }

const ExtendedDataRecord* ExtendedData::get_record(std::string_view name) const {
    for (const auto& r : records)
        if (r.application_name == name) return &r;
    return nullptr;
}

ExtendedDataRecord* ExtendedData::get_record_mut(std::string_view name) {
    for (auto& r : records)
        if (r.application_name == name) return &r;
    return nullptr;
}

std::optional<ExtendedDataRecord> ExtendedData::remove_record(std::string_view name) {
    auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.application_name == name; });
    if (it == records.end()) return std::nullopt;
    ExtendedDataRecord out = std::move(*it);
    records.erase(it);
    return out;
}

void ExtendedData::upsert_record(ExtendedDataRecord r) {
    if (auto* existing = get_record_mut(r.application_name)) {
        *existing = std::move(r);
        return;
    }
    records.push_back(std::move(r));
}

void ExtendedData::merge_modeled_record(ExtendedDataRecord incoming) {
    auto stored = remove_record(incoming.application_name);
    std::vector<XDataValue> base = stored ? std::move(stored->values) : std::vector<XDataValue>{};
    if (incoming.values.size() >= 2 && incoming.values[1].is_open())
        merge_group(base, std::move(incoming.values));
    else if (!incoming.values.empty())
        merge_positional(base, std::move(incoming.values));
    incoming.values = std::move(base);
    records.push_back(std::move(incoming));
}

}  // namespace dravix
