#include "quorvane/engine/settings.hpp"

namespace quorvane::engine {
namespace {

nlohmann::ordered_json point(geom::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

}  // namespace

nlohmann::ordered_json Settings::to_json() const {
    nlohmann::ordered_json j;
    j["osmode"] = osmode;
    j["orthomode"] = orthomode;
    j["polarmode"] = polarmode;
    j["polarang"] = polarang;
    j["gridmode"] = gridmode;
    j["snapmode"] = snapmode;
    j["snapunit"] = point(snapunit);
    j["osnaphatch"] = osnaphatch;
    j["gridunit"] = point(gridunit);
    j["gridmajor"] = gridmajor;
    j["zoomfactor"] = zoomfactor;
    j["measureinit"] = measureinit;
    j["viewLayerSnapshot"] = view_layer_snapshot;
    j["layerStateMask"] = layer_state_mask;
    j["dynmode"] = dynmode;
    j["dyndigrip"] = dyndigrip;
    j["dyndivis"] = dyndivis;
    j["dynpiCartesian"] = dynpi_cartesian;
    j["dynpiAbsolute"] = dynpi_absolute;
    j["dynprompt"] = dynprompt;
    j["lwdisplay"] = lwdisplay;
    j["transparencyDisplay"] = transparency_display;
    j["plotTransparencyOverride"] = plot_transparency_override;
    j["selectionCycling"] = selection_cycling;
    j["selectionCyclingDisplay"] = selection_cycling_display;
    j["selectsimilarmode"] = selectsimilarmode;
    j["otrack"] = otrack;
    j["pickbox"] = pickbox;
    j["aperture"] = aperture;
    j["pickfirst"] = pickfirst;
    j["acadlspasdoc"] = acadlspasdoc;
    j["cmdecho"] = cmdecho;
    j["filedia"] = filedia;
    j["pickadd"] = pickadd;
    j["pickdrag"] = pickdrag;
    j["pickstyle"] = pickstyle;
    j["gripsize"] = gripsize;
    j["cursorsize"] = cursorsize;
    j["maxarray"] = maxarray;
    j["isodraft"] = isodraft;
    j["isoplane"] = isoplane;
    j["annoallvisible"] = annoallvisible;
    j["annoautoscale"] = annoautoscale;
    j["qpmode"] = qpmode;
    j["highlight"] = highlight;
    j["selectioneffect"] = selectioneffect;
    j["selectionpreview"] = selectionpreview;
    j["previeweffect"] = previeweffect;
    j["previewfilter"] = previewfilter;
    j["grips"] = grips;
    j["gripobjlimit"] = gripobjlimit;
    j["selectionarea"] = selectionarea;
    j["windowareacolor"] = windowareacolor;
    j["crossingareacolor"] = crossingareacolor;
    j["selectionareaopacity"] = selectionareaopacity;
    j["polarFlags"] = polar_flags;
    j["polaraddang"] = polaraddang;
    j["polarsnap"] = polarsnap;
    j["polardist"] = polardist;
    j["auditctl"] = auditctl;
    j["attreq"] = attreq;
    return j;
}

}  // namespace quorvane::engine
