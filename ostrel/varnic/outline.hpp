// The document outline (bookmarks): a tree of titled items, each leading to a point on
// a page, open or closed.
#pragma once

#include <string>
#include <vector>

#include "ostrel/varnic/link.hpp"

namespace ostrel::varnic {

struct OutlineNode {
    std::vector<OutlineNode> children;
    std::string text;
    XyzDestination destination;
    bool open = false;
};

struct Outline {
    std::vector<OutlineNode> children;
};

}  // namespace ostrel::varnic
