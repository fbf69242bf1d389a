// The user-level drafting settings: object snaps, polar and grid settings, dynamic
// input, the pick box and aperture, grips, the look of selection and a few
// command switches. They live in the session, not in a drawing, and every open
// document shares them. Their JSON form is written for the session summary and
// the drafting-settings command, and never read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quorvane/geom/vec.hpp"

namespace quorvane::engine {

struct Settings {
    std::uint32_t osmode = 4133;
    bool orthomode = false;
    bool polarmode = true;
    double polarang = std::numbers::pi / 2;
    bool gridmode = true;
    bool snapmode = false;
    geom::Vec2 snapunit{0.5, 0.5};
    bool osnaphatch = false;
    geom::Vec2 gridunit{0.5, 0.5};
    std::uint32_t gridmajor = 5;
    std::uint32_t zoomfactor = 60;
    bool measureinit = false;
    bool view_layer_snapshot = true;
    std::uint32_t layer_state_mask = 2047;
    bool dynmode = true;
    std::uint32_t dyndigrip = 31;
    std::uint8_t dyndivis = 1;
    bool dynpi_cartesian = false;
    bool dynpi_absolute = false;
    bool dynprompt = true;
    bool lwdisplay = false;
    bool transparency_display = true;
    std::uint8_t plot_transparency_override = 1;
    bool selection_cycling = false;
    std::uint8_t selection_cycling_display = 2;
    std::uint32_t selectsimilarmode = 130;
    bool otrack = true;
    double pickbox = 3;
    double aperture = 10;
    bool pickfirst = true;
    bool acadlspasdoc = false;
    bool cmdecho = true;
    bool filedia = true;
    bool pickadd = true;
    bool pickdrag = true;
    std::uint8_t pickstyle = 1;
    double gripsize = 5;
    double cursorsize = 5;
    std::size_t maxarray = 100000;
    bool isodraft = false;
    std::string isoplane = "left";
    bool annoallvisible = true;
    bool annoautoscale = false;
    bool qpmode = false;
    bool highlight = true;
    std::uint8_t selectioneffect = 1;
    std::uint8_t selectionpreview = 3;
    std::uint8_t previeweffect = 2;
    std::uint8_t previewfilter = 3;
    std::uint8_t grips = 1;
    std::uint32_t gripobjlimit = 100;
    bool selectionarea = true;
    std::uint8_t windowareacolor = 150;
    std::uint8_t crossingareacolor = 100;
    std::uint8_t selectionareaopacity = 25;
    std::uint32_t polar_flags = 0;
    std::vector<double> polaraddang;  // radians, at most 10
    bool polarsnap = false;
    double polardist = 0;
    double snap_angle = 0;  // the snap rotation; not part of the JSON form
    bool auditctl = false;
    bool attreq = true;

    // The 61 keys, in their fixed order.
    nlohmann::ordered_json to_json() const;
};

}  // namespace quorvane::engine
