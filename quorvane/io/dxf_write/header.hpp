// The HEADER section of a written DXF file, as far as the drawing's own
// settings go: the header variables taken from the drawing's `Header`, the
// dimension variables of the current dimension style (with the drawing's
// dimension overrides in force), the code-page name of "$DWGCODEPAGE" and the
// model-space UCS that the UCS variables and the active viewport carry.
//
// The writing driver frames the section and writes the variables that do not
// come from the `Header` ("$ACADVER", "$DWGCODEPAGE", the extents and
// "$HANDSEED") around `header_vars`. Values are written in the file's units:
// angles the drawing keeps in radians or degrees become what the variable's
// group carries. Nothing here depends on the release except the code page, so
// every release gets the same variables, newer dimension variables included.
#pragma once

#include <string>

#include "quorvane/doc/drawing.hpp"
#include "quorvane/geom/vec.hpp"
#include "quorvane/io/dxf_write/writer_context.hpp"

namespace quorvane::io::dxf_write::header {

// The user coordinate system of model space as the file names it. The name is
// empty unless a named UCS of the drawing matches the header's frame.
struct ModelUcs {
    std::string name;
    geom::Vec3 origin;
    geom::Vec3 x_axis{1.0, 0.0, 0.0};
    geom::Vec3 y_axis{0.0, 1.0, 0.0};

    bool operator==(const ModelUcs&) const = default;
};

// Appends each header variable the drawing holds in a form its group can
// carry, in the file's order, followed by `dim_header_vars`. A variable the
// header lacks, or holds as a value its group cannot take, is left out.
void header_vars(TagWriter& w, const doc::Drawing& drawing);

// The DIMxxx variables of the current dimension style with the drawing's
// dimension overrides applied; nothing when the current style is missing.
// DIMSCALE is not among them: it comes from the header itself.
void dim_header_vars(TagWriter& w, const doc::Drawing& drawing);

// The "$DWGCODEPAGE" name: the drawing's own for releases 2000 and 2004 when
// the codec knows it, "ANSI_1252" otherwise.
std::string code_page(const doc::Drawing& drawing, Version release);

// The model UCS from "$UCSORG", "$UCSXDIR", "$UCSYDIR" and "$UCSNAME"; world
// axes (and no name) when the stored axes are unusable.
ModelUcs model_ucs(const doc::Drawing& drawing);

}  // namespace quorvane::io::dxf_write::header
