#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "ostrel/svg/attributes.hpp"
#include "ostrel/svg/neutral_document.hpp"
#include "ostrel/xml/reader.hpp"

namespace ostrel::svg::neutral_document {

namespace {

using xml::Attributes;

// Elements whose whole subtree draws nothing here.
bool passed_over(std::string_view name) {
    static constexpr std::string_view NAMES[] = {
        "defs",  "mask",   "text",   "desc",    "style",    "image",    "title",          "symbol",
        "marker", "filter", "pattern", "clipPath", "metadata", "linearGradient", "radialGradient"};
    return std::find(std::begin(NAMES), std::end(NAMES), name) != std::end(NAMES);
}

bool is_container(std::string_view name) { return name == "g" || name == "a" || name == "switch" || name == "svg"; }

class Walker final : public xml::Handler {
public:
    explicit Walker(const neutral_document::Handler& handler) : handler_(handler) {}

    Document take() { return std::move(doc_); }

    std::optional<std::string> start(std::string_view name, Attributes attrs) override {
        if (name == "style") bump(Skipped::Style);
        if (skip_depth_ > 0) {
            ++skip_depth_;
            return std::nullopt;
        }
        if (attributes::hidden(attrs)) {
            skip_depth_ = 1;
            return std::nullopt;
        }
        if (passed_over(name)) {
            count_passed_over(name);
            skip_depth_ = 1;
            return std::nullopt;
        }
        if (is_container(name)) return open_container(name, attrs);
        return shape(name, attrs);
    }

    std::optional<std::string> empty(std::string_view name, Attributes attrs) override {
        if (skip_depth_ > 0 || attributes::hidden(attrs)) return std::nullopt;
        if (passed_over(name)) {
            count_passed_over(name);
            return std::nullopt;
        }
        return shape(name, attrs);
    }

    std::optional<std::string> end(std::string_view name) override {
        if (skip_depth_ > 0) {
            --skip_depth_;
        } else if (is_container(name) && stack_.size() > 1) {
            stack_.pop_back();
        }
        return std::nullopt;
    }

private:
    void bump(Skipped k) { ++doc_.skipped[static_cast<std::size_t>(k)]; }

    void count_passed_over(std::string_view name) {
        if (name == "text") bump(Skipped::Text);
        if (name == "image") bump(Skipped::Image);
    }

    std::optional<std::string> open_container(std::string_view name, Attributes attrs) {
        if (name == "g") {
            if (auto err = layer_rule(attrs)) return err;
        }
        if (name == "svg" && stack_.size() == 1) stack_.front() = attributes::viewport(attrs);
        if (stack_.size() >= MAX_MATRIX_STACK) return fmt::format("SVG: more than {} nested groups", MAX_MATRIX_STACK);
        stack_.push_back(stack_.back() * attributes::own_transform(attrs));
        return std::nullopt;
    }

    std::optional<std::string> layer_rule(Attributes attrs) {
        if (xml::find(attrs, "inkscape:groupmode") != std::string_view("layer")) return std::nullopt;
        std::optional<std::string_view> label = xml::find(attrs, "inkscape:label");
        if (!label) label = xml::find(attrs, "id");
        if (!label) return std::nullopt;
        std::string name = attributes::layer_name(*label);
        if (name == "0" || std::find(doc_.layers.begin(), doc_.layers.end(), name) != doc_.layers.end()) {
            layer_ = std::move(name);
            return std::nullopt;
        }
        if (doc_.layers.size() >= MAX_LAYERS) return std::nullopt;
        doc_.layers.push_back(name);
        if (auto r = handler_(Event{Event::Layer{name}}); !r) return std::move(r.error());
        layer_ = std::move(name);
        return std::nullopt;
    }

    std::optional<std::string> shape(std::string_view name, Attributes attrs) {
        using attributes::num;
        if (name == "use") {
            bump(Skipped::Use);
            return std::nullopt;
        }
        if (name == "rect") {
            const Primitive::Rect r{num(attrs, "x"), num(attrs, "y"), num(attrs, "width"), num(attrs, "height")};
            if (!(r.width > 0.0 && r.height > 0.0)) return std::nullopt;
            if (num(attrs, "rx") > 0.0 || num(attrs, "ry") > 0.0) bump(Skipped::RoundedRect);
            return send(Primitive{r}, 1, attrs);
        }
        if (name == "circle") {
            const Primitive::Circle c{num(attrs, "r"), num(attrs, "cx"), num(attrs, "cy")};
            if (!(c.r > 0.0)) return std::nullopt;
            return send(Primitive{c}, 1, attrs);
        }
        if (name == "ellipse") {
            const Primitive::Ellipse e{num(attrs, "rx"), num(attrs, "ry"), num(attrs, "cx"), num(attrs, "cy")};
            if (!(e.rx > 0.0 && e.ry > 0.0)) return std::nullopt;
            return send(Primitive{e}, 1, attrs);
        }
        if (name == "line") {
            const Primitive::Line l{num(attrs, "x1"), num(attrs, "y1"), num(attrs, "x2"), num(attrs, "y2")};
            return send(Primitive{l}, 1, attrs);
        }
        if (name == "polygon" || name == "polyline") return poly(name == "polygon", attrs);
        if (name == "path") return path(attrs);
        return std::nullopt;
    }

    std::optional<std::string> poly(bool closed, Attributes attrs) {
        Primitive::Poly p;
        p.closed = closed;
        if (const auto text = xml::find(attrs, "points")) {
            path_data::Numbers nums(*text);
            std::optional<double> pending;
            for (std::size_t n = 0; n < MAX_POINT_NUMBERS; ++n) {
                const std::optional<double> v = nums.next_num();
                if (!v) break;
                if (pending) {
                    p.points.push_back({*pending, *v});
                    pending.reset();
                } else {
                    pending = v;
                }
            }
        }
        if (p.points.size() < 2) return std::nullopt;
        const std::uint64_t cost = p.points.size();
        return send(Primitive{std::move(p)}, cost, attrs);
    }

    std::optional<std::string> path(Attributes attrs) {
        const std::optional<std::string_view> d = xml::find(attrs, "d");
        if (!d) return std::nullopt;
        auto parsed = path_data::parse_path(*d);
        if (!parsed) return std::move(parsed.error());
        std::uint64_t cost = 0;
        for (const Subpath& s : *parsed) cost += s.segments.size();
        return send(Primitive{Primitive::Path{std::move(*parsed)}}, cost, attrs);
    }

    std::optional<std::string> send(Primitive prim, std::uint64_t cost, Attributes attrs) {
        if (cost > MAX_GEOMETRY - geometry_) return std::string("SVG: too much generated geometry");
        geometry_ += cost;
        if (shapes_ >= MAX_SHAPES) return fmt::format("SVG: more than {} elements", MAX_SHAPES);
        ++shapes_;
        Event ev{Shape{layer_, std::move(prim), stack_.back() * attributes::own_transform(attrs)}};
        if (auto r = handler_(ev); !r) return std::move(r.error());
        return std::nullopt;
    }

    const neutral_document::Handler& handler_;
    Document doc_;
    std::vector<Matrix> stack_{Matrix{}};
    std::string layer_ = "0";
    std::size_t skip_depth_ = 0;
    std::uint64_t geometry_ = 0;
    std::size_t shapes_ = 0;
};

}  // namespace

std::expected<Document, std::string> visit(std::string_view text, const Handler& handler) {
    Walker walker(handler);
    if (auto r = xml::read(text, walker); !r) {
        if (r.error().from_handler) return std::unexpected(std::move(r.error().text));
        return std::unexpected("SVG: " + r.error().text);
    }
    return walker.take();
}

}  // namespace ostrel::svg::neutral_document
