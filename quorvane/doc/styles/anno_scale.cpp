#include "quorvane/doc/styles/anno_scale.hpp"

#include "ostrel/base/white_space.hpp"
#include "quorvane/doc/styles/anno_scale_data.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/names.hpp"

namespace quorvane::doc {

namespace {

void append_rows(std::vector<AnnoScale>& out, std::span<const anno_data::ScaleRow> rows) {
    for (const anno_data::ScaleRow& r : rows) out.push_back(AnnoScale::make(r.name, r.paper_units, r.drawing_units));
}

AnnoScale full_size() { return AnnoScale::make("1:1", 1.0, 1.0); }

}  // namespace

std::vector<AnnoScale> metric_scales() {
    std::vector<AnnoScale> out;
    out.reserve(anno_data::METRIC.size());
    append_rows(out, anno_data::METRIC);
    return out;
}

std::vector<AnnoScale> imperial_scales() {
    std::vector<AnnoScale> out;
    out.reserve(anno_data::METRIC.size() + anno_data::ARCHITECTURAL.size());
    append_rows(out, anno_data::METRIC);
    append_rows(out, anno_data::ARCHITECTURAL);
    return out;
}

const AnnoScale* find_anno_scale(std::span<const AnnoScale> list, std::string_view name) {
    const std::string_view wanted = ostrel::base::trim_unicode(name);
    for (const AnnoScale& s : list)
        if (names_equal(s.name, wanted)) return &s;
    return nullptr;
}

const AnnoScale* anno_scale(const Drawing& d, std::string_view name) { return find_anno_scale(d.anno_scales, name); }

AnnoScale current_anno_scale(const Drawing& d) {
    const HVal* v = d.header.get("CANNOSCALE");
    const std::string* text = v != nullptr ? v->get_str() : nullptr;
    // Later entries of the same name are not tried: the first one is the scale meant.
    const AnnoScale* s = find_anno_scale(d.anno_scales, text != nullptr ? std::string_view{*text} : "1:1");
    return s != nullptr && s->valid() ? *s : full_size();
}

}  // namespace quorvane::doc
