#include "quorvane/doc/store/raster.hpp"

#include "quorvane/base/cow.hpp"

namespace quorvane::doc {

const std::shared_ptr<const Raster>* Rasters::get(std::string_view path) const {
    if (!map_) return nullptr;
    const auto it = map_->find(path);
    return it == map_->end() ? nullptr : &it->second;
}

void Rasters::insert(std::string path, std::shared_ptr<const Raster> raster) {
    // Copies only keys and pointers when another drawing version shares the map.
    make_mut(map_).insert_or_assign(std::move(path), std::move(raster));
}

}  // namespace quorvane::doc
