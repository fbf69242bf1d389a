// Helpers for the OBJECTS section tests: the written tags split into records
// of (code, text) pairs, and a small plan whose handles come from the writer
// as the write plan would issue them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/io/dxf_write/objects_plan.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"
#include "quorvane/io/tests/ext_tags.hpp"

namespace quorvane::io::objects_test {

using ext_test::Pairs;
using ext_test::pairs_of;

struct Record {
    std::string type;
    Pairs body;  // the pairs after (0, type)

    std::optional<std::string> first(int code) const {
        for (const auto& [c, t] : body) {
            if (c == code) return t;
        }
        return std::nullopt;
    }
    std::vector<std::string> all(int code) const {
        std::vector<std::string> out;
        for (const auto& [c, t] : body) {
            if (c == code) out.push_back(t);
        }
        return out;
    }
    std::string handle() const { return first(5).value_or(""); }
};

inline std::vector<Record> records(const Pairs& pairs) {
    std::vector<Record> out;
    for (const auto& [c, t] : pairs) {
        if (c == 0) {
            out.push_back({t, {}});
        } else if (!out.empty()) {
            out.back().body.emplace_back(c, t);
        }
    }
    return out;
}

inline std::vector<Record> of_type(const std::vector<Record>& all, std::string_view type) {
    std::vector<Record> out;
    for (const Record& r : all) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

inline const Record* by_handle(const std::vector<Record>& all, std::string_view handle) {
    for (const Record& r : all) {
        if (r.handle() == handle) return &r;
    }
    return nullptr;
}

// The (3 key, 350/360 handle) pairs of a dictionary, in order.
inline std::vector<std::pair<std::string, std::string>> entries(const Record& dict) {
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t k = 0; k + 1 < dict.body.size(); ++k) {
        const int next = dict.body[k + 1].first;
        if (dict.body[k].first == 3 && (next == 350 || next == 360))
            out.emplace_back(dict.body[k].second, dict.body[k + 1].second);
    }
    return out;
}

// Every handle the records point at through 330, 340, 350 and 360 that no
// record of the list carries as its own handle ("0" and empty texts aside).
inline std::set<std::string> dangling(const std::vector<Record>& all) {
    std::set<std::string> own;
    for (const Record& r : all) own.insert(r.handle());
    std::set<std::string> out;
    for (const Record& r : all) {
        for (const auto& [c, t] : r.body) {
            if ((c == 330 || c == 340 || c == 350 || c == 360) && !t.empty() && t != "0" && !own.contains(t))
                out.insert(t);
        }
    }
    return out;
}

// A bare drawing without its two default layouts.
inline doc::Drawing bare() {
    doc::Drawing d = doc::Drawing::bare();
    d.layouts.clear();
    return d;
}

// The plan the write plan would hand over for `d`, with handles issued from
// `w` in its order: styles (the drawing's or one default each), the four
// dictionaries, the handle-seed entry, the scale list, the scales, the plot
// style names, the layouts.
struct PlanFixture {
    doc::Drawing d = bare();
    dxf_write::ctx::WriteContext c;
    dxf_write::TagWriter w;
    dxf_write::sections::ObjectsPlan plan;

    void make() {
        w.handles = HandleIssuer{0x100};
        plan.drawing = &d;
        plan.context = &c;
        plan.table_styles = d.table_styles.empty() ? std::vector{doc::TableStyle{}} : d.table_styles;
        for (const auto& s : plan.table_styles) c.table_styles.emplace_back(s.name, w.handles.issue_hex());
        plan.mleader_styles = d.mleader_styles.empty() ? std::vector{doc::MLeaderStyle{}} : d.mleader_styles;
        for (const auto& s : plan.mleader_styles) c.mleader_styles.emplace_back(s.name, w.handles.issue_hex());
        plan.root = w.handles.issue_hex();
        plan.group_dict = w.handles.issue_hex();
        plan.layout_dict = w.handles.issue_hex();
        plan.table_style_dict = w.handles.issue_hex();
        plan.own_entries.push_back({w.handles.issue_hex(), "QUORVANE_HANDSEED", {"100"}});
        plan.scale_dict = w.handles.issue_hex();
        for (const auto& s : d.anno_scales) {
            if (s.valid()) plan.scales.emplace_back(s, w.handles.issue_hex());
        }
        plan.plot_style_dict = w.handles.issue_hex();
        plan.plot_style_names.emplace_back("Normal", w.handles.issue_hex());
        w.plot_styles["NORMAL"] = plan.plot_style_names.back().second;
        plan.model_layout = w.handles.issue_hex();
        plan.model_block_record = w.handles.issue_hex();
        c.mline.dictionary = w.handles.issue_hex();
        for (const doc::Layout& l : d.layouts) plan.paper_layouts.push_back({"*Paper_Space", w.handles.issue_hex(), &l});
        for (std::size_t k = 0; k < d.layouts.size(); ++k) plan.paper_layout_handles.push_back(w.handles.issue_hex());
    }

    // Stands in for the sections before OBJECTS: one record per block record
    // and per extra handle, so that pointers at them resolve.
    void prelude(const std::vector<std::string>& extra = {}) {
        auto record = [this](std::string_view type, std::string_view handle) {
            w.s(0, type);
            w.s(5, handle);
        };
        record("BLOCK_RECORD", plan.model_block_record);
        for (const auto& p : plan.paper_layouts) record("BLOCK_RECORD", p.block_record);
        for (const std::string& h : extra) record("LINE", h);
    }

    // The records of the OBJECTS section only, plus those written before it.
    std::vector<Record> all() const { return records(pairs_of(w.tags)); }
    std::vector<Record> section() const {
        const Pairs p = pairs_of(w.tags);
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            if (p[k] == std::pair<int, std::string>{0, "SECTION"} && p[k + 1].second == "OBJECTS")
                return records(Pairs(p.begin() + static_cast<std::ptrdiff_t>(k), p.end()));
        }
        return {};
    }
};

}  // namespace quorvane::io::objects_test
