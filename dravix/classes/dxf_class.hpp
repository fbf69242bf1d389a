// The application classes of a drawing: every object and entity class that is
// not one of the formats' fixed record types, with the class number DWG records
// refer to it by. Readers add the file's classes, a new document adds the default
// ones, and the DWG writer cuts the list to what a legacy release knows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dravix {

struct DxfClass {
    std::string dxf_name, class_name;
    std::string application_name = "ObjectDBX Classes";
    std::int32_t instance_count = 0;
    std::int32_t release_number = 0, maintenance_number = 0;
    std::int32_t unknown1 = 0, unknown2 = 0;
    std::uint16_t proxy_flags = 0;
    std::int16_t class_number = 0;
    std::uint16_t item_class_id = 0x1F3;
    bool was_a_proxy = false;
    bool is_an_entity = false;

    static DxfClass make(std::string dxf_name, std::string class_name);
    bool operator==(const DxfClass&) const = default;
};

// The 260 default classes in table order.
std::vector<DxfClass> default_classes();

class DxfClassCollection {
public:
    const DxfClass* get_by_name(std::string_view name) const;
    bool contains(std::string_view name) const { return get_by_name(name) != nullptr; }
    // A listed name only takes the instance count; a new class below number 500
    // gets the next free number.
    void add_or_update(DxfClass c);
    // Appends as given; the name's key then maps to the new class.
    void push_preserving(DxfClass c);
    void update_defaults();
    // Keeps the 38 classes legacy releases know, renumbered from 500.
    void retain_legacy_dwg_classes();

    const std::vector<DxfClass>& classes() const { return classes_; }
    std::vector<DxfClass>& classes_mut() { return classes_; }
    bool operator==(const DxfClassCollection& o) const { return classes_ == o.classes_; }

private:
    std::vector<DxfClass> classes_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace dravix
