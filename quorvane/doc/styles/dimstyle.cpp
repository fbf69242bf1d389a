#include "quorvane/doc/styles/dimstyle.hpp"

#include <cstddef>

#include "ostrel/base/ascii.hpp"

namespace quorvane::doc {

const std::array<DimVarKey, 69> DIM_VARS = {{
    {"DIMSCALE", "scale"},
    {"DIMASZ", "arrowSize"},
    {"DIMEXO", "extOffset"},
    {"DIMEXE", "extExtend"},
    {"DIMTXT", "textHeight"},
    {"DIMGAP", "textGap"},
    {"DIMDEC", "decimals"},
    {"DIMADEC", "angularDecimals"},
    {"DIMLFAC", "linearFactor"},
    {"DIMTAD", "textAbove"},
    {"DIMTIH", "textInsideHorizontal"},
    {"DIMTOH", "textOutsideHorizontal"},
    {"DIMBLK", "arrowBlock"},
    {"DIMTSZ", "tickSize"},
    {"DIMCLRD", "dimLineColor"},
    {"DIMCLRE", "extLineColor"},
    {"DIMCLRT", "textColor"},
    {"DIMTFILL", "textFill"},
    {"DIMTFILLCLR", "textFillColor"},
    {"DIMTXSTY", "textStyle"},
    {"DIMPOST", "post"},
    {"DIMCEN", "centerMark"},
    {"DIMZIN", "zeroSuppression"},
    {"DIMLUNIT", "linearUnit"},
    {"DIMTOL", "tolerance"},
    {"DIMTP", "tolPlus"},
    {"DIMTM", "tolMinus"},
    {"DIMDLI", "baselineSpacing"},
    {"DIMBLK1", "arrowBlock1"},
    {"DIMBLK2", "arrowBlock2"},
    {"DIMDLE", "dimLineExtend"},
    {"DIMJUST", "textJust"},
    {"DIMRND", "round"},
    {"DIMDSEP", "decimalSeparator"},
    {"DIMFRAC", "fractionFormat"},
    {"DIMLIM", "limits"},
    {"DIMTDEC", "tolDecimals"},
    {"DIMTFAC", "tolScale"},
    {"DIMTZIN", "tolZeroSuppression"},
    {"DIMALT", "alt"},
    {"DIMALTF", "altFactor"},
    {"DIMALTD", "altDecimals"},
    {"DIMAPOST", "altPost"},
    {"DIMALTRND", "altRound"},
    {"DIMALTU", "altUnit"},
    {"DIMALTZ", "altZeroSuppression"},
    {"DIMAUNIT", "angularUnit"},
    {"DIMSE1", "suppressExt1"},
    {"DIMSE2", "suppressExt2"},
    {"DIMSD1", "suppressDim1"},
    {"DIMSD2", "suppressDim2"},
    {"DIMATFIT", "fit"},
    {"DIMTIX", "textInside"},
    {"DIMSOXD", "suppressOutsideArrows"},
    {"DIMTOFL", "forceLineInside"},
    {"DIMTMOVE", "textMove"},
    {"DIMTVP", "textVerticalPos"},
    {"DIMTOLJ", "tolJust"},
    {"DIMAZIN", "angularZeroSuppression"},
    {"DIMARCSYM", "arcSymbol"},
    {"DIMLDRBLK", "leaderArrowBlock"},
    {"DIMLTYPE", "dimLinetype"},
    {"DIMLTEX1", "extLinetype1"},
    {"DIMLTEX2", "extLinetype2"},
    {"DIMLWD", "dimLineweight"},
    {"DIMLWE", "extLineweight"},
    {"DIMFXLON", "fixedExt"},
    {"DIMFXL", "fixedExtLength"},
    {"DIMJOGANG", "jogAngle"},
}};

namespace {

}  // namespace

DimStyle DimStyle::iso25() {
    DimStyle s;
    s.name = "ISO-25";
    s.arrow_size = 2.5;
    s.ext_offset = 0.625;
    s.ext_extend = 1.25;
    s.text_height = 2.5;
    s.text_gap = 0.625;
    s.decimals = 2;
    s.text_above = 1;
    s.text_inside_horizontal = false;
    s.text_outside_horizontal = false;
    s.center_mark = 2.5;
    s.zero_suppression = 8;
    s.baseline_spacing = 3.75;
    s.force_line_inside = true;
    s.tol_just = 0;
    return s;
}

std::optional<std::string_view> DimStyle::field_name(std::string_view text) {
    for (const auto& [var, key] : DIM_VARS) {
        if (ostrel::base::equals_ascii_nocase(text, var) || ostrel::base::equals_ascii_nocase(text, key)) return key;
    }
    for (std::string_view key : {std::string_view{"name"}, std::string_view{"annotative"}}) {
        if (ostrel::base::equals_ascii_nocase(text, key)) return key;
    }
    return std::nullopt;
}

}  // namespace quorvane::doc
