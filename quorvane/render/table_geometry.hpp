// A table entity as drawn: its grid lines and its cell texts, in the table's
// own coordinates placed at its insertion point (the top-left corner; rows run
// downward). Cell backgrounds are not filled here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/color/color.hpp"
#include "quorvane/doc/entities/common.hpp"
#include "quorvane/doc/drawing.hpp"
#include "quorvane/doc/entities/table.hpp"
#include "quorvane/geom/vec.hpp"

namespace quorvane::render::table {

struct TableGeometry {
    struct Fill {
        std::array<geom::Vec2, 4> corners;
        color::Color color;
    };
    struct Line {
        geom::Vec2 a;
        geom::Vec2 b;
        color::Color color;
        doc::Lineweight lineweight = doc::Lineweight::ByBlock;
    };
    struct Text {
        std::string style;
        std::string contents;
        geom::Vec2 insert;
        double height = 0.0;
        color::Color color;
        // 1 to 9, top left to bottom right.
        std::uint8_t attach = 5;
    };
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Text> texts;
};

TableGeometry table_geometry(const doc::Drawing& drawing, const doc::Table& table);

}  // namespace quorvane::render::table
