#include "dravix/entities/mtext_kind.hpp"

namespace dravix {

MText MText::with_value(std::string text, const Vector3& at) {
    MText m;
    m.value = std::move(text);
    m.insertion_point = at;
    return m;
}

BoundingBox3D MText::bounding_box() const {
    const double h = defined_height ? *defined_height : 2 * height;
    return {insertion_point, insertion_point + Vector3{rectangle_width, h, 0}};
}

}  // namespace dravix
