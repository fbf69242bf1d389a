#include "quorvane/io/dxf_write/style_objects.hpp"

#include <array>
#include <optional>
#include <string>

#include "quorvane/io/dxf_cplx/table.hpp"
#include "quorvane/io/dxf_write/objects.hpp"

namespace quorvane::io::dxf_write::sections::styles {

namespace {

// The colour 0xC1000000 (ByBlock) read as a signed 32-bit number.
constexpr std::int64_t BYBLOCK_COLOR = -1056964608;

// The style written under the plan's i-th pair. The plan gives every pair a
// style; should it ever give fewer styles than pairs, the pair still gets an
// object (a default style under the pair's name) rather than a dictionary
// entry that points nowhere.
template <class Style>
Style style_at(const std::vector<Style>& styles, const ctx::StylePairs& pairs, std::size_t i) {
    if (i < styles.size()) return styles[i];
    Style fallback;
    fallback.name = pairs[i].first;
    return fallback;
}

void dictionary(TagWriter& w, std::string_view handle, std::string_view owner) {
    objects::head(w, "DICTIONARY", handle, "", owner);
    w.s(100, "AcDbDictionary");
    w.i(281, 1);
}

void mleader_style(TagWriter& w, const doc::MLeaderStyle& st, std::string_view handle, std::string_view dict,
                   const std::optional<std::string>& byblock, const ctx::WriteContext& c) {
    objects::head(w, "MLEADERSTYLE", handle, dict, dict);
    w.s(100, "AcDbMLeaderStyle");
    w.i(179, 2);
    w.i(170, 2);
    w.i(171, 1);
    w.i(172, 0);
    w.i(90, 2);
    w.r(40, 0.0);
    w.r(41, 0.0);
    w.i(173, 1);
    w.i(91, BYBLOCK_COLOR);
    if (byblock) w.s(340, *byblock);
    w.i(92, -2);
    w.i(290, 1);
    w.r(42, st.landing_gap);
    w.i(291, 1);
    w.r(43, st.dogleg);
    w.s(3, "");
    w.r(44, st.arrow_size);
    w.s(300, "");
    if (const auto text_style = c.style(st.text_style)) w.s(342, *text_style);
    w.i(174, 1);
    w.i(178, 1);
    w.i(175, 1);
    w.i(176, 0);
    w.i(93, BYBLOCK_COLOR);
    w.r(45, st.text_height);
    w.i(292, 0);
    w.i(297, 0);
    w.r(46, 4.0);
    w.i(94, BYBLOCK_COLOR);
    w.r(47, 1.0);
    w.r(49, 1.0);
    w.r(140, 1.0);
    w.i(293, 1);
    w.r(141, 0.0);
    w.i(294, 1);
    w.i(177, 0);
    w.r(142, 1.0);
    w.i(295, 0);
    w.i(296, st.annotative ? 1 : 0);
    w.r(143, 0.125);
    w.i(271, 0);
    w.i(272, 9);
    w.i(273, 9);
}

void table_style(TagWriter& w, const doc::Drawing& drawing, const doc::TableStyle& st, std::string_view handle,
                 std::string_view dict) {
    objects::head(w, "TABLESTYLE", handle, dict, dict);
    w.s(100, "AcDbTableStyle");
    w.s(3, "");
    w.i(70, 0);
    w.i(71, 0);
    w.r(40, st.margin);
    w.r(41, st.margin);
    w.i(280, st.title ? 0 : 1);
    w.i(281, st.header ? 0 : 1);
    for (const std::string_view type : std::array<std::string_view, 3>{"Data", "Header", "Title"}) {
        const doc::CellStyle cell = st.cell_style(type);
        const std::string_view text_style =
            drawing.text_style(cell.text_style) != nullptr ? std::string_view{cell.text_style} : "Standard";
        objects::append(w, dxf_table::cell_type_tags(cell, text_style));
    }
    const std::vector<std::string> xdata = dxf_table::cell_styles_xdata(st);
    if (xdata.empty()) return;
    w.s(1001, "QUORVANE");
    for (const std::string& text : xdata) w.s(1000, text);
}

}  // namespace

void write_mleader_styles(TagWriter& w, const ObjectsPlan& plan, std::string_view dict) {
    const ctx::WriteContext& c = *plan.context;
    const ctx::StylePairs& pairs = c.mleader_styles;
    std::vector<doc::MLeaderStyle> written;
    written.reserve(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) written.push_back(style_at(plan.mleader_styles, pairs, i));

    dictionary(w, dict, plan.root);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        w.s(3, written[i].name);
        w.s(350, pairs[i].second);
    }
    std::optional<std::string> byblock;
    if (const auto it = plan.linetypes.find("BYBLOCK"); it != plan.linetypes.end()) byblock = it->second;
    for (std::size_t i = 0; i < pairs.size(); ++i) mleader_style(w, written[i], pairs[i].second, dict, byblock, c);
}

void write_table_styles(TagWriter& w, const ObjectsPlan& plan) {
    const ctx::StylePairs& pairs = plan.context->table_styles;
    dictionary(w, plan.table_style_dict, plan.root);
    for (const auto& [name, handle] : pairs) {
        w.s(3, name);
        w.s(350, handle);
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        table_style(w, *plan.drawing, style_at(plan.table_styles, pairs, i), pairs[i].second, plan.table_style_dict);
    }
}

}  // namespace quorvane::io::dxf_write::sections::styles
