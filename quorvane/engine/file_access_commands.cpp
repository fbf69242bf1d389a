// Which commands may run under automation roots: those whose file access
// goes through the guard, and those that touch no files. A command missing
// from both stays refused under roots until it is classified.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "quorvane/engine/file_access.hpp"

namespace quorvane::engine::file_access {
namespace {

constexpr std::array<std::string_view, 53> GUARDED_FILES = {
    "-linetype", "-plottermanager", "-wblock", "-xref", "aliasedit", "appload", "attach", "blocklibimport",
    "blocklibrary", "audit", "compare", "compareexport", "dataextraction", "datalink", "datalinkupdate",
    "eattext", "export", "exportpdf", "hatch", "hatch.patterns", "image", "imageattach", "import", "insert",
    "layout", "layout.saveas", "linetype", "lisp", "minsert", "new", "open", "options", "pagesetup", "pdfbook",
    "plot", "plotstyle", "plottermanager", "preview", "publish", "qsave", "recover", "reinit", "saveas",
    "script", "setvar", "share", "stylesmanager", "tableexport", "wblock", "xattach", "xbind", "xopen", "xref",
};

constexpr std::array<std::string_view, 420> NO_FILES = {
    "ucs", "ucs.3point", "ucs.origin", "ucs.view", "ucs.world", "ucs.z", "ucsicon", "menubar", "toolbar",
    "blockspalette", "dimoverride.clear", "-dimstyle", "dimstyle.overrides", "dimstyle.saveas",
    "properties.describe", "close", "closeall", "document.switch", "document.bytes", "u", "undo", "redo",
    "mredo", "cutclip", "cutbase", "copyclip", "copybase", "pasteclip", "pasteblock", "pasteorig",
    "erase.selection", "selectall", "ai_deselect", "select", "qselect", "qselect.info", "selectsimilar",
    "isolateobjects", "hideobjects", "unisolateobjects", "xclip", "xclipframe", "zoom", "zoom.realtime",
    "zoom.dynamic", "zoom.previous", "zoom.window", "zoom.in", "zoom.out", "zoom.all", "zoom.extents",
    "zoom.object", "pan", "pan.left", "pan.right", "pan.up", "pan.down", "regen", "regenall", "redraw",
    "dview", "view.set", "view.get", "layout.set", "view", "-vports", "vports.activate", "vports.named",
    "line", "pline", "circle", "arc", "rectang", "polygon", "ellipse", "point", "point.multiple", "xline",
    "ray", "spline", "donut", "solid", "text", "mtext", "arc.sce", "arc.sca", "arc.scl", "arc.sea", "arc.sed",
    "arc.ser", "arc.cse", "arc.csa", "arc.csl", "arc.continue", "circle.cd", "circle.2p", "circle.3p",
    "circle.ttr", "circle.ttt", "ellipse.axis", "ellipse.arc", "divide", "measure", "revcloud",
    "revcloud.polygonal", "revcloud.freehand", "wipeout", "3dpoly", "helix", "spline.cv", "centermark",
    "centerline", "mline", "mlstyle", "mledit", "breakline", "dimlinear", "dimaligned", "dimradius",
    "dimdiameter", "dimangular", "dimarc", "dimordinate", "dimcontinue", "dimbaseline", "qdim", "dim",
    "mleader", "leader", "dimstyle.update", "dimoverride", "dimreassociate", "dimdisassociate",
    "dimtedit.home", "dimtedit.angle", "dimtedit.left", "dimtedit.center", "dimtedit.right", "dimtedit",
    "dimspace", "dimedit", "dimedit.oblique", "dimjogged", "dimjogline", "dimbreak", "diminspect",
    "mleaderedit", "mleaderedit.add", "mleaderedit.remove", "mleaderalign", "mleadercollect", "scalelistedit",
    "objectscale", "aiobjectscaleadd", "aiobjectscaleremove", "annoreset", "annoupdate", "annovisible.current",
    "annovisible.all", "annovisible.toggle", "gradient", "boundary", "region", "hatchedit", "hatchpick",
    "overkill", "block", "-block", "attdef", "attedit", "-attedit", "base", "blocks.dynamic",
    "blocks.reference", "blocks.reference.set", "blocks.reference.grips", "blocks.reference.grip", "purge",
    "blocks.list", "battman", "attdisp", "attsync", "burst", "blockreplace", "blocks.description",
    "attdisp.normal", "attdisp.on", "attdisp.off", "refedit", "refset", "refclose", "bedit", "bsave",
    "bsaveas", "bclose", "erase", "oops", "move", "copy", "rotate", "scale", "mirror", "stretch", "offset",
    "trim", "extend", "fillet", "chamfer", "explode", "break", "breakatpoint", "join", "draworder",
    "draworder.front", "draworder.back", "draworder.above", "draworder.under", "texttofront",
    "texttofront.text", "texttofront.dimensions", "texttofront.leaders", "texttofront.all", "hatchtoback",
    "array", "arrayrect", "arraypolar", "-array", "arrayedit", "arrayclose", "pedit", "splinedit", "lengthen",
    "align", "blend", "reverse", "ncopy", "mocoro", "chspace", "flatten", "arraypath", "textedit", "group",
    "ungroup", "groupedit", "groups.list", "-group", "pickstyle", "grip.move", "grip.stretch", "grip.rotate",
    "grip.scale", "grip.mirror", "grip.option", "grip", "compare.next", "compare.previous", "compareclose",
    "layer", "layer.new", "layer.set", "layer.current", "layer.delete", "laymcur", "laymch", "laycur",
    "layiso", "layuniso", "layfrz", "layoff", "laylck", "layulk", "layon", "laythw", "layerp",
    "layerstate.save", "layerstate.restore", "layerstate.list", "layerstate.delete", "layerstate.rename",
    "laymrg", "laydel", "layout.new", "layout.delete", "layout.rename", "layout.copy", "layout.list", "mview",
    "mview.polygonal", "vpclip", "vports", "vports.1", "vports.2", "vports.3", "vports.4", "viewport.set",
    "vplayer", "mspace", "pspace", "plotwindow", "3dorbit", "properties", "properties.set", "chprop", "change",
    "matchprop", "color", "lweight", "ltscale", "units", "-units", "thickness", "limits", "style",
    "style.list", "style.rename", "style.delete", "style.current", "dimstyle", "dimstyle.dimension",
    "dimstyle.list", "dimstyle.rename", "dimstyle.delete", "dimstyle.current", "dimstyle.override",
    "tablestyle", "mleaderstyle", "ddptype", "rename", "dist", "id", "list", "area", "time", "status",
    "drawing.inspect", "entities", "shapes", "usage", "loops", "texts", "countlist", "counttable", "count",
    "union", "subtract", "intersect", "massprop", "ortho", "grid", "snap", "polar", "otrack", "dynmode",
    "lwdisplay", "isodraft", "isoplane", "transparencydisplay", "qpmode", "selectioncycling", "osnap",
    "dsettings", "getvar", "sysvars", "cal", "quickcalc.pick", "find", "measuregeom", "radius.measure",
    "angle.measure", "volume.measure", "table", "table.set", "table.insertrow", "table.deleterow",
    "table.insertcol", "table.deletecol", "table.merge", "table.unmerge", "tablestyle.cellstyle",
    "table.cellstyle", "table.formula", "table.recalc", "tabledit", "table.break", "tolerance", "txt2mtxt",
    "geomconstraint", "gccoincident", "gcperpendicular", "gcparallel", "gctangent", "gchorizontal",
    "gcvertical", "gccollinear", "gcconcentric", "gcsmooth", "gcsymmetric", "gcequal", "gcfix",
    "autoconstrain", "constraintbar", "constraintbar.showall", "constraintbar.hideall", "dimconstraint",
    "dcaligned", "dchorizontal", "dcvertical", "dcangular", "dcradius", "dcdiameter", "dclinear", "dcdisplay",
    "dcdisplay.showall", "dcdisplay.hideall", "delconstraint", "parameters", "constraintsettings",
    "constraintinfer", "constraints.inspect", "constraints.dof",
};

bool listed(const auto& table, std::string_view id) { return std::ranges::find(table, id) != table.end(); }

}  // namespace

std::optional<Refusal> command_refusal(std::string_view id) {
    if (!current()) return std::nullopt;
    if (id == "blocklibraries")
        return fmt::format("automation command refused: {}",
                           "it keeps its list of libraries in the settings folder, which is the server's own");
    if (id == "drawingrecovery")
        return fmt::format("automation command refused: {}",
                           "it works on the autosave folder (SAVEFILEPATH), which is the server's own");
    if (listed(GUARDED_FILES, id) || listed(NO_FILES, id)) return std::nullopt;
    return Refusal{"automation command refused: it is not classified for the automation roots"};
}

}  // namespace quorvane::engine::file_access
