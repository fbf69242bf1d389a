#include "quorvane/io/dxf_read/tables.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "ostrel/base/ascii.hpp"
#include "ostrel/base/white_space.hpp"
#include "ostrel/dxf/slices.hpp"
#include "quorvane/base/record_json.hpp"
#include "quorvane/io/dxf_ext/ext.hpp"
#include "quorvane/io/dxf_read/tables_detail.hpp"
#include "quorvane/io/dxf_shared/key_form.hpp"

namespace quorvane::io::dxf_read::tables {

Pass::Pass(doc::Drawing& drawing, ReadContext& context)
    : d(drawing),
      rx(context),
      layers(NameIndex::of(drawing.layers)),
      text_styles(NameIndex::of(drawing.text_styles)),
      linetypes(NameIndex::of(drawing.linetypes)),
      dim_styles(NameIndex::of(drawing.dim_styles)),
      views(NameIndex::of(drawing.views)),
      vports(NameIndex::of(drawing.vport_configs)),
      ucs(NameIndex::of(drawing.ucs)),
      first_twist(drawing.vport_configs.size()) {}

bool annotative(Tags record) {
    const Tags list = dxf_ext::xdata_list(dxf_ext::xdata(record, "AcadAnnotative"), "AnnotativeData");
    bool passed_first = false;
    for (const Tag& t : list) {
        if (t.code != 1070) continue;
        if (passed_first) return t.value.as_i64() != 0;
        passed_first = true;
    }
    return false;
}

Tags before_xdata(Tags record) {
    std::size_t n = 0;
    while (n < record.size() && record[n].code < 1000) ++n;
    return record.first(n);
}

std::optional<std::string> keyed(Tags data, std::string_view key) {
    for (std::size_t k = 0; k < data.size(); ++k) {
        if (data[k].code != 1000 || data[k].text() != key) continue;
        if (k + 1 < data.size() && data[k + 1].code == 1000) return data[k + 1].str();
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

std::optional<doc::ArrayParams> array_params(Tags record) {
    const auto text = dxf_ext::read_array_text(record);
    if (!text) return std::nullopt;
    auto params = record::read_text<doc::ArrayParams>(*text);
    if (!params || !params->is_valid()) return std::nullopt;
    return std::move(*params);
}

void block_record(ReadContext& rx, const RecordView& t, const std::string& name) {
    const std::int64_t units = t.id(70, 0);
    const auto no_explode = t.i(280);
    rx.block_settings[ostrel::base::to_ascii_upper(name)] = BlockSettings{
        static_cast<std::uint8_t>(units >= 0 && units <= 255 ? units : 0),
        !no_explode || *no_explode != 0,
    };
    if (auto params = array_params(t.tags())) rx.array_params[ostrel::base::to_ascii_upper(name)] = std::move(*params);
}

// Every handle lookup is complete before any table record is built, whatever
// the order of the tables in the section.
void lookups(Pass& p, std::string_view type, const RecordView& t) {
    const Tag* handle = t.first(5);
    const Tag* name_tag = t.first(2);
    if (handle == nullptr || name_tag == nullptr) return;
    const std::string key = dxf_shared::key_form(handle->str());
    std::string name = name_tag->str();
    if (type == "STYLE") {
        if (!ostrel::base::trim_ascii(name).empty()) p.section_styles[key] = name;
        else if (const Tag* file = t.first(3); file != nullptr && !ostrel::base::trim_ascii(file->str()).empty())
            p.shape_files[key] = std::string(ostrel::base::trim_ascii(file->str()));
        p.rx.text_styles[key] = std::move(name);
    } else if (type == "LTYPE") {
        p.rx.linetypes[key] = std::move(name);
    } else if (type == "LAYER") {
        p.rx.layers[key] = std::move(name);
    } else if (type == "UCS") {
        p.rx.ucs_names[key] = std::move(name);
    } else if (type == "BLOCK_RECORD") {
        block_record(p.rx, t, name);
        p.rx.blocks[key] = std::move(name);
    }
}

void table_record(Pass& p, std::string_view type, const RecordView& t) {
    if (type == "LAYER") layer(p, t);
    else if (type == "LTYPE") linetype(p, t);
    else if (type == "STYLE") text_style(p, t);
    else if (type == "UCS") ucs(p, t);
    else if (type == "DIMSTYLE") dim_style(p, t);
    else if (type == "VIEW") view(p, t);
    else if (type == "VPORT") vport(p, t);
}

}  // namespace

void ucs(Pass& p, const RecordView& t) {
    auto name = t.s(2);
    if (!name || name->empty() || p.d.ucs.size() >= MAX_RECORDS) return;
    const auto finite = [](geom::Vec3 v) {
        const auto c = [](double x) { return std::isfinite(x) ? x : 0.0; };
        return geom::Vec3{c(v.x), c(v.y), c(v.z)};
    };
    doc::Ucs u;
    u.name = std::move(*name);
    u.origin = finite(t.p(10));
    u.x_axis = finite(t.p(11));
    u.y_axis = finite(t.p(12));
    put(p.d.ucs, p.ucs, std::move(u));
}

void tables(std::span<const Tag> section, doc::Drawing& d, ReadContext& rx) {
    const auto records = ostrel::dxf::record_slices(section);
    Pass p{d, rx};
    for (const auto& r : records) lookups(p, r.name, RecordView{r.tags});
    for (const auto& r : records) table_record(p, r.name, RecordView{r.tags});
    prune_vports(p);
}

}  // namespace quorvane::io::dxf_read::tables
