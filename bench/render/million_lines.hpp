// The generated model space of the renderer's benchmarks: a million short lines on a
// thousand-by-thousand grid, spread over a hundred coloured layers. Built once per run.
#pragma once

#include <string>

#include "quorvane/doc/drawing.hpp"

namespace quorvane::bench {

inline const doc::Drawing& million_lines() {
    static const doc::Drawing d = [] {
        doc::Drawing out = doc::Drawing::bare();
        for (int i = 0; i < 100; ++i) {
            doc::Layer l = doc::Layer::make("L" + std::to_string(i));
            l.color = color::Color::index(static_cast<std::uint8_t>(1 + i % 254));
            out.layers.push_back(l);
        }
        for (std::uint64_t i = 0; i < 1'000'000; ++i) {
            const double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000);
            doc::Common c;
            c.layer = "L" + std::to_string(i % 100);
            out.model.push(doc::Entity{doc::Handle{0x100 + i}, c, doc::Line{{x, y, 0.0}, {x + 0.5, y + 0.5, 0.0}}});
        }
        return out;
    }();
    return d;
}

}  // namespace quorvane::bench
