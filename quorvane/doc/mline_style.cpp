#include "quorvane/doc/mline_style.hpp"

namespace quorvane::doc {

MLineStyle MLineStyle::default_style() {
    MLineStyle s;
    s.name = "STANDARD";
    s.elements = {MLineElement{0.5, color::Color::by_layer(), "ByLayer"},
                  MLineElement{-0.5, color::Color::by_layer(), "ByLayer"}};
    return s;
}

}  // namespace quorvane::doc
