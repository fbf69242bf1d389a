// The non-zero fill of glyph contours through the GLU tessellator, one tessellator per
// thread. Its callbacks only record; a failure falls back to the even-odd sweep.
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "quorvane/render/fill.hpp"
#include "quorvane/render/text.hpp"

namespace quorvane::render::text {

namespace {

struct Run {
    std::deque<std::array<GLdouble, 3>> vertices;
    std::vector<std::size_t> indices;
    bool failed = false;
};

constexpr std::size_t MAX_INDEX = 65'535;

void on_vertex(void* data, void* run) noexcept {
    auto* r = static_cast<Run*>(run);
    r->indices.push_back(reinterpret_cast<std::uintptr_t>(data));
}

void on_combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* run) noexcept {
    auto* r = static_cast<Run*>(run);
    if (r->vertices.size() >= MAX_INDEX) {
        r->failed = true;
        *out = nullptr;
        return;
    }
    r->vertices.push_back({coords[0], coords[1], 0.0});
    *out = reinterpret_cast<void*>(static_cast<std::uintptr_t>(r->vertices.size() - 1));
}

void on_error(GLenum, void* run) noexcept { static_cast<Run*>(run)->failed = true; }
// An edge-flag callback makes the tessellator emit separate triangles only.
void on_edge(GLboolean, void*) noexcept {}
void on_begin(GLenum, void*) noexcept {}
void on_end(void*) noexcept {}

struct Tess {
    GLUtesselator* t = gluNewTess();
    Tess() {
        if (t == nullptr) return;
        gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&on_vertex));
        gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&on_combine));
        gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<void (*)()>(&on_error));
        gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(&on_edge));
        gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<void (*)()>(&on_begin));
        gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<void (*)()>(&on_end));
        gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessProperty(t, GLU_TESS_TOLERANCE, 0.0);
        gluTessNormal(t, 0.0, 0.0, 1.0);
    }
    ~Tess() {
        if (t != nullptr) gluDeleteTess(t);
    }
    Tess(const Tess&) = delete;
    Tess& operator=(const Tess&) = delete;
};

std::optional<std::vector<Vec2>> tessellate(std::span<const Contour> contours) {
    thread_local Tess tess;
    if (tess.t == nullptr) return std::nullopt;
    Run run;
    for (const Contour& c : contours) {
        if (c.size() <= 2) continue;
        for (const Vec2 p : c)
            run.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0.0});
    }
    if (run.vertices.size() > MAX_INDEX) return std::nullopt;
    gluTessBeginPolygon(tess.t, &run);
    std::size_t at = 0;
    for (const Contour& c : contours) {
        if (c.size() <= 2) continue;
        gluTessBeginContour(tess.t);
        for (std::size_t i = 0; i < c.size(); ++i, ++at)
            gluTessVertex(tess.t, run.vertices[at].data(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)));
        gluTessEndContour(tess.t);
    }
    gluTessEndPolygon(tess.t);
    if (run.failed || run.indices.size() % 3 != 0) return std::nullopt;
    std::vector<Vec2> out;
    out.reserve(run.indices.size());
    for (const std::size_t i : run.indices)
        if (i < run.vertices.size()) out.push_back({run.vertices[i][0], run.vertices[i][1]});
    return out;
}

std::vector<Vec2> evenodd(std::span<const Contour> contours) {
    return fill::triangulate_evenodd(std::vector<fill::Ring>(contours.begin(), contours.end())).triangles;
}

}  // namespace

std::vector<Vec2> triangulate(std::span<const Contour> contours) {
    if (auto t = tessellate(contours)) return std::move(*t);
    return evenodd(contours);
}

std::vector<Vec2> triangulate_placed(std::span<const Contour> contours) {
    const Contour* first = nullptr;
    std::size_t total = 0;
    for (const Contour& c : contours) {
        if (first == nullptr && !c.empty()) first = &c;
        total += c.size();
    }
    if (first == nullptr) return {};
    const Vec2 o = first->front();
    bool tame = total <= MAX_OUTLINE_POINTS;
    for (const Contour& c : contours)
        for (const Vec2 p : c)
            tame = tame && std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x - o.x) <= MAX_OUTLINE_REACH &&
                   std::fabs(p.y - o.y) <= MAX_OUTLINE_REACH;
    if (!tame) return evenodd(contours);
    std::vector<Contour> shifted;
    shifted.reserve(contours.size());
    for (const Contour& c : contours) {
        Contour s;
        s.reserve(c.size());
        for (const Vec2 p : c) s.push_back({p.x - o.x, p.y - o.y});
        shifted.push_back(std::move(s));
    }
    std::vector<Vec2> tris = triangulate(shifted);
    for (Vec2& p : tris) p = {p.x + o.x, p.y + o.y};
    return tris;
}

}  // namespace quorvane::render::text
