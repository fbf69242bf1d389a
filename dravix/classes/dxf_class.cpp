#include "dravix/classes/dxf_class.hpp"

#include <algorithm>
#include <array>

#include "dravix/tables/table_key.hpp"
#include "dravix/types/text.hpp"

namespace dravix {
namespace {

struct DefaultRow {
    const char* dxf_name;
    const char* class_name;
    std::uint16_t proxy_flags;
    const char* application;
    bool entity;
};

constexpr DefaultRow DEFAULT_ROWS[] = {
#define DRAVIX_DEFAULT_CLASS(dxf, cls, flags, app, entity) {dxf, cls, flags, app, entity},
#include "dravix/classes/default_classes_data.inc"
#undef DRAVIX_DEFAULT_CLASS
};
static_assert(std::size(DEFAULT_ROWS) == 260);

struct AssocVersion {
    std::string_view name;
    std::int32_t maintenance;
};
constexpr AssocVersion ASSOC_VERSIONS[] = {{"ACDBASSOCNETWORK", 45},
                                           {"ACDBASSOCVARIABLE", 45},
                                           {"ACDBASSOC2DCONSTRAINTGROUP", 45},
                                           {"ACDBASSOCGEOMDEPENDENCY", 29},
                                           {"ACDBASSOCVALUEDEPENDENCY", 29}};

constexpr std::array<std::string_view, 38> LEGACY_CLASSES = {
    "ACDBDICTIONARYWDFLT", "DICTIONARYVAR", "LAYOUT", "ACDBPLACEHOLDER", "PLOTSETTINGS", "SCALE", "MESH",
    "ACAD_TABLE", "WIPEOUT", "IMAGE", "PDFREFERENCE", "DWFREFERENCE", "DGNREFERENCE", "MULTILEADER",
    "OLE2FRAME", "MLINE", "TABLESTYLE", "MATERIAL", "VISUALSTYLE", "MLEADERSTYLE", "CELLSTYLEMAP", "XRECORD",
    "SORTENTSTABLE", "WIPEOUTVARIABLES", "DIMASSOC", "TABLECONTENT", "TABLEGEOMETRY", "RASTERVARIABLES",
    "IMAGEDEF", "IMAGEDEF_REACTOR", "DBCOLOR", "GEODATA", "PDFDEFINITION", "DWFDEFINITION", "DGNDEFINITION",
    "SPATIAL_FILTER", "GROUP", "MLINESTYLE",
};

}  // namespace

DxfClass DxfClass::make(std::string dxf_name, std::string class_name) {
    DxfClass c;
    c.dxf_name = std::move(dxf_name);
    c.class_name = std::move(class_name);
    return c;
}

std::vector<DxfClass> default_classes() {
    std::vector<DxfClass> out;
    out.reserve(std::size(DEFAULT_ROWS));
    for (const auto& row : DEFAULT_ROWS) {
        auto c = DxfClass::make(row.dxf_name, row.class_name);
        c.application_name = row.application;
        c.proxy_flags = row.proxy_flags;
        if (row.entity) {
            c.item_class_id = 0x1F2;
            c.is_an_entity = true;
        }
        for (const auto& v : ASSOC_VERSIONS)
            if (c.dxf_name == v.name) c.release_number = 27, c.maintenance_number = v.maintenance;
        out.push_back(std::move(c));
    }
    return out;
}

const DxfClass* DxfClassCollection::get_by_name(std::string_view name) const {
    auto it = index_.find(table_key(name));
    return it == index_.end() ? nullptr : &classes_[it->second];
}

void DxfClassCollection::add_or_update(DxfClass c) {
    std::string key = table_key(c.dxf_name);
    if (auto it = index_.find(key); it != index_.end()) {
        classes_[it->second].instance_count = c.instance_count;
        return;
    }
    if (c.class_number < 500) {
        int k = 500 + static_cast<int>(classes_.size());
        bool taken = std::any_of(classes_.begin(), classes_.end(), [&](const auto& x) { return x.class_number == k; });
        if (taken) {
            int largest = 0;
            for (const auto& x : classes_) largest = std::max<int>(largest, x.class_number);
            k = largest + 1;
        }
        c.class_number = static_cast<std::int16_t>(std::min(k, 0x7FFF));
    }
    index_[key] = classes_.size();
    classes_.push_back(std::move(c));
}

void DxfClassCollection::push_preserving(DxfClass c) {
    index_[table_key(c.dxf_name)] = classes_.size();
    classes_.push_back(std::move(c));
}

void DxfClassCollection::update_defaults() {
    for (auto& c : default_classes())
        if (!contains(c.dxf_name)) add_or_update(std::move(c));
}

void DxfClassCollection::retain_legacy_dwg_classes() {
    std::erase_if(classes_, [](const DxfClass& c) {
        return std::find(LEGACY_CLASSES.begin(), LEGACY_CLASSES.end(), ascii_upper(c.dxf_name)) == LEGACY_CLASSES.end();
    });
    index_.clear();
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        classes_[i].class_number = static_cast<std::int16_t>(500 + i);
        index_[ascii_upper(classes_[i].dxf_name)] = i;
    }
}

}  // namespace dravix
