// Second stage of the paragraph layout of multiline text: the lines built by
// mtext_lines.hpp are stacked with line and paragraph spacing, distributed over columns
// (static, dynamic, reversed), aligned or justified, and drawn. The result is the same
// MTextLayout as the plain layout gives.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "quorvane/fonts/mtext_layout.hpp"
#include "quorvane/fonts/mtext_lines.hpp"

namespace quorvane::fonts::mtext::para {

// The most columns any text may use.
inline constexpr std::size_t MAX_COLUMNS = 1000;

// Column settings with unusable values replaced.
struct ColumnSetup {
    bool active = false;  // a wrapping width and column settings
    bool dynamic = false;
    bool reversed = false;
    std::size_t max_columns = 1;
    double gutter = 0.0;  // 0 when inactive or unusable
    std::vector<double> heights;
    double height = 0.0;

    // The height limit of column k; 0 for none.
    double height_of(std::size_t k) const;
};

ColumnSetup column_setup(const std::optional<MTextColumns>& columns, double ref_width);

// Where each line went: its column and the depth of its baseline below the top.
struct Stacked {
    std::vector<std::size_t> column;
    std::vector<double> depth;
    std::vector<double> content;  // per column used: the depth of its last baseline
};

Stacked stack_lines(const std::vector<PLine>& lines, const Paragraphs& paras, const ColumnSetup& cols,
                    double base_height, double spacing, bool exact_spacing);

}  // namespace quorvane::fonts::mtext::para
