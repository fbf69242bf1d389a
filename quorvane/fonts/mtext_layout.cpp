#include "quorvane/fonts/mtext_layout.hpp"

#include <algorithm>

#include "ostrel/dxf/mtext.hpp"
#include "quorvane/fonts/mtext_emit.hpp"
#include "quorvane/fonts/mtext_plain_lines.hpp"

namespace quorvane::fonts::mtext {

namespace {

// Baselines (y, negative downwards) of the lines, top to bottom.
std::vector<double> baselines(const std::vector<Line>& lines, const MTextParams& p, const detail::Sane& s) {
    std::vector<double> out;
    out.reserve(lines.size());
    for (const auto& line : lines) {
        const double h = line.height > 0.0 ? line.height : s.height;
        if (out.empty()) {
            out.push_back(-h);
        } else {
            const double pitch_height = p.exact_spacing ? s.height : h;
            out.push_back(out.back() - s.spacing * detail::PITCH * pitch_height);
        }
    }
    return out;
}

MTextLayout plain_layout(std::string_view contents, const MTextParams& params, const detail::Sane& s,
                         const Fmt& base) {
    const Parsed parsed = parse(contents, base);
    std::vector<Line> lines = build_lines(parsed, s.ref_width);
    reorder_bidi(lines);
    const auto ys = baselines(lines, params, s);
    const double depth = ys.empty() ? 0.0 : -ys.back();

    double frame_width = s.ref_width;
    if (!(frame_width > 0.0)) {
        frame_width = 0.0;
        for (const auto& line : lines) frame_width = std::max(frame_width, line.width);
    }
    const int row = detail::attach_row(s.attachment);
    const int col = detail::attach_col(s.attachment);
    const double dy = row == 0 ? 0.0 : row == 1 ? depth / 2.0 : depth;
    const double frame_left = col == 0 ? 0.0 : col == 1 ? -frame_width / 2.0 : -frame_width;

    detail::Emitter emit(parsed.formats, params.insertion, s.rotation);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const double dx = col == 0 ? 0.0 : col == 1 ? -line.width / 2.0 : -line.width;
        for (const auto& item : line.items) {
            if (item.seg) emit.add(item.x, *item.seg, item.fmt, {dx, ys[i] + dy});
        }
        texts.push_back(line.text);
    }
    return std::move(emit).finish(std::move(texts), {frame_left, dy}, {frame_left + frame_width, dy - depth});
}

}  // namespace

namespace para {

bool needed(std::string_view contents, const MTextParams& params) {
    return params.columns.has_value() || contents.find('\t') != std::string_view::npos ||
           contents.find("\\p") != std::string_view::npos;
}

}  // namespace para

MTextLayout layout_mtext_with(std::string_view contents, const MTextParams& params) {
    const auto decoded = ostrel::dxf::mtext::unescape_codes(contents);
    const std::string_view text = decoded.view();
    const auto sane = detail::sanitize(params);
    const Fmt base = detail::base_format(params, sane);
    if (para::needed(text, params)) return para::layout(text, params, base);
    return plain_layout(text, params, sane, base);
}

}  // namespace quorvane::fonts::mtext
