#include "ostrel/varnic/outline_writer.hpp"

#include <limits>
#include <optional>

#include "ostrel/base/check.hpp"
#include "ostrel/varnic/chunk_container.hpp"
#include "ostrel/varnic/serialize.hpp"

namespace ostrel::varnic {
namespace {

struct Written {
    std::int64_t count = 0;
    std::optional<Ref> first, last;
};

std::int32_t checked_count(std::int64_t n) {
    OSTREL_CHECK(n <= std::numeric_limits<std::int32_t>::max(), "outline count out of range");
    return static_cast<std::int32_t>(n);
}

Written serialize_children(const std::vector<OutlineNode>& nodes, Ref parent, Chunk& c, SerializeContext& ctx) {
    Written w;
    if (nodes.empty()) return w;
    Ref current = ctx.new_ref();
    w.first = current;
    std::optional<Ref> prev;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const OutlineNode& n = nodes[i];
        bool last = i + 1 == nodes.size();
        std::optional<Ref> next;
        if (!last) next = ctx.new_ref();
        Written kids = serialize_children(n.children, current, c, ctx);
        Ref dest = ctx.register_xyz_destination(n.destination);
        c.begin_obj(current);
        c.begin_dict();
        c.key("Parent");
        c.ref(parent);
        if (next) {
            c.key("Next");
            c.ref(*next);
        }
        if (prev) {
            c.key("Prev");
            c.ref(*prev);
        }
        if (!n.children.empty()) {
            c.key("First");
            c.ref(*kids.first);
            c.key("Last");
            c.ref(*kids.last);
            c.key("Count");
            std::int32_t k = checked_count(kids.count);
            c.integer(n.open ? k : -k);
        }
        c.key("Title");
        c.text(n.text);
        c.key("Dest");
        c.ref(dest);
        c.end_dict();
        c.end_obj();
        w.count += 1 + (n.open ? kids.count : 0);
        w.last = current;
        prev = current;
        if (next) current = *next;
    }
    return w;
}

}  // namespace

void serialize_outline(const Outline& o, SerializeContext& ctx, ChunkContainer& cc, Ref root) {
    Chunk c = cc.new_chunk();
    Written w = serialize_children(o.children, root, c, ctx);
    c.begin_obj(root);
    c.begin_dict();
    c.key("Type");
    c.name("Outlines");
    if (w.first) {
        c.key("First");
        c.ref(*w.first);
        c.key("Last");
        c.ref(*w.last);
        c.key("Count");
        c.integer(w.count <= std::numeric_limits<std::int32_t>::max() ? w.count : 0);
    }
    c.end_dict();
    c.end_obj();
    cc.outline = Slot{root, std::move(c)};
}

}  // namespace ostrel::varnic
