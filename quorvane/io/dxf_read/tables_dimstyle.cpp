// DIMSTYLE records: the groups by the dimension-variable code table, then the
// program's own DIMVARS list for what the groups cannot carry.
#include <nlohmann/json.hpp>

#include "quorvane/io/dxf_ext/dimvars.hpp"
#include "quorvane/io/dxf_read/tables_detail.hpp"

namespace quorvane::io::dxf_read::tables {

void dim_style(Pass& p, const RecordView& t) {
    auto name = t.s(2);
    if (!name || name->empty() || p.d.dim_styles.size() >= MAX_RECORDS) return;
    const dxf_ext::DimHandleMaps maps{p.rx.text_styles, p.rx.blocks, p.rx.linetypes};
    doc::OverrideMap overrides;
    // The first 70 holds the record's standard flags; a later one is the
    // text fill colour its code stands for.
    bool flags_passed = false;
    for (const Tag& tag : before_xdata(t.tags())) {
        if (tag.code == 70 && !flags_passed) {
            flags_passed = true;
            continue;
        }
        const dxf_ext::DimVarRow* row = dxf_ext::dim_field(tag.code);
        if (row == nullptr) continue;
        if (auto value = dxf_ext::decode(row->kind, tag, maps)) overrides[std::string{row->field}] = std::move(*value);
    }
    const nlohmann::json newer = dxf_ext::read_newer_dimvars(t.tags(), maps);
    if (newer.is_object())
        for (const auto& [field, value] : newer.items()) overrides[field] = value;

    doc::DimStyle style;
    style.name = std::move(*name);
    style.annotative = annotative(t.tags());
    style.apply_fields(overrides);
    put(p.d.dim_styles, p.dim_styles, std::move(style));
}

}  // namespace quorvane::io::dxf_read::tables
