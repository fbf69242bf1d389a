#include "quorvane/doc/store/block.hpp"

#include <utility>

namespace quorvane::doc {

Block Block::make(std::string name) {
    Block block;
    block.anonymous = !name.empty() && name.front() == '*';
    block.name = std::move(name);
    return block;
}

}  // namespace quorvane::doc
